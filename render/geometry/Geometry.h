// Geometry helpers shared by the renderers and the editor's rotate drag.
#pragma once

#include <QString>

struct TGisPoint3D {
    double X = 0;
    double Y = 0;
    double Z = 0;
};

// Whatever was typed into a scale or angle field as a number; Default for an
// empty text. A separator without digits throws EConvertError.
double ParseFloatLoose(const QString& text, double defaultValue);

// Rotates (X, Y) about (CentreX, CentreY) by AngleDeg from +X towards +Y,
// after the optional re-centring on a non-zero new centre.
TGisPoint3D RotatePoint(double centreX, double centreY, double centreZ, double x, double y, double z, double newCentreX,
                        double newCentreY, double newCentreZ, double angleDeg);

// The signed angle, degrees in -180..180, from the direction of A->B to the
// direction of C->D; positive counter-clockwise.
double SegmentTurnAngle(double ax, double ay, double bx, double by, double cx, double cy, double dx, double dy);
