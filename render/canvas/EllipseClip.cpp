#include "render/canvas/EllipseClip.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;

struct TEllipse {
    double Cx, Cy, A, B;

    QPointF At(double t) const { return {Cx + A * std::cos(t), Cy + B * std::sin(t)}; }
    // How fast the point moves along the outline as t grows.
    double Speed(double t) const { return std::hypot(A * std::sin(t), B * std::cos(t)); }
    bool Holds(const QPointF& p) const
    {
        const double u = (p.x() - Cx) / A;
        const double v = (p.y() - Cy) / B;
        return u * u + v * v <= 1;
    }
};

double Wrapped(double t)
{
    t = std::fmod(t, kTwoPi);
    return t < 0 ? t + kTwoPi : t;
}

// The angles at which the outline meets the lines of the area's sides: the
// outline is wholly inside or wholly outside the area between two of them.
std::vector<double> Crossings(const TEllipse& e, const QRectF& area)
{
    std::vector<double> out = {0, kTwoPi};
    const auto add = [&out](double t) {
        if (std::isfinite(t))
            out.push_back(Wrapped(t));
    };
    for (const double x : {area.left(), area.right()}) {
        const double c = (x - e.Cx) / e.A;
        if (c >= -1 && c <= 1) {
            add(std::acos(c));
            add(-std::acos(c));
        }
    }
    for (const double y : {area.top(), area.bottom()}) {
        const double s = (y - e.Cy) / e.B;
        if (s >= -1 && s <= 1) {
            add(std::asin(s));
            add(std::numbers::pi - std::asin(s));
        }
    }
    std::sort(out.begin(), out.end());
    return out;
}

double Cross(const QPointF& o, const QPointF& a, const QPointF& b)
{
    return (a.x() - o.x()) * (b.y() - o.y()) - (a.y() - o.y()) * (b.x() - o.x());
}

// Andrew's monotone chain.
QPolygonF ConvexHull(std::vector<QPointF> pts)
{
    std::sort(pts.begin(), pts.end(),
              [](const QPointF& a, const QPointF& b) { return a.x() < b.x() || (a.x() == b.x() && a.y() < b.y()); });
    if (pts.size() < 3)
        return QPolygonF(QList<QPointF>(pts.begin(), pts.end()));
    std::vector<QPointF> hull(2 * pts.size());
    std::size_t k = 0;
    for (const QPointF& p : pts) {
        while (k >= 2 && Cross(hull[k - 2], hull[k - 1], p) <= 0)
            --k;
        hull[k++] = p;
    }
    for (std::size_t i = pts.size() - 1, lower = k + 1; i-- > 0;) {
        while (k >= lower && Cross(hull[k - 2], hull[k - 1], pts[i]) <= 0)
            --k;
        hull[k++] = pts[i];
    }
    hull.resize(k - 1);
    return QPolygonF(QList<QPointF>(hull.begin(), hull.end()));
}

// How far a point is from the rectangle; 0 on or in it.
double Distance(const QPointF& p, const QRectF& r)
{
    const double dx = std::max({r.left() - p.x(), 0.0, p.x() - r.right()});
    const double dy = std::max({r.top() - p.y(), 0.0, p.y() - r.bottom()});
    return std::hypot(dx, dy);
}

}  // namespace

QPolygonF EllipseWithin(const QRectF& box, const QRectF& device, double margin)
{
    const QRectF area = device.adjusted(-margin, -margin, margin, margin);
    const QRectF b = box.normalized();
    const TEllipse e{b.center().x(), b.center().y(), b.width() / 2, b.height() / 2};
    if (!area.isValid() || !(e.A >= 0) || !(e.B >= 0))
        return {};
    if (e.A == 0 || e.B == 0) {
        // Flat: a segment, as far as it lies in the area.
        if (b.left() > area.right() || b.right() < area.left() || b.top() > area.bottom() || b.bottom() < area.top())
            return {};
        const auto within = [&area](double x, double y) {
            return QPointF(std::clamp(x, area.left(), area.right()), std::clamp(y, area.top(), area.bottom()));
        };
        return QPolygonF({within(b.left(), b.top()), within(b.right(), b.bottom())});
    }
    // A little slack, so that points computed exactly on a side count.
    const QRectF inside = area.adjusted(-1e-6, -1e-6, 1e-6, 1e-6);
    std::vector<QPointF> pts;
    const std::vector<double> cuts = Crossings(e, area);
    for (std::size_t i = 0; i + 1 < cuts.size(); ++i) {
        const double t0 = cuts[i];
        const double t1 = cuts[i + 1];
        if (t1 <= t0 || !inside.contains(e.At((t0 + t1) / 2)))
            continue;
        // Steps of half a unit along the outline on the device, and of half
        // the distance to it elsewhere: a chord then keeps more than half
        // that distance away, so the few steps far off change nothing shown.
        // No step turns by more than 0.05 radians, so that a thin ellipse
        // still rounds its ends.
        for (double t = t0; t < t1;) {
            const QPointF p = e.At(t);
            pts.push_back(p);
            const double along = std::max(0.5, Distance(p, device) / 2);
            const double next = t + std::min(along / std::max(e.Speed(t), 1e-9), 0.05);
            if (!(next > t))
                break;
            t = next;
        }
        pts.push_back(e.At(t1));
    }
    for (const QPointF& corner : {area.topLeft(), area.topRight(), area.bottomRight(), area.bottomLeft()})
        if (e.Holds(corner))
            pts.push_back(corner);
    for (QPointF& p : pts)  // the ends of an arc may stray by a rounding error
        p = {std::clamp(p.x(), area.left(), area.right()), std::clamp(p.y(), area.top(), area.bottom())};
    return ConvexHull(std::move(pts));
}
