// The typed transforms of the selection: move, scale, rotate and mirror
// every selected stroke of the symbol about one centre. Each is one call on
// the symbol, so one undo step records it. Every point is carried through
// the whole transform in floating point and rounded once, halves to even;
// the boxes are renewed with UpdateStrokeBounds.
#pragma once

#include "library/GisMapTypes.h"
#include "library/GisTypes.h"
#include "editor/editing/ObjectCommands.h"

#include <cstdint>
#include <optional>
#include <vector>

struct TTransformCentre {
    double X = 0;
    double Y = 0;
};

// The middle of the box of the selected strokes, exactly ((min + max) / 2,
// not rounded); nothing when the selection names no stroke of the symbol.
// The window passes the selection's pivot instead when the user turned it.
std::optional<TTransformCentre> SelectionMiddle(const TGisSymbol& symbol, const TGisSelection& selection);

// Millimetres of the symbol's real size in symbol units, rounded.
int32_t MillimetresToUnits(double mm);

// What the transform dialog asks for: a move in millimetres, a scale in
// percent on each axis, a turn in degrees counter-clockwise. The defaults
// change nothing. Scale and turn are about the centre, then the move.
struct TTypedTransform {
    double DxMm = 0;
    double DyMm = 0;
    double ScaleXPercent = 100;
    double ScaleYPercent = 100;
    double AngleDeg = 0;
};

// What a turn does to an oval or rectangle, which the file stores as two
// corners: keep the corners (the shape stays axis-aligned between the two
// turned corners and flattens, as the mouse rotation does), or make it a
// polygon first, which turns true.
enum class TShapeTurn { KeepCorners, AsPolygons };

// The strokes a transform turned into polygons.
struct TTransformOutcome {
    int32_t Rectangles = 0;
    int32_t Ovals = 0;
};

// Whether turning the selection by angleDeg would flatten a stroke: an oval
// or rectangle of two points is selected and the angle is no multiple of 90.
// The dialog asks to convert only then.
bool TurnFlattensShapes(const TGisSymbol& symbol, const TGisSelection& selection, double angleDeg);

// The whole transform on every selected stroke (each once).
TTransformOutcome ApplyTypedTransform(TGisSymbol& symbol, const TGisSelection& selection, TTransformCentre centre,
                                      const TTypedTransform& transform, TShapeTurn shapes = TShapeTurn::AsPolygons);

// The single transforms, as the menu's commands call them.
void ScaleSelectedStrokes(TGisSymbol& symbol, const TGisSelection& selection, TTransformCentre centre, double percentX,
                          double percentY);
TTransformOutcome RotateSelectedStrokes(TGisSymbol& symbol, const TGisSelection& selection, TTransformCentre centre,
                                        double angleDeg, TShapeTurn shapes);

// Mirrors the selection as one about the centre of its box on one axis:
// min + Round(size / 2), the rule of the one-stroke mirror, which this is
// for a single stroke.
void MirrorSelectedStrokes(TGisSymbol& symbol, const TGisSelection& selection, TMirrorAxis axis);

// The number of vertices of the polygon that stands for an oval of these
// radii: a multiple of 4, at least 8, the least with which no side strays
// more than half a unit from the oval (before the vertices are rounded).
// At most kMaxOvalVertices.
constexpr int32_t kMaxOvalVertices = 4096;
int32_t OvalPolygonVertexCount(double radiusX, double radiusY);
