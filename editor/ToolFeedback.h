// What the canvas tools draw over the snapshot of the view while the mouse
// moves: the selection as it would land, the rubber band, and the shape being
// drawn or edited. Free functions on any canvas in the 0.01-mm mapping; the
// points are symbol units, mapped with the view's mapping.
#pragma once

#include "Canvas.h"
#include "GisMapTypes.h"
#include "GisTypes.h"
#include "SelectionGeometry.h"
#include "ViewMapping.h"

#include <vector>

// The selected strokes of `symbol` transformed for a drag from `press` to
// `current`, in selection order: an XOR pen in blue of the view's width for
// the stroke, the stroke's own brush.
void DrawDragShapes(TCanvas& canvas, const TViewMapping& mapping, const TGisSymbol& symbol,
                    const TGisSelection& selection, TPoint press, TPoint current, const TDragFrame& frame);

// The rubber band between two symbol points: a blue outline.
void DrawRubberBand(TCanvas& canvas, const TViewMapping& mapping, TPoint from, TPoint to);

// A shape being drawn or edited, with the pen and brush the canvas has: by
// kind 0 a polyline, 1 the ellipse in the box of two points, 2 the rectangle
// of two points, 3 a polygon; other kinds and point counts draw nothing.
void DrawToolShape(TCanvas& canvas, const TViewMapping& mapping, uint8_t kind, const std::vector<TPoint>& points);
