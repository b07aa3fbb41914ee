/*
 * Moves, scales, turns and mirrors the selected strokes in place. Scaling and rotating fill one
 * part of a TTypedTransform, leave the rest at defaults that change nothing, and go through
 * ApplyTypedTransform, which may swap two-corner shapes for polygons before it transforms and
 * rounds the points. Mirroring takes its own path in wrapping integer arithmetic, about a centre
 * it derives from the selection's box.
 */
#include "editor/editing/TypedTransform.h"

#include "render/geometry/Geometry.h"
#include "library/ModelEdits.h"
#include "render/geometry/Numbers.h"
#include "editor/editing/SelectedStrokes.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

struct TPointF {
    double X = 0;
    double Y = 0;
};

// The count matters as much as the kind: AsPolygonPoints reads Points[0] and Points[1] without a
// check. An oval or rectangle with another count is transformed point by point.
bool IsTwoCornerShape(const TGisStroke& s)
{
    return (s.Kind == skOval || s.Kind == skRectangle) && s.Points.size() == 2;
}

// True for 0, 90 and -270, false for 90.5. Such a turn takes an axis-aligned box to an
// axis-aligned box, so two corners still describe the shape. The comparison is exact because fmod
// has no rounding error.
bool QuarterTurn(double angleDeg)
{
    return std::fmod(angleDeg, 90.0) == 0;
}

// The corners of a rectangle in drawing order, or the vertices of the polygon
// standing for an oval, counter-clockwise from the right end of its axis.
std::vector<TPointF> AsPolygonPoints(const TGisStroke& s)
{
    const TPoint a = s.Points[0];
    const TPoint b = s.Points[1];
    if (s.Kind == skRectangle)
        return {{double(a.X), double(a.Y)},
                {double(b.X), double(a.Y)},
                {double(b.X), double(b.Y)},
                {double(a.X), double(b.Y)}};
    const double cx = (double(a.X) + b.X) / 2;
    const double cy = (double(a.Y) + b.Y) / 2;
    const double rx = std::fabs(double(b.X) - a.X) / 2;
    const double ry = std::fabs(double(b.Y) - a.Y) / 2;
    const int32_t n = OvalPolygonVertexCount(rx, ry);
    std::vector<TPointF> points;
    points.reserve(std::size_t(n));
    // n is a multiple of 4, so the vertices at k = 0, n/4, n/2 and 3n/4 fall on the ends of both
    // axes and the polygon keeps the oval's extent.
    for (int32_t k = 0; k < n; ++k) {
        const double t = 2 * std::numbers::pi * k / n;
        points.push_back({cx + rx * std::cos(t), cy + ry * std::sin(t)});
    }
    return points;
}

// The order matters: the scale acts along the unturned X and Y axes, then comes the turn, then the
// move. With centre (0, 0), 200 % on X, 90 degrees and dx 50, the point (100, 0) goes to (200, 0),
// then (0, 200), then (50, 200).
TPointF Transformed(TPointF p, TTransformCentre c, const TTypedTransform& t, double dx, double dy)
{
    double x = c.X + (p.X - c.X) * (t.ScaleXPercent / 100);
    double y = c.Y + (p.Y - c.Y) * (t.ScaleYPercent / 100);
    if (t.AngleDeg != 0) {
        // The mouse rotation's own turn; the new centre 0 keeps the centre.
        const TGisPoint3D r = RotatePoint(c.X, c.Y, 0, x, y, 0, 0, 0, 0, t.AngleDeg);
        x = r.X;
        y = r.Y;
    }
    return {x + dx, y + dy};
}

// Reflects v as twice the centre less v: about 50, 30 becomes 70. Coordinates near the 32-bit
// limits wrap.
int32_t Mirrored(int32_t v, int32_t centre)
{
    return WrapSub(WrapAdd(centre, centre), v);
}

}  // namespace

std::optional<TTransformCentre> SelectionMiddle(const TGisSymbol& symbol, const TGisSelection& selection)
{
    const std::optional<TSelectionBox> box = SelectedBox(symbol, selection);
    if (!box)
        return std::nullopt;
    // Widened before the addition, so two large coordinates cannot overflow.
    return TTransformCentre{(double(box->MinX) + box->MaxX) / 2, (double(box->MinY) + box->MaxY) / 2};
}

// One unit is 0.01 mm: 1.25 mm gives 125, and 0.125 mm gives 12, as the half goes to even.
int32_t MillimetresToUnits(double mm)
{
    return RoundHalfEven(mm * 100);
}

bool TurnFlattensShapes(const TGisSymbol& symbol, const TGisSelection& selection, double angleDeg)
{
    if (QuarterTurn(angleDeg))
        return false;
    for (const std::size_t i : SelectedStrokeIndices(symbol, selection))
        if (IsTwoCornerShape(symbol.Strokes[i]))
            return true;
    return false;
}

TTransformOutcome ApplyTypedTransform(TGisSymbol& symbol, const TGisSelection& selection, TTransformCentre centre,
                                      const TTypedTransform& transform, TShapeTurn shapes)
{
    TTransformOutcome outcome;
    // At a quarter turn the corners are enough, so nothing is converted or counted even when
    // polygons were asked for.
    const bool convert = shapes == TShapeTurn::AsPolygons && !QuarterTurn(transform.AngleDeg);
    // The move in whole units, as the user reads them back.
    const double dx = MillimetresToUnits(transform.DxMm);
    const double dy = MillimetresToUnits(transform.DyMm);
    for (const std::size_t i : SelectedStrokeIndices(symbol, selection)) {
        TGisStroke& stroke = symbol.Strokes[i];
        std::vector<TPointF> points;
        if (convert && IsTwoCornerShape(stroke)) {
            (stroke.Kind == skRectangle ? outcome.Rectangles : outcome.Ovals) += 1;
            // Taken before Kind changes, because AsPolygonPoints tells rectangles from ovals by
            // it.
            points = AsPolygonPoints(stroke);
            stroke.Kind = skPolygon;
        } else {
            for (const TPoint& p : stroke.Points)
                points.push_back({double(p.X), double(p.Y)});
        }
        std::vector<TPoint> out;
        out.reserve(points.size());
        for (const TPointF& p : points) {
            const TPointF q = Transformed(p, centre, transform, dx, dy);
            out.push_back(TPoint{RoundHalfEven(q.X), RoundHalfEven(q.Y)});
        }
        SetPoints(stroke, std::move(out));
        UpdateStrokeBounds(stroke);
    }
    return outcome;
}

void ScaleSelectedStrokes(TGisSymbol& symbol, const TGisSelection& selection, TTransformCentre centre, double percentX,
                          double percentY)
{
    TTypedTransform t;
    t.ScaleXPercent = percentX;
    t.ScaleYPercent = percentY;
    // The default AsPolygons has no effect here: the angle is 0, a quarter turn, so ovals and
    // rectangles keep their kind.
    ApplyTypedTransform(symbol, selection, centre, t);
}

TTransformOutcome RotateSelectedStrokes(TGisSymbol& symbol, const TGisSelection& selection, TTransformCentre centre,
                                        double angleDeg, TShapeTurn shapes)
{
    TTypedTransform t;
    t.AngleDeg = angleDeg;
    return ApplyTypedTransform(symbol, selection, centre, t, shapes);
}

void MirrorSelectedStrokes(TGisSymbol& symbol, const TGisSelection& selection, TMirrorAxis axis)
{
    // The box is measured once, before any stroke changes, so all strokes share one centre and
    // keep their places relative to each other.
    const std::optional<TSelectionBox> box = SelectedBox(symbol, selection);
    if (!box)
        return;
    const bool across = axis == TMirrorAxis::Horizontal;
    const int32_t min = across ? box->MinX : box->MinY;
    const int32_t max = across ? box->MaxX : box->MaxY;
    // The size is taken in double because max - min can exceed 32 bits. For a box from 10 to 15
    // the half 2.5 rounds to 2 and the centre is 12, so the ends land on 14 and 9.
    const int32_t centre = min + RoundHalfEven((double(max) - min) / 2.0);
    for (const std::size_t i : SelectedStrokeIndices(symbol, selection)) {
        TGisStroke& stroke = symbol.Strokes[i];
        for (TPoint& p : stroke.Points)
            (across ? p.X : p.Y) = Mirrored(across ? p.X : p.Y, centre);
        UpdateStrokeBounds(stroke);
    }
}

int32_t OvalPolygonVertexCount(double radiusX, double radiusY)
{
    const double r = std::max(std::fabs(radiusX), std::fabs(radiusY));
    // A side of an n-gon inscribed in a circle of radius r strays from the
    // arc by r (1 - cos(pi / n)); an oval is that circle squeezed, which
    // brings no point further away.
    int32_t n = 8;
    // For a larger radius of 100, 28 sides stray by about 0.63 and 32 by about 0.48, so the result
    // is 32. Steps of 4 from 8 meet the cap of 4096 exactly.
    while (n < kMaxOvalVertices && r * (1 - std::cos(std::numbers::pi / n)) > 0.5)
        n += 4;
    return n;
}
