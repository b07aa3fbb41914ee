/*
 * Draws a hatched polygon, ellipse or rectangle in two steps. The figure is mapped to device units
 * and FillHatch() fills its intersection with a set of thin stripes; then Outline() has the base
 * class draw the same figure with a clear brush, which leaves the pen's part. Figures with solid,
 * clear or pattern brushes go to the base class whole. Stripes lie at multiples of Spacing counted
 * from the device origin, not from the figure, so the hatches of neighbouring figures line up.
 */
#include "VectorHatchCanvas.h"

#include "CanvasText.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

// A spacing of zero or less becomes 8, because the stripe loop in FillHatch() advances by it and
// would never end.
TVectorHatchCanvas::TVectorHatchCanvas(QPainter& painter, const TDeviceResolution& resolution, double hatchSpacing)
    : TPainterCanvas(painter, resolution), Painter(painter), Base(painter.worldTransform()),
      Spacing(hatchSpacing > 0 ? hatchSpacing : 8)
{
}

bool TVectorHatchCanvas::Hatched() const
{
    const TBrushStyle s = State.Brush.Style;
    return s != TBrushStyle::Solid && s != TBrushStyle::Clear && s != TBrushStyle::Pattern;
}

void TVectorHatchCanvas::FillHatch(const QPainterPath& shape)
{
    const TBrushStyle style = State.Brush.Style;
    const QRectF box = shape.boundingRect();
    const double width = Spacing / 8;  // one pixel of an 8-pixel hatch
    QPainterPath lines;
    lines.setFillRule(Qt::WindingFill);
    const auto stripes = [&](double from, double to, auto stripe) {
        // Starts at the last multiple of Spacing not beyond the near edge: with a spacing of 8 and
        // a range of 13 to 30 the stripes are at 8, 16 and 24.
        for (double c = std::floor(from / Spacing) * Spacing; c <= to; c += Spacing)
            lines.addPolygon(stripe(c));
    };
    if (style == TBrushStyle::Horizontal || style == TBrushStyle::Cross)
        stripes(box.top(), box.bottom(), [&](double y) {
            // The stripe runs one unit past the box at both ends, so that its own ends are cut off
            // by the shape.
            return QPolygonF(QRectF(box.left() - 1, y - width / 2, box.width() + 2, width));
        });
    if (style == TBrushStyle::Vertical || style == TBrushStyle::Cross)
        stripes(box.left(), box.right(), [&](double x) {
            return QPolygonF(QRectF(x - width / 2, box.top() - 1, width, box.height() + 2));
        });
    // Device y points down: the forward diagonal falls from left to right
    // (x - y constant), the backward one rises (x + y constant).
    const double reach = box.width() + box.height() + 2;
    // Half the stripe's extent along x. A 45-degree stripe 2d wide along x is 2d / sqrt(2) thick,
    // which is `width` again: for a spacing of 8, d is about 0.71 and the thickness 1.
    const double d = width / std::sqrt(2.0);
    if (style == TBrushStyle::FDiagonal || style == TBrushStyle::DiagCross)
        stripes(box.left() - box.bottom(), box.right() - box.top(), [&](double c) {
            // Here c is x - y, which over the box runs from left - bottom to right - top. For a
            // box from (0, 0) to (20, 10) that is -10 to 20, so c takes -16, -8, 0, 8 and 16. Each
            // line starts one unit left of the box and `reach` takes it past the right side.
            const QPointF a(box.left() - 1, box.left() - 1 - c), b(a.x() + reach, a.y() + reach);
            return QPolygonF({a + QPointF(d, 0), b + QPointF(d, 0), b - QPointF(d, 0), a - QPointF(d, 0)});
        });
    if (style == TBrushStyle::BDiagonal || style == TBrushStyle::DiagCross)
        stripes(box.left() + box.top(), box.right() + box.bottom(), [&](double c) {
            // Here c is x + y, so y at the starting x is c - x, and the line climbs from there.
            const QPointF a(box.left() - 1, c - box.left() + 1), b(a.x() + reach, a.y() - reach);
            return QPolygonF({a + QPointF(d, 0), b + QPointF(d, 0), b - QPointF(d, 0), a - QPointF(d, 0)});
        });

    Painter.save();
    // The shape is in the canvas's device units, under the painter's
    // transform as it stood when the canvas was made (a placement on a page).
    Painter.setWorldTransform(Base);
    // The fill ignores whatever composition mode the painter was left in; restore() brings that
    // back.
    Painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    Painter.fillPath(shape.intersected(lines), ToQColor(State.Brush.Color));
    Painter.restore();
}

template <typename Draw> void TVectorHatchCanvas::Outline(Draw draw)
{
    // The whole brush is saved, not just its style: SetBrushStyle(Clear) also turns the colour
    // white, and the next hatch would lose its own.
    const TBrushState brush = State.Brush;
    SetBrushStyle(TBrushStyle::Clear);
    draw();
    State.Brush = brush;
}

void TVectorHatchCanvas::Polygon(const std::vector<TPoint>& pts)
{
    if (!Hatched() || pts.size() < 2) {
        TPainterCanvas::Polygon(pts);
        return;
    }
    // The points are mapped here, without rounding, because FillHatch() replaces the painter's
    // transform with Base.
    const QTransform t = LogicalToDevice();
    QPolygonF polygon;
    for (const TPoint& p : pts)
        polygon << t.map(QPointF(p.X, p.Y));
    QPainterPath shape;
    shape.setFillRule(State.FillMode == TFillMode::Winding ? Qt::WindingFill : Qt::OddEvenFill);
    shape.addPolygon(polygon);
    shape.closeSubpath();
    FillHatch(shape);
    Outline([&] { TPainterCanvas::Polygon(pts); });
}

void TVectorHatchCanvas::Ellipse(int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    if (!Hatched()) {
        TPainterCanvas::Ellipse(x1, y1, x2, y2);
        return;
    }
    QPainterPath shape;
    // The corners may come in any order, hence normalized(). The curve is mapped as a path, so a
    // rotating world transform turns the ellipse and not merely its box.
    shape.addEllipse(QRectF(QPointF(x1, y1), QPointF(x2, y2)).normalized());
    FillHatch(LogicalToDevice().map(shape));
    Outline([&] { TPainterCanvas::Ellipse(x1, y1, x2, y2); });
}

void TVectorHatchCanvas::Rectangle(int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    if (!Hatched()) {
        TPainterCanvas::Rectangle(x1, y1, x2, y2);
        return;
    }
    QPainterPath shape;
    shape.addRect(QRectF(QPointF(x1, y1), QPointF(x2, y2)).normalized());
    FillHatch(LogicalToDevice().map(shape));
    Outline([&] { TPainterCanvas::Rectangle(x1, y1, x2, y2); });
}
