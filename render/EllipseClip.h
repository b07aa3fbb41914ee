// The part of an ellipse that lies within a rectangle, as a polygon: for
// ellipses far larger than the device, where flattening the whole outline
// costs seconds and all but a sliver of it falls outside.
#pragma once

#include <QPolygonF>
#include <QRectF>

// The intersection of the ellipse inscribed in `box` with `device` grown by
// `margin` on every side, as a convex polygon. Its curved sides follow the
// ellipse within half a unit on the device and ever more loosely away from
// it, never coming nearer the device than the ellipse does. Empty when they
// do not meet. All in the same coordinates.
QPolygonF EllipseWithin(const QRectF& box, const QRectF& device, double margin);
