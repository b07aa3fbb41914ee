// Stroke drawing: the one way every renderer draws a single stroke of a
// symbol. Each renderer supplies its point transformation and its few
// differences through TStrokeDrawing.
#pragma once

#include "render/canvas/Canvas.h"
#include "library/GisMapTypes.h"

#include <functional>
#include <optional>
#include <vector>

struct TStrokeDrawing {
    // > 0: the pen takes this colour, and the brush too unless it is white.
    TColor ColorOverride = 0;
    // When set, the pen takes this colour and ColorOverride is not applied
    // (the area renderers' UseColor).
    std::optional<TColor> PenColor;
    // Pen widths below 10 become 10, then are multiplied by this and rounded.
    double PenScale = 1.0;
    // Set the pen style to solid before drawing.
    bool SolidPen = false;
};

using TPointTransform = std::function<TPoint(TPoint)>;

// The stroke's points, a rectangle with exactly two points p0, p1 expanded to
// the closed outline p0, (p1.X, p0.Y), p1, (p0.X, p1.Y), p0.
std::vector<TPoint> ExpandRectangle(uint8_t kind, std::vector<TPoint> points);

// Sets the canvas pen and brush for the stroke (pen colour and width from the
// stroke, brush style then colour, the override, the minimum pen width).
void SelectStrokePenBrush(TCanvas& canvas, const TGisStroke& stroke, const TStrokeDrawing& how);

// Draws already transformed points by stroke kind: 0 polyline, 1 ellipse in
// the box of two points (otherwise a polygon, unless ovalsOnlyWithTwoPoints),
// 2 and 3 filled polygon, other kinds nothing.
void DrawStrokeShape(TCanvas& canvas, uint8_t kind, const std::vector<TPoint>& points,
                     bool ovalsOnlyWithTwoPoints = false);

// All of stroke drawing: pen and brush, rectangle expansion, transformation,
// drawing by kind.
void DrawStroke(TCanvas& canvas, const TGisStroke& stroke, const TStrokeDrawing& how, const TPointTransform& transform);
