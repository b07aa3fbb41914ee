// Text on a canvas, shared by the backends so that a recorded picture and a
// direct drawing measure and place text alike.
#pragma once

#include "render/canvas/Canvas.h"

#include <QColor>
#include <QFont>

// Em height of the font in logical units: Size * FontDpi / 72.
double FontHeightLogical(const TFontState& font, const TDeviceResolution& resolution);

// Device pixels per logical unit along X and Y of the transform.
double DeviceScaleX(const QTransform& logicalToDevice);
double DeviceScaleY(const QTransform& logicalToDevice);

// The font of a canvas whose logical -> device transform is given, sized in
// whole device pixels (at least one).
QFont MakeDeviceFont(const TFontState& font, const TDeviceResolution& resolution, const QTransform& logicalToDevice);

// Width and height of the text in the canvas's logical units (positive).
TSize MeasureText(const TCanvas& canvas, const QString& text);
