#include "render/symbols/StrokeDrawing.h"

#include "render/geometry/Numbers.h"

std::vector<TPoint> ExpandRectangle(uint8_t kind, std::vector<TPoint> points)
{
    if (kind != skRectangle || points.size() != 2)
        return points;
    const TPoint p0 = points[0];
    const TPoint p1 = points[1];
    // A closed outline, so that the rectangle turns with the rest of a sign.
    return {p0, {p1.X, p0.Y}, p1, {p0.X, p1.Y}, p0};
}

void SelectStrokePenBrush(TCanvas& canvas, const TGisStroke& stroke, const TStrokeDrawing& how)
{
    if (how.SolidPen)
        canvas.SetPenStyle(TPenStyle::Solid);
    canvas.SetPenColor(stroke.PenColor);

    // Style first, then colour: the canvas turns a clear brush that gets a
    // colour into a solid one, which is how code 1 ends up filled.
    canvas.SetBrushStyle(BrushStyleFromCode(stroke.BrushStyle));
    canvas.SetBrushColor(stroke.BrushColor);

    if (how.PenColor) {
        canvas.SetPenColor(*how.PenColor);
    } else if (how.ColorOverride > 0) {
        canvas.SetPenColor(how.ColorOverride);
        // White fills stay white so that a recoloured sign keeps its
        // knocked-out parts.
        if (stroke.BrushColor != clWhite)
            canvas.SetBrushColor(how.ColorOverride);
    }

    // Nothing thinner than 0.1 mm at scale 1.
    const int32_t width = stroke.PenWidth < 10 ? 10 : stroke.PenWidth;
    canvas.SetPenWidth(RoundHalfEven(width * how.PenScale));
}

void DrawStrokeShape(TCanvas& canvas, uint8_t kind, const std::vector<TPoint>& points, bool ovalsOnlyWithTwoPoints)
{
    // Like the platform, a polyline or polygon needs two points to draw
    // anything.
    switch (kind) {
    case skPolyline:
        if (points.size() >= 2)
            canvas.Polyline(points);
        break;
    case skOval:
        if (points.size() == 2)
            canvas.Ellipse(points[0].X, points[0].Y, points[1].X, points[1].Y);
        else if (!ovalsOnlyWithTwoPoints && points.size() >= 2)
            canvas.Polygon(points);
        break;
    case skRectangle:
    case skPolygon:
        if (points.size() >= 2)
            canvas.Polygon(points);
        break;
    default: break;
    }
}

void DrawStroke(TCanvas& canvas, const TGisStroke& stroke, const TStrokeDrawing& how, const TPointTransform& transform)
{
    SelectStrokePenBrush(canvas, stroke, how);
    std::vector<TPoint> points = ExpandRectangle(stroke.Kind, stroke.Points);
    for (TPoint& p : points)
        p = transform(p);
    DrawStrokeShape(canvas, stroke.Kind, points);
}
