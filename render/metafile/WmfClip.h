// Clipping of geometry to the 16-bit coordinate range of a WMF file, so that
// far-off parts are cut at the range's edge instead of wrapping around.
#pragma once

#include <QPointF>
#include <QRectF>

#include <vector>

// The pieces of the polyline that lie inside the box, in order.
std::vector<std::vector<QPointF>> ClipPolyline(const std::vector<QPointF>& pts, const QRectF& box);

// The polygon cut to the box (Sutherland-Hodgman); every point of the box
// keeps its winding number, so both fill rules fill inside the box exactly
// what the whole polygon fills there.
std::vector<QPointF> ClipPolygon(const std::vector<QPointF>& pts, const QRectF& box);
