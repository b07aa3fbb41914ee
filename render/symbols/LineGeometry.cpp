/*
 * Supplies the line renderer with directions, offsets and crossings. A segment's angle becomes one
 * cosine and sine pair, reused for each step along it, while cuts go through SegmentCrossing,
 * which solves from slope angles. Directions and offsets stay in long double; crossings are worked
 * out in double.
 */
#include "render/symbols/LineGeometry.h"

#include "render/geometry/Numbers.h"

#include <cmath>
#include <numbers>

namespace {

// Integer part plus the fraction rounded to five places, halves to even.
double RoundFivePlaces(double v)
{
    // Only the fraction is scaled, so the product stays within 100000 however large v is:
    // 12.345678 gives 12 + 34568 / 100000.
    const double whole = std::trunc(v);
    return whole + RoundHalfEven((v - whole) * 100000.0) / 100000.0;
}

double Distance(double ax, double ay, double bx, double by)
{
    return std::sqrt((ax - bx) * (ax - bx) + (ay - by) * (ay - by));
}

}  // namespace

long double DirectionAngle(long double x1, long double y1, long double x2, long double y2)
{
    const long double dx = x2 - x1;
    const long double dy = y2 - y1;
    long double a;
    if (dx == 0)
        a = dy >= 0 ? 90.0L : -90.0L;
    else
        a = std::atan(dy / dx) * 180.0L / std::numbers::pi_v<long double>;
    // The arctangent cannot tell opposite directions apart, so leftward segments gain 180: (-1,
    // -1) gives 45, then 225. Testing dx first keeps them from also gaining 360.
    if (dx < 0)
        return a + 180.0L;
    if (dy < 0)
        return a + 360.0L;
    return a;
}

TDirection DirectionOf(long double angleDeg)
{
    const long double theta = angleDeg * std::numbers::pi_v<long double> / 180.0L;
    return {std::cos(theta), std::sin(theta)};
}

TRealPoint PolarOffset(long double x, long double y, const TDirection& direction, long double r)
{
    return {x + r * direction.Cos, y + r * direction.Sin};
}

TRealPoint PolarOffset(long double x, long double y, long double angleDeg, long double r)
{
    return PolarOffset(x, y, DirectionOf(angleDeg), r);
}

double SlopeAngle(double x1, double y1, double x2, double y2)
{
    // The difference is under about 0.000005 here, so the nudged divisor stays negative and never
    // reaches zero.
    if (RoundFivePlaces(x1 - x2) == 0)
        return std::atan((y2 - y1) / ((x2 - x1) - 0.00001));
    if (RoundFivePlaces(y1 - y2) == 0)
        return std::atan(((y2 - y1) - 0.00001) / (x2 - x1));
    return std::atan((y1 - y2) / (x1 - x2));
}

std::optional<TRealPoint> SegmentCrossing(TRealPoint p1, TRealPoint p2, TRealPoint p3, TRealPoint p4)
{
    const double x1 = double(p1.X), y1 = double(p1.Y);
    const double x2 = double(p2.X), y2 = double(p2.Y);
    const double x3 = double(p3.X), y3 = double(p3.Y);
    const double x4 = double(p4.X), y4 = double(p4.Y);

    const double t1 = SlopeAngle(x1, y1, x2, y2);
    const double t2 = SlopeAngle(x3, y3, x4, y4);
    const double c1 = std::cos(t1), s1 = std::sin(t1);
    const double c2 = std::cos(t2), s2 = std::sin(t2);

    double t;
    if (c2 * s2 == 0) {
        t = (x3 - x1) / c1;
    } else {
        // Setting both lines equal and eliminating the distance along the second leaves t, the
        // distance from p1. Parallel lines give q == 0, and p1 itself becomes the candidate.
        const double q = s1 * c2 / s2 - c1;
        t = q == 0 ? 0 : ((y3 - y1) * c2 / s2 + x1 - x3) / q;
    }
    const double ix = RoundFivePlaces(x1 + t * c1);
    const double iy = RoundFivePlaces(y1 + t * s1);

    const double len12 = Distance(x1, y1, x2, y2);
    const double len34 = Distance(x3, y3, x4, y4);
    // A point on the line is between the ends when neither is farther away than the segment's
    // length.
    if (len12 >= Distance(ix, iy, x1, y1) && len12 >= Distance(ix, iy, x2, y2) && len34 >= Distance(ix, iy, x3, y3) &&
        len34 >= Distance(ix, iy, x4, y4))
        return TRealPoint{ix, iy};
    return std::nullopt;
}
