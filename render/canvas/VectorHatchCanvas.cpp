#include "render/canvas/VectorHatchCanvas.h"

#include "render/canvas/CanvasText.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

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

namespace {

// One side of the box: keeps the part of the ring on the inner side of the
// line `inside`, walking along the line where the ring is outside.
template <typename Inside, typename Cross> QPolygonF CutRing(const QPolygonF& ring, Inside inside, Cross cross)
{
    QPolygonF kept;
    for (qsizetype i = 0; i < ring.size(); ++i) {
        const QPointF a = ring[i], b = ring[(i + 1) % ring.size()];
        const bool inA = inside(a), inB = inside(b);
        if (inA)
            kept << a;
        if (inA != inB)
            kept << cross(a, b);
    }
    return kept;
}

// The shape within `box`, ring by ring (Sutherland and Hodgman): every point
// inside the box keeps its winding number, so the fill there is the same
// under either fill rule; what is cut off runs along the box's edges, which
// fills nothing.
QPainterPath CutToBox(const QPainterPath& shape, const QRectF& box)
{
    if (box.contains(shape.boundingRect()))
        return shape;
    const auto atX = [](QPointF a, QPointF b, double x) {
        return QPointF(x, a.y() + (b.y() - a.y()) * (x - a.x()) / (b.x() - a.x()));
    };
    const auto atY = [](QPointF a, QPointF b, double y) {
        return QPointF(a.x() + (b.x() - a.x()) * (y - a.y()) / (b.y() - a.y()), y);
    };
    const double l = box.left(), r = box.right(), t = box.top(), btm = box.bottom();
    QPainterPath cut;
    cut.setFillRule(shape.fillRule());
    for (QPolygonF ring : shape.toSubpathPolygons()) {
        ring = CutRing(
            ring, [&](QPointF p) { return p.x() >= l; }, [&](QPointF a, QPointF b) { return atX(a, b, l); });
        ring = CutRing(
            ring, [&](QPointF p) { return p.x() <= r; }, [&](QPointF a, QPointF b) { return atX(a, b, r); });
        ring = CutRing(
            ring, [&](QPointF p) { return p.y() >= t; }, [&](QPointF a, QPointF b) { return atY(a, b, t); });
        ring = CutRing(
            ring, [&](QPointF p) { return p.y() <= btm; }, [&](QPointF a, QPointF b) { return atY(a, b, btm); });
        if (ring.size() >= 3) {
            cut.addPolygon(ring);
            cut.closeSubpath();
        }
    }
    return cut;
}

}  // namespace

QRectF TVectorHatchCanvas::ShownBox() const
{
    // The painter is under the base transform here, so the device and its
    // clip come back in the canvas's device units. A page or picture around
    // the device on every side covers margins and antialiasing generously.
    const QPaintDevice* device = Painter.device();
    if (!device || device->width() <= 0 || device->height() <= 0)
        return {};
    const double w = device->width(), h = device->height();
    bool invertible = false;
    const QTransform toCanvas = Base.inverted(&invertible);
    if (!invertible)
        return {};
    QRectF shown = toCanvas.mapRect(QRectF(-w, -h, 3 * w, 3 * h));
    if (Painter.hasClipping())
        shown &= Painter.clipBoundingRect().adjusted(-Spacing, -Spacing, Spacing, Spacing);
    return shown;
}

void TVectorHatchCanvas::FillHatch(const QPainterPath& shape)
{
    Painter.save();
    // The shape is in the canvas's device units, under the painter's
    // transform as it stood when the canvas was made (a placement on a page).
    Painter.setWorldTransform(Base);
    // Hatch lines only where they can be seen: a shape reaching far beyond
    // the page (coordinates near the 32-bit limits) would otherwise get
    // lines over its whole extent, billions of them.
    QRectF box = shape.boundingRect();
    if (const QRectF shown = ShownBox(); shown.isValid()) {
        box = box.intersected(shown);
        if (box.isEmpty()) {
            Painter.restore();
            return;
        }
    }
    const TBrushStyle style = State.Brush.Style;
    const double width = Spacing / 8;  // one pixel of an 8-pixel hatch
    // Qt's path clipper takes minutes over a shape thousands of pages wide
    // against lines a pixel apart; cut to the box, the shape is page-sized.
    const QPainterPath inside = CutToBox(shape, box.adjusted(-1, -1, 1, 1));
    Painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    // One family of parallel lines at a time: lines that cross each other
    // in one path cost the clipper every crossing, the square of their count.
    const auto stripes = [&](double from, double to, auto stripe) {
        QPainterPath lines;
        lines.setFillRule(Qt::WindingFill);
        for (double c = std::floor(from / Spacing) * Spacing; c <= to; c += Spacing)
            lines.addPolygon(stripe(c));
        Painter.fillPath(inside.intersected(lines), ToQColor(State.Brush.Color));
    };
    if (style == TBrushStyle::Horizontal || style == TBrushStyle::Cross)
        stripes(box.top(), box.bottom(),
                [&](double y) { return QPolygonF(QRectF(box.left() - 1, y - width / 2, box.width() + 2, width)); });
    if (style == TBrushStyle::Vertical || style == TBrushStyle::Cross)
        stripes(box.left(), box.right(),
                [&](double x) { return QPolygonF(QRectF(x - width / 2, box.top() - 1, width, box.height() + 2)); });
    // Device y points down: the forward diagonal falls from left to right
    // (x - y constant), the backward one rises (x + y constant).
    const double reach = box.width() + box.height() + 2;
    const double d = width / std::sqrt(2.0);
    if (style == TBrushStyle::FDiagonal || style == TBrushStyle::DiagCross)
        stripes(box.left() - box.bottom(), box.right() - box.top(), [&](double c) {
            const QPointF a(box.left() - 1, box.left() - 1 - c), b(a.x() + reach, a.y() + reach);
            return QPolygonF({a + QPointF(d, 0), b + QPointF(d, 0), b - QPointF(d, 0), a - QPointF(d, 0)});
        });
    if (style == TBrushStyle::BDiagonal || style == TBrushStyle::DiagCross)
        stripes(box.left() + box.top(), box.right() + box.bottom(), [&](double c) {
            const QPointF a(box.left() - 1, c - box.left() + 1), b(a.x() + reach, a.y() - reach);
            return QPolygonF({a + QPointF(d, 0), b + QPointF(d, 0), b - QPointF(d, 0), a - QPointF(d, 0)});
        });
    Painter.restore();
}

template <typename Draw> void TVectorHatchCanvas::Outline(Draw draw)
{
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
