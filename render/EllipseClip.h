// The part of an ellipse that lies within a rectangle, as a polygon: for
// ellipses far larger than the device, where flattening the whole outline
// costs seconds and all but a sliver of it falls outside.
#pragma once

#include <QPolygonF>
#include <QRectF>

// The intersection of the ellipse inscribed in `box` with `area`, as a
// convex polygon whose curved sides follow the ellipse within half a unit.
// Empty when they do not meet. Both rectangles in the same coordinates.
QPolygonF EllipseWithin(const QRectF& box, const QRectF& area);
