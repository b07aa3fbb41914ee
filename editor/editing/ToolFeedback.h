// What the edit tools draw over the snapshot of the view while the mouse
// moves: the selection as it would land, the rubber band, and the shape being
// drawn or edited. Free functions in the 0.01-mm mapping; the points are
// symbol units, mapped with the view's mapping.
#pragma once

#include "render/canvas/Canvas.h"
#include "library/GisMapTypes.h"
#include "library/GisTypes.h"
#include "editor/editing/SelectionGeometry.h"
#include "editor/editing/ViewMapping.h"

#include <QImage>

#include <vector>

// The selected strokes of `symbol` transformed for a drag from `press` to
// `current`, XORed onto `target` (a raster of the screen's resolution, drawn
// in the 0.01-mm mapping), in selection order. Each stroke is drawn as the
// view draws it, in its own fill with a blue pen of the view's width, and
// XORed as one shape: strokes over each other cancel out as in XOR mode, and
// where a pen lies over its own fill the pixel is XORed with the pen alone.
// `scratch` is a raster the caller keeps between calls; it is left
// transparent.
void XorDragShapes(QImage& target, QImage& scratch, const TViewMapping& mapping, const TGisSymbol& symbol,
                   const TGisSelection& selection, TPoint press, TPoint current, const TDragFrame& frame);

// The rubber band between two symbol points: a blue outline.
void DrawRubberBand(TCanvas& canvas, const TViewMapping& mapping, TPoint from, TPoint to);

// A shape being drawn or edited, with the pen and brush the canvas has: by
// kind 0 a polyline, 1 the ellipse in the box of two points, 2 the rectangle
// of two points, 3 a polygon; other kinds and point counts draw nothing.
void DrawToolShape(TCanvas& canvas, const TViewMapping& mapping, uint8_t kind, const std::vector<TPoint>& points);
