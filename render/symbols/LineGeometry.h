// Geometry of the line symbol renderer: segment directions, points along a
// direction, and the crossing of a symbol edge with a cut line.
#pragma once

#include <optional>

// A point with real coordinates, in extended precision.
struct TRealPoint {
    long double X = 0;
    long double Y = 0;
};

// Direction of the segment (x1, y1) -> (x2, y2) in degrees, 0 <= a < 360,
// from +X towards +Y. A zero-length segment points at 90.
long double DirectionAngle(long double x1, long double y1, long double x2, long double y2);

// The point r away from (x, y) in the direction angleDeg; r may be negative.
TRealPoint PolarOffset(long double x, long double y, long double angleDeg, long double r);

// A direction's cosine and sine, for many offsets along one segment: the
// same values PolarOffset computes for that angle, worked out once.
struct TDirection {
    long double Cos = 1;
    long double Sin = 0;
};
TDirection DirectionOf(long double angleDeg);
TRealPoint PolarOffset(long double x, long double y, const TDirection& direction, long double r);

// Slope of the line through the two points, radians in -pi/2..pi/2. Vertical
// and horizontal lines are nudged by 0.00001 instead of dividing by zero.
double SlopeAngle(double x1, double y1, double x2, double y2);

// Where the line through p1, p2 crosses the line through p3, p4, accepted only
// when the crossing lies within both segments. Coordinates of the result are
// rounded to five decimal places.
std::optional<TRealPoint> SegmentCrossing(TRealPoint p1, TRealPoint p2, TRealPoint p3, TRealPoint p4);
