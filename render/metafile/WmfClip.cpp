/*
 * Cuts polylines and polygons to a rectangle in two different ways. A polyline is cut segment by
 * segment, and surviving parts that still touch are joined into pieces. A polygon goes as a whole
 * ring through four cuts, one for each side of the box, where the result of one cut is the input
 * of the next. The input points stay unchanged, and the results are not rounded.
 */
#include "render/metafile/WmfClip.h"

#include <functional>

namespace {

// Liang-Barsky: the part of segment a-b inside the box, if any.
bool ClipSegment(QPointF& a, QPointF& b, const QRectF& box)
{
    // The kept part runs from t0 to t1, with a at 0 and b at 1. A negative p means the segment
    // enters across that side and can raise t0; a positive p means it leaves and can lower t1.
    // From (0,5) to (20,5) in a box with x 5 to 15 and y 0 to 10, t0 is -5/-20 = 0.25 and t1 is
    // 15/20 = 0.75, so the ends become (5,5) and (15,5).
    double t0 = 0, t1 = 1;
    const double dx = b.x() - a.x(), dy = b.y() - a.y();
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {a.x() - box.left(), box.right() - a.x(), a.y() - box.top(), box.bottom() - a.y()};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            // The segment is parallel to this side: it is wholly outside or the side does not
            // limit it. Either way the division below is avoided.
            if (q[i] < 0)
                return false;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0) {
            if (t > t1)
                return false;
            if (t > t0)
                t0 = t;
        } else {
            if (t < t0)
                return false;
            if (t < t1)
                t1 = t;
        }
    }
    // a is overwritten first, so b must be computed from a saved start.
    const QPointF start = a;
    a = start + QPointF(dx * t0, dy * t0);
    b = start + QPointF(dx * t1, dy * t1);
    return true;
}

std::vector<QPointF> ClipAgainst(const std::vector<QPointF>& in, const std::function<bool(const QPointF&)>& inside,
                                 const std::function<QPointF(const QPointF&, const QPointF&)>& cross)
{
    std::vector<QPointF> out;
    if (in.empty())
        return out;
    // Starting from the last point makes the closing edge the first one to be cut; the input need
    // not repeat its first point.
    QPointF prev = in.back();
    bool prevIn = inside(prev);
    for (const QPointF& cur : in) {
        const bool curIn = inside(cur);
        if (curIn != prevIn)
            out.push_back(cross(prev, cur));
        if (curIn)
            out.push_back(cur);
        prev = cur;
        prevIn = curIn;
    }
    return out;
}

// Called only for an edge with one end on each side of x, so the divisor is not zero. x is
// returned as given, which puts the point exactly on the side.
QPointF AtX(const QPointF& a, const QPointF& b, double x)
{
    const double t = (x - a.x()) / (b.x() - a.x());
    return {x, a.y() + t * (b.y() - a.y())};
}

QPointF AtY(const QPointF& a, const QPointF& b, double y)
{
    const double t = (y - a.y()) / (b.y() - a.y());
    return {a.x() + t * (b.x() - a.x()), y};
}

}  // namespace

std::vector<std::vector<QPointF>> ClipPolyline(const std::vector<QPointF>& pts, const QRectF& box)
{
    std::vector<std::vector<QPointF>> pieces;
    // A single point has no segment for the loop below to keep.
    if (pts.size() == 1 && box.contains(pts[0]))
        pieces.push_back(pts);
    for (std::size_t i = 1; i < pts.size(); ++i) {
        QPointF a = pts[i - 1], b = pts[i];
        if (!ClipSegment(a, b, box))
            continue;
        // A new piece starts when this segment's start was cut off or does not meet the end of the
        // last piece.
        if (pieces.empty() || pieces.back().back() != a || a != pts[i - 1])
            pieces.push_back({a});
        pieces.back().push_back(b);
    }
    return pieces;
}

std::vector<QPointF> ClipPolygon(const std::vector<QPointF>& pts, const QRectF& box)
{
    const double l = box.left(), r = box.right(), t = box.top(), b = box.bottom();
    auto out = ClipAgainst(
        pts, [l](const QPointF& p) { return p.x() >= l; },
        [l](const QPointF& p, const QPointF& q) { return AtX(p, q, l); });
    out = ClipAgainst(
        out, [r](const QPointF& p) { return p.x() <= r; },
        [r](const QPointF& p, const QPointF& q) { return AtX(p, q, r); });
    out = ClipAgainst(
        out, [t](const QPointF& p) { return p.y() >= t; },
        [t](const QPointF& p, const QPointF& q) { return AtY(p, q, t); });
    out = ClipAgainst(
        out, [b](const QPointF& p) { return p.y() <= b; },
        [b](const QPointF& p, const QPointF& q) { return AtY(p, q, b); });
    return out;
}
