/*
 * Builds outlines of lines, cubics and arcs from path data and basic shapes, transforms them, and
 * flattens them to points. Quadratics become cubics, and arcs are held in centre form. An arc
 * keeps its centre, radii and angles in the coordinates it was made in and gathers later
 * transforms in its Map, while start, control and end points are moved at once. Flattening
 * therefore sends only computed arc points through Map, and takes its points from a budget owned
 * by the caller.
 */
#include "formats/svg/SvgPaths.h"

#include <algorithm>
#include <cmath>

namespace {

QPointF Map(const TAffine& m, QPointF p)
{
    return {m.MapX(p.x(), p.y()), m.MapY(p.x(), p.y())};
}

TSvgSegment LineTo(QPointF end)
{
    TSvgSegment s;
    s.End = end;
    return s;
}

TSvgSegment CubicTo(QPointF c1, QPointF c2, QPointF end)
{
    TSvgSegment s;
    s.Kind = TSvgSegment::Cubic;
    s.C1 = c1;
    s.C2 = c2;
    s.End = end;
    return s;
}

// The signed angle from u to v by cross and dot product, between -pi and pi. The lengths cancel
// out, so the vectors need not be normalised.
double Angle(double ux, double uy, double vx, double vy)
{
    return std::atan2(ux * vy - uy * vx, ux * vx + uy * vy);
}

// The endpoint form of an arc into its centre form; a straight line where
// the radii vanish, the radii grown where they cannot reach.
TSvgSegment ArcTo(QPointF from, double rx, double ry, double phiDeg, bool large, bool sweep, QPointF to)
{
    rx = std::abs(rx);
    ry = std::abs(ry);
    // Without these two exits the divisions by the radii below could be by zero, and with equal
    // ends no single ellipse is determined.
    if (from == to)
        return LineTo(to);
    if (rx == 0 || ry == 0)
        return LineTo(to);
    const double phi = std::fmod(phiDeg, 360.0) * M_PI / 180.0;
    const double cp = std::cos(phi), sp = std::sin(phi);
    const double dx = (from.x() - to.x()) / 2, dy = (from.y() - to.y()) / 2;
    const double x1 = cp * dx + sp * dy, y1 = -sp * dx + cp * dy;
    // Above 1 the ends lie too far apart for the radii. From (0, 0) to (4, 0) with radius 1, x1 is
    // -2 and lambda 4, so both radii double to 2 and the centre falls midway.
    const double lambda = (x1 * x1) / (rx * rx) + (y1 * y1) / (ry * ry);
    if (lambda > 1) {
        rx *= std::sqrt(lambda);
        ry *= std::sqrt(lambda);
    }
    const double num = rx * rx * ry * ry - rx * rx * y1 * y1 - ry * ry * x1 * x1;
    const double den = rx * rx * y1 * y1 + ry * ry * x1 * x1;
    // Rounding can push num slightly below zero when the radii only just reach, hence the max
    // before the root.
    double k = den > 0 ? std::sqrt(std::max(0.0, num / den)) : 0;
    // Two ellipses pass through both ends; the sign picks the centre that fits the two flags.
    if (large == sweep)
        k = -k;
    const double cx1 = k * rx * y1 / ry, cy1 = -k * ry * x1 / rx;
    TSvgSegment s;
    s.Kind = TSvgSegment::Arc;
    s.Cx = cp * cx1 - sp * cy1 + (from.x() + to.x()) / 2;
    s.Cy = sp * cx1 + cp * cy1 + (from.y() + to.y()) / 2;
    s.Rx = rx;
    s.Ry = ry;
    s.Phi = phi;
    const double ux = (x1 - cx1) / rx, uy = (y1 - cy1) / ry;
    const double vx = (-x1 - cx1) / rx, vy = (-y1 - cy1) / ry;
    s.Theta = Angle(1, 0, ux, uy);
    double delta = Angle(ux, uy, vx, vy);
    // The sign of Delta has to follow the sweep flag: a quarter turn of pi/2 without sweep becomes
    // -3 pi/2, the long way round. For a half turn either sign of pi ends up as the one wanted.
    if (!sweep && delta > 0)
        delta -= 2 * M_PI;
    else if (sweep && delta < 0)
        delta += 2 * M_PI;
    s.Delta = delta;
    // The given end is stored rather than computed, so the next segment joins exactly.
    s.End = to;
    return s;
}

QPointF ArcPoint(const TSvgSegment& s, double t)
{
    const double x = s.Rx * std::cos(t), y = s.Ry * std::sin(t);
    const double cp = std::cos(s.Phi), sp = std::sin(s.Phi);
    // The centre and radii are untransformed, so the gathered map is applied last, to the finished
    // point.
    return Map(s.Map, {s.Cx + cp * x - sp * y, s.Cy + sp * x + cp * y});
}

double DistanceToLine(QPointF p, QPointF a, QPointF b)
{
    const double dx = b.x() - a.x(), dy = b.y() - a.y();
    const double len = std::hypot(dx, dy);
    // The chord of a curve that returns to its start has no direction; the distance to that point
    // is used instead.
    if (len == 0)
        return std::hypot(p.x() - a.x(), p.y() - a.y());
    return std::abs((p.x() - a.x()) * dy - (p.y() - a.y()) * dx) / len;
}

// Adds the points after p0 up to and including p3; the caller has already added p0. Depth 16
// limits one curve to 65536 points. Once the budget is spent, each half still pending adds just
// its end, so p3 is reached and the budget may fall a little below zero.
void FlattenCubic(QPointF p0, QPointF p1, QPointF p2, QPointF p3, double tolerance, int depth,
                  std::vector<QPointF>& out, long long& budget)
{
    // The curve lies within its control polygon: when the inner control
    // points are near the chord, so is the curve.
    if (depth >= 16 || budget <= 0 || std::max(DistanceToLine(p1, p0, p3), DistanceToLine(p2, p0, p3)) <= tolerance) {
        out.push_back(p3);
        --budget;
        return;
    }
    // Splits the curve at its middle, m, by repeated halving. The first half goes first to keep
    // the points in order.
    const QPointF a = (p0 + p1) / 2, b = (p1 + p2) / 2, c = (p2 + p3) / 2;
    const QPointF d = (a + b) / 2, e = (b + c) / 2, m = (d + e) / 2;
    FlattenCubic(p0, a, d, m, tolerance, depth + 1, out, budget);
    FlattenCubic(m, e, c, p3, tolerance, depth + 1, out, budget);
}

}  // namespace

bool TSvgSubpath::HasCurves() const
{
    return std::any_of(Segments.begin(), Segments.end(),
                       [](const TSvgSegment& s) { return s.Kind != TSvgSegment::Line; });
}

TSvgOutline ParsePathData(QStringView data, bool* complete)
{
    TSvgOutline outline;
    TNumberScanner scan(data);
    // start is where Z returns to, and lastControl is the point a following S or T mirrors.
    // command stays set so that further numbers repeat it.
    QPointF current, start, lastControl;
    QChar command;
    QChar previous;
    bool ok = true;
    // ok stays false once a number fails, which ends the loop. Segments are added only after all
    // their numbers are read, so a broken one leaves nothing behind.
    auto num = [&](double& v) {
        const std::optional<double> n = scan.Number();
        if (!n)
            ok = false;
        else
            v = *n;
        return ok;
    };
    auto ensureSubpath = [&]() {
        // Drawing may go on after Z without a new M; the new subpath then begins where the closed
        // one did. Before any M it begins at the current point.
        if (outline.empty() || outline.back().Closed) {
            const bool reopened = !outline.empty();
            outline.push_back({});
            outline.back().Start = reopened ? start : current;
        }
    };
    while (ok && !scan.AtEnd()) {
        const QChar next = scan.Peek();
        if (next.isLetter()) {
            command = next;
            scan.Skip();
        } else if (command.isNull()) {
            ok = false;
            break;
        }
        const bool rel = command.isLower();
        const QPointF base = rel ? current : QPointF(0, 0);
        const QChar c = command.toUpper();
        double x = 0, y = 0;
        if (c == 'Z') {
            if (!outline.empty() && !outline.back().Closed) {
                outline.back().Closed = true;
            }
            current = start;
            lastControl = current;
            previous = 'Z';
            // A command letter must follow; numbers after Z are an error.
            if (!scan.AtEnd() && !scan.Peek().isLetter())
                ok = false;
            // Forgetting the command also makes stray numbers fail at the top of the loop.
            command = QChar();
            continue;
        }
        if (c == 'M') {
            if (!num(x) || !num(y))
                break;
            current = base + QPointF(x, y);
            start = current;
            outline.push_back({});
            outline.back().Start = current;
            // "M 1 1 2 2" is a move to (1, 1) and a line to (2, 2).
            command = rel ? 'l' : 'L';  // later pairs are line-tos
            previous = 'M';
            lastControl = current;
            continue;
        }
        // May add a subpath that then stays empty because the command is unknown or its numbers
        // fail; the clean-up at the end removes it.
        ensureSubpath();
        TSvgSubpath& path = outline.back();
        if (c == 'L') {
            if (!num(x) || !num(y))
                break;
            current = base + QPointF(x, y);
            path.Segments.push_back(LineTo(current));
        } else if (c == 'H') {
            if (!num(x))
                break;
            current.setX(base.x() + x);
            path.Segments.push_back(LineTo(current));
        } else if (c == 'V') {
            if (!num(y))
                break;
            current.setY(base.y() + y);
            path.Segments.push_back(LineTo(current));
        } else if (c == 'C' || c == 'S') {
            double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
            QPointF c1;
            if (c == 'C') {
                if (!num(x1) || !num(y1))
                    break;
                c1 = base + QPointF(x1, y1);
            } else {
                const bool smooth = previous == 'C' || previous == 'S';
                // With current (10, 0) and the last control point (8, 3), the mirrored point is
                // (12, -3). After anything but a cubic it is the current point itself.
                c1 = smooth ? 2 * current - lastControl : current;
            }
            if (!num(x2) || !num(y2) || !num(x) || !num(y))
                break;
            const QPointF c2 = base + QPointF(x2, y2);
            current = base + QPointF(x, y);
            path.Segments.push_back(CubicTo(c1, c2, current));
            lastControl = c2;
        } else if (c == 'Q' || c == 'T') {
            QPointF q;
            if (c == 'Q') {
                double x1 = 0, y1 = 0;
                if (!num(x1) || !num(y1))
                    break;
                q = base + QPointF(x1, y1);
            } else {
                const bool smooth = previous == 'Q' || previous == 'T';
                // The mirrored point is itself remembered, so a run of T commands keeps mirroring
                // from one to the next.
                q = smooth ? 2 * current - lastControl : current;
            }
            if (!num(x) || !num(y))
                break;
            const QPointF end = base + QPointF(x, y);
            // A quadratic is the cubic with its control points 2/3 of the
            // way to the quadratic's one.
            path.Segments.push_back(CubicTo(current + 2.0 / 3 * (q - current), end + 2.0 / 3 * (q - end), end));
            // Moved only now, because the cubic above starts from the old current point.
            current = end;
            lastControl = q;
        } else if (c == 'A') {
            double rx = 0, ry = 0, phi = 0;
            if (!num(rx) || !num(ry) || !num(phi))
                break;
            // Flags are read apart from numbers because path data may run them together with what
            // follows, as in "a1 1 0 015 5". A failed flag does not clear ok by itself, so that is
            // done below.
            const std::optional<bool> large = scan.Flag();
            const std::optional<bool> sweep = large ? scan.Flag() : std::nullopt;
            if (!sweep || !num(x) || !num(y)) {
                ok = false;
                break;
            }
            const QPointF end = base + QPointF(x, y);
            path.Segments.push_back(ArcTo(current, rx, ry, phi, *large, *sweep, end));
            current = end;
        } else {
            ok = false;
            break;
        }
        if (c != 'C' && c != 'S' && c != 'Q' && c != 'T')
            lastControl = current;
        previous = c;
    }
    // The caller may pass null. Whatever was read before an error is returned either way.
    if (complete)
        *complete = ok;
    // A lone moveto draws nothing.
    outline.erase(
        std::remove_if(outline.begin(), outline.end(), [](const TSvgSubpath& p) { return p.Segments.empty(); }),
        outline.end());
    return outline;
}

TSvgOutline RectOutline(double x, double y, double w, double h, double rx, double ry)
{
    if (w <= 0 || h <= 0)
        return {};
    // Radii stop at half the side: rx 8 on a width of 10 becomes 5, and the straight part between
    // the corners shrinks to nothing.
    rx = std::min(rx, w / 2);
    ry = std::min(ry, h / 2);
    TSvgSubpath p;
    p.Closed = true;
    if (rx <= 0 || ry <= 0) {
        p.Start = {x, y};
        p.Segments = {LineTo({x + w, y}), LineTo({x + w, y + h}), LineTo({x, y + h}), LineTo({x, y})};
        return {p};
    }
    // Starts behind the top left corner and runs along the top edge first; the sweep flag of the
    // arcs must match that direction or the corners would bend inwards.
    p.Start = {x + rx, y};
    auto arc = [&](QPointF from, QPointF to) { p.Segments.push_back(ArcTo(from, rx, ry, 0, false, true, to)); };
    p.Segments.push_back(LineTo({x + w - rx, y}));
    arc({x + w - rx, y}, {x + w, y + ry});
    p.Segments.push_back(LineTo({x + w, y + h - ry}));
    arc({x + w, y + h - ry}, {x + w - rx, y + h});
    p.Segments.push_back(LineTo({x + rx, y + h}));
    arc({x + rx, y + h}, {x, y + h - ry});
    p.Segments.push_back(LineTo({x, y + ry}));
    arc({x, y + ry}, {x + rx, y});
    return {p};
}

TSvgOutline EllipseOutline(double cx, double cy, double rx, double ry)
{
    if (rx <= 0 || ry <= 0)
        return {};
    TSvgSubpath p;
    p.Closed = true;
    p.Start = {cx + rx, cy};
    // Two halves, since ArcTo turns an arc that ends where it starts into a line.
    p.Segments.push_back(ArcTo(p.Start, rx, ry, 0, false, true, {cx - rx, cy}));
    p.Segments.push_back(ArcTo({cx - rx, cy}, rx, ry, 0, false, true, p.Start));
    return {p};
}

TSvgOutline PointsOutline(const std::vector<double>& xy, bool closed)
{
    // Fewer than two points draw nothing.
    if (xy.size() < 4)
        return {};
    TSvgSubpath p;
    p.Start = {xy[0], xy[1]};
    for (std::size_t i = 2; i + 1 < xy.size(); i += 2)
        p.Segments.push_back(LineTo({xy[i], xy[i + 1]}));
    // Only the flag is set, with no segment back to the start, so users of the outline must draw
    // the closing edge themselves.
    p.Closed = closed;
    return {p};
}

void TransformOutline(TSvgOutline& outline, const TAffine& m)
{
    for (TSvgSubpath& p : outline) {
        p.Start = Map(m, p.Start);
        for (TSvgSegment& s : p.Segments) {
            s.C1 = Map(m, s.C1);
            s.C2 = Map(m, s.C2);
            s.End = Map(m, s.End);
            // The new map goes on the left to act after the earlier ones. Moving the points but
            // not this would tear arcs from their ends.
            s.Map = m * s.Map;
        }
    }
}

std::vector<QPointF> FlattenSubpath(const TSvgSubpath& path, double tolerance, long long& budget)
{
    std::vector<QPointF> out{path.Start};
    QPointF current = path.Start;
    for (const TSvgSegment& s : path.Segments) {
        if (budget <= 0)
            break;
        switch (s.Kind) {
        case TSvgSegment::Line:
            out.push_back(s.End);
            --budget;
            break;
        case TSvgSegment::Cubic: FlattenCubic(current, s.C1, s.C2, s.End, tolerance, 0, out, budget); break;
        case TSvgSegment::Arc: {
            // Chords of an angle step whose sagitta r (1 - cos(step / 2))
            // stays within the tolerance at the largest radius drawn.
            const double r = std::max(s.Rx, s.Ry) * s.Map.MaxScale();
            // With r = 100 and a tolerance of 0.1 the ratio is 0.999 and the step about 0.0894, so
            // a half circle takes 36 chords. A tolerance beyond 2 r is clamped to a full-turn
            // step.
            const double ratio = std::clamp(1 - tolerance / std::max(r, 1e-300), -1.0, 1.0);
            // The floor keeps a zero tolerance from giving a zero step and a division by zero.
            const double step = std::max(2 * std::acos(ratio), 1e-4);
            const long long n = std::clamp<long long>((long long)std::ceil(std::abs(s.Delta) / step), 1, 100000);
            for (long long i = 1; i < n && budget > 0; ++i, --budget)
                out.push_back(ArcPoint(s, s.Theta + s.Delta * double(i) / double(n)));
            // The stored end closes the arc, free of the rounding in ArcPoint.
            out.push_back(s.End);
            --budget;
            break;
        }
        }
        current = s.End;
    }
    // A closed outline leaves its last edge implied, so a repeated start is removed: a sharp
    // rectangle gives 4 points, not 5.
    if (path.Closed && out.size() > 1 && out.back() == out.front())
        out.pop_back();
    return out;
}
