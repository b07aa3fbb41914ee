#include "render/canvas/PainterCanvas.h"

#include "render/canvas/CanvasText.h"
#include "render/canvas/EllipseClip.h"

#include <QFontMetricsF>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

Qt::BrushStyle HatchStyle(TBrushStyle s)
{
    // GDI's forward diagonal falls from left to right on the screen ("\"),
    // as Qt's forward diagonal does.
    switch (s) {
    case TBrushStyle::Horizontal: return Qt::HorPattern;
    case TBrushStyle::Vertical: return Qt::VerPattern;
    case TBrushStyle::FDiagonal: return Qt::FDiagPattern;
    case TBrushStyle::BDiagonal: return Qt::BDiagPattern;
    case TBrushStyle::Cross: return Qt::CrossPattern;
    case TBrushStyle::DiagCross: return Qt::DiagCrossPattern;
    default: return Qt::NoBrush;
    }
}

// The tile with its white made transparent: what AND with the tile leaves
// visible, for devices without raster operations.
QImage WhiteTransparent(const QImage& tile)
{
    QImage out = tile.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < out.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x)
            if ((line[x] & 0xFFFFFF) == 0xFFFFFF)
                line[x] = 0;
    }
    return out;
}

// The nearest whole pixel, halves to even, as nearbyint gives it in the
// default rounding mode, without the call for every coordinate.
double RoundDevice(double v)
{
    constexpr double shift = 6755399441055744.0;  // 1.5 * 2^52
    if (v > -1.0e15 && v < 1.0e15)
        return (v + shift) - shift;
    return std::nearbyint(v);
}

QPointF RoundDevice(const QPointF& p)
{
    return {RoundDevice(p.x()), RoundDevice(p.y())};
}

// Qt flattens an ellipse in proportion to its size before clipping it, so
// one millions of pixels across (a stroke near the int32 range, scaled up)
// takes minutes to draw even where none of its outline shows. Such an
// ellipse either misses the device, lies all around it clear of its outline
// (only the fill shows), or crosses it.
constexpr double kHugeEllipse = 1 << 16;  // device pixels across
enum class TEllipseReach { Outside, Around, Across };

TEllipseReach EllipseReach(const QRectF& box, const QRectF& device, double margin)
{
    const QRectF nearby = device.adjusted(-margin, -margin, margin, margin);
    if (!box.adjusted(-margin, -margin, margin, margin).intersects(nearby))
        return TEllipseReach::Outside;
    const double a = box.width() / 2;
    const double b = box.height() / 2;
    if (a <= 0 || b <= 0)
        return TEllipseReach::Across;
    const QPointF c = box.center();
    // A rectangle lies inside an ellipse when its four corners do (both are
    // convex); the margin keeps the outline's inner half off the device.
    for (const QPointF& p : {nearby.topLeft(), nearby.topRight(), nearby.bottomLeft(), nearby.bottomRight()}) {
        const double u = (p.x() - c.x()) / a;
        const double v = (p.y() - c.y()) / b;
        if (u * u + v * v >= 1)
            return TEllipseReach::Across;
    }
    return TEllipseReach::Around;
}

// Where a huge ellipse is concerned, what of it is drawn: nothing, the fill
// of the whole device, or the part within `Margin` of the device (room for
// the pen), which is all that can show.
struct THugeEllipse {
    TEllipseReach Reach = TEllipseReach::Across;
    QRectF Device;
    double Margin = 0;
};

// Empty for an ellipse Qt can draw itself. `box` is in the painter's
// coordinates, which only scale and move the device's.
std::optional<THugeEllipse> HugeEllipse(const QPainter& painter, const QRectF& box, double penDeviceWidth)
{
    if (std::max(box.width(), box.height()) <= kHugeEllipse || !painter.device() ||
        painter.worldTransform().type() > QTransform::TxScale || !painter.worldTransform().isInvertible())
        return std::nullopt;
    const QRectF device = painter.worldTransform().inverted().mapRect(
        QRectF(0, 0, painter.device()->width(), painter.device()->height()));
    const double margin = std::max({penDeviceWidth, painter.pen().widthF(), 1.0}) / 2 + 2;
    return THugeEllipse{EllipseReach(box, device, margin), device, margin};
}

}  // namespace

void TPainterCanvas::SetPatternScale(double scale)
{
    PatternScale = std::isfinite(scale) && scale > 0 ? scale : 1;
}

QBrush TPainterCanvas::PatternBrush(bool whiteTransparent) const
{
    QBrush brush(whiteTransparent ? WhiteTransparent(State.Brush.Pattern) : State.Brush.Pattern);
    if (PatternScale != 1)
        brush.setTransform(QTransform::fromScale(PatternScale, PatternScale));
    return brush;
}

bool TPainterCanvas::PatternAsImage() const
{
    return !TextureBrushes && State.Brush.Style == TBrushStyle::Pattern && !State.Brush.Pattern.isNull();
}

// Vector devices (the SVG generator) cannot fill with a texture: the fill is
// made here as an image of the shape's device box, tiled from the device
// origin, and placed on the device; then the outline is drawn over it.
void TPainterCanvas::FillPatternAsImage(const QPainterPath& devicePath)
{
    Painter.setBrush(Qt::NoBrush);
    const QRect box = devicePath.boundingRect().toAlignedRect();
    if (box.isEmpty())
        return;
    QImage fill(box.size(), QImage::Format_ARGB32_Premultiplied);
    fill.fill(Qt::transparent);
    {
        QPainter p(&fill);
        const bool mask = State.Pen.Mode == TPenMode::Mask;
        p.setPen(Qt::NoPen);
        p.setBrush(PatternBrush(mask));
        p.setBrushOrigin(-box.topLeft());
        p.translate(-box.topLeft());
        p.drawPath(devicePath);
    }
    Painter.save();
    Painter.setPen(Qt::NoPen);
    Painter.drawImage(box.topLeft(), fill);
    Painter.restore();
}

TPainterCanvas::TPainterCanvas(QPainter& painter, const TDeviceResolution& resolution)
    : TCanvas(resolution), Painter(painter)
{
    Painter.save();
    Base = Painter.worldTransform();
    const QPaintEngine* engine = Painter.paintEngine();
    // Only the raster engine really combines with raster operations (the SVG
    // engine claims them but writes plain fills).
    RasterOps = engine && engine->type() == QPaintEngine::Raster;
    // The SVG engine claims texture brushes too but writes the shape unfilled.
    TextureBrushes = engine && engine->type() != QPaintEngine::SVG && engine->hasFeature(QPaintEngine::PatternBrush);
    Painter.setBackgroundMode(Qt::TransparentMode);
    Painter.setBrushOrigin(0, 0);
}

TPainterCanvas::~TPainterCanvas()
{
    Painter.restore();
}

const QTransform& TPainterCanvas::DeviceTransform()
{
    if (!Kept.Valid || Kept.Version != MappingVersion)
        Kept = {true, MappingVersion, LogicalToDevice()};
    return Kept.Transform;
}

const std::vector<QPointF>& TPainterCanvas::MapPoints(const std::vector<TPoint>& pts, const QTransform& t)
{
    Mapped.resize(pts.size());
    for (std::size_t i = 0; i < pts.size(); ++i)
        Mapped[i] = RoundDevice(t.map(QPointF(pts[i].X, pts[i].Y)));
    return Mapped;
}

bool TPainterCanvas::DrawsNothing(bool filled) const
{
    const bool noPen = State.Pen.Style == TPenStyle::Clear;
    if (!filled)
        return noPen;
    const TBrushState& b = State.Brush;
    const bool noBrush = b.Style == TBrushStyle::Clear || (b.Style == TBrushStyle::Pattern && b.Pattern.isNull());
    return noPen && noBrush;
}

void TPainterCanvas::ApplyMode(bool withPen)
{
    QPainter::CompositionMode mode = QPainter::CompositionMode_SourceOver;
    if (withPen && RasterOps) {
        if (State.Pen.Mode == TPenMode::Xor)
            mode = QPainter::RasterOp_SourceXorDestination;
        else if (State.Pen.Mode == TPenMode::Mask)
            mode = QPainter::RasterOp_SourceAndDestination;
    }
    if (Painter.compositionMode() != mode)
        Painter.setCompositionMode(mode);
}

double TPainterCanvas::PenPixels(const QTransform& t) const
{
    // A width that maps below one device pixel still draws one pixel, as a
    // Windows pen does; wider pens are whole device pixels.
    return std::max(1.0, RoundDevice(std::abs(State.Pen.Width) * DeviceScaleX(t)));
}

void TPainterCanvas::ApplyPen(const QTransform& t)
{
    const TPenState& p = State.Pen;
    const bool invisibleMask = !RasterOps && p.Mode == TPenMode::Mask && (p.Color & 0xFFFFFF) == 0xFFFFFF;
    PenDeviceWidth = 0;
    if (p.Style == TPenStyle::Clear || invisibleMask) {
        Painter.setPen(Qt::NoPen);
        return;
    }
    PenDeviceWidth = PenPixels(t);
    // Pens are kept for reuse: primitives in turns of a few colours (the
    // copies of an area sign) would build and free a pen each.
    for (TKeptPen& kept : KeptPens)
        if (kept.Color == p.Color && kept.Width == PenDeviceWidth) {
            Painter.setPen(kept.Pen);
            return;
        }
    TKeptPen& slot = KeptPens[NextKeptPen];
    NextKeptPen = (NextKeptPen + 1) % KeptPens.size();
    slot = {p.Color, PenDeviceWidth,
            QPen(ToQColor(p.Color), PenDeviceWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin)};
    Painter.setPen(slot.Pen);
}

// Wide round-joined pens are the slow part of Qt's stroker: it measures
// angles and flattens an arc at every join and cap of every outline. On a
// raster target the same pixels come from filling one quadrilateral per
// segment and a disc on every vertex, which Qt does with its plain scanline
// and integer ellipse routines. Not for XOR, where overlaps would cancel out.
bool TPainterCanvas::UseDiscJoins() const
{
    return RasterOps && PenDeviceWidth >= 3 && State.Pen.Mode != TPenMode::Xor &&
           Base.type() <= QTransform::TxTranslate;
}

void TPainterCanvas::DrawWideOutline(const std::vector<QPointF>& devicePoints, bool closed)
{
    const QBrush brush = Painter.brush();
    const QPen pen = Painter.pen();
    Painter.setBrush(pen.color());
    Painter.setPen(Qt::NoPen);
    const double half = PenDeviceWidth / 2;
    const std::size_t n = devicePoints.size();
    const std::size_t segments = closed ? n : n - 1;
    for (std::size_t i = 0; i < segments; ++i) {
        const QPointF a = devicePoints[i];
        const QPointF b = devicePoints[(i + 1) % n];
        const double len = std::hypot(b.x() - a.x(), b.y() - a.y());
        if (len == 0)
            continue;
        const QPointF normal((a.y() - b.y()) * half / len, (b.x() - a.x()) * half / len);
        const QPointF quad[4] = {a + normal, b + normal, b - normal, a - normal};
        Painter.drawConvexPolygon(quad, 4);
    }
    const int w = int(PenDeviceWidth);
    for (const QPointF& p : devicePoints)
        Painter.drawEllipse(QRect(int(p.x()) - w / 2, int(p.y()) - w / 2, w, w));
    Painter.setPen(pen);
    Painter.setBrush(brush);
}

void TPainterCanvas::ApplyBrush()
{
    const TBrushState& b = State.Brush;
    const bool maskOnVector = !RasterOps && State.Pen.Mode == TPenMode::Mask;
    if (b.Style == TBrushStyle::Pattern) {
        Painter.setBrush(b.Pattern.isNull() ? QBrush(Qt::NoBrush) : PatternBrush(maskOnVector));
        return;
    }
    for (const TKeptBrush& kept : KeptBrushes)
        if (kept.Valid && kept.Style == b.Style && kept.Color == b.Color && kept.MaskOnVector == maskOnVector) {
            Painter.setBrush(kept.Brush);
            return;
        }
    QBrush brush;
    if (b.Style == TBrushStyle::Clear || (maskOnVector && (b.Color & 0xFFFFFF) == 0xFFFFFF))
        brush = QBrush(Qt::NoBrush);
    else if (b.Style == TBrushStyle::Solid)
        brush = QBrush(ToQColor(b.Color));
    else
        brush = QBrush(ToQColor(b.Color), HatchStyle(b.Style));
    KeptBrushes[NextKeptBrush] = {true, b.Style, b.Color, maskOnVector, brush};
    NextKeptBrush = (NextKeptBrush + 1) % KeptBrushes.size();
    Painter.setBrush(brush);
}

bool TPainterCanvas::TryStamp(TStampShape shape, std::span<const QPointF> devicePoints, const QTransform& t,
                              bool filled)
{
    const TPenState& p = State.Pen;
    if (!RasterOps || p.Mode != TPenMode::Copy)
        return false;
    TStampLook look;
    if (p.Style != TPenStyle::Clear) {
        // Wider pens take the disc-join drawing.
        const double width = PenPixels(t);
        if (width > 2)
            return false;
        look.Pen = ToQRgb(p.Color);
        look.PenWidth = uint8_t(width);
    }
    if (filled) {
        const TBrushState& b = State.Brush;
        if (b.Style == TBrushStyle::Solid)
            look.Brush = ToQRgb(b.Color);
        else if (b.Style != TBrushStyle::Clear)
            return false;  // hatches and patterns are tied to the device's origin
        look.WindingFill = State.FillMode == TFillMode::Winding;
    }
    return Stamps.Draw(Painter, Base, shape, devicePoints, look);
}

void TPainterCanvas::UseBaseTransform()
{
    if (Painter.worldTransform() != Base)
        Painter.setWorldTransform(Base);
}

void TPainterCanvas::Polyline(const std::vector<TPoint>& pts)
{
    if (pts.size() < 2 || DrawsNothing(false))
        return;
    // Kept until the mapping changes, which nothing here does.
    const QTransform& t = DeviceTransform();
    const auto& mapped = MapPoints(pts, t);
    if (TryStamp(TStampShape::Polyline, mapped, t, false))
        return;
    UseBaseTransform();
    ApplyPen(t);
    ApplyMode(true);
    if (UseDiscJoins()) {
        DrawWideOutline(mapped, false);
        return;
    }
    TStampCache::DrawWithQt(Painter, TStampShape::Polyline, mapped, false);
}

// Pen, brush and mode of a filled primitive; the logical-to-device
// transform it is drawn with.
QTransform TPainterCanvas::BeginFilled()
{
    const QTransform t = DeviceTransform();
    UseBaseTransform();
    ApplyPen(t);
    ApplyBrush();
    ApplyMode(true);
    return t;
}

void TPainterCanvas::Polygon(const std::vector<TPoint>& pts)
{
    if (pts.size() < 2 || DrawsNothing(true))
        return;
    const QTransform& t = DeviceTransform();
    const auto& mapped = MapPoints(pts, t);
    if (TryStamp(TStampShape::Polygon, mapped, t, true))
        return;
    BeginFilled();
    const Qt::FillRule rule = State.FillMode == TFillMode::Winding ? Qt::WindingFill : Qt::OddEvenFill;
    if (PatternAsImage()) {
        QPainterPath path;
        path.addPolygon(QPolygonF(QList<QPointF>(mapped.begin(), mapped.end())));
        path.closeSubpath();
        path.setFillRule(rule);
        FillPatternAsImage(path);
    }
    if (UseDiscJoins()) {
        const QPen pen = Painter.pen();
        Painter.setPen(Qt::NoPen);
        Painter.drawPolygon(mapped.data(), int(mapped.size()), rule);
        Painter.setPen(pen);
        DrawWideOutline(mapped, true);
        return;
    }
    TStampCache::DrawWithQt(Painter, TStampShape::Polygon, mapped, rule == Qt::WindingFill);
}

// A small box's two corners in device pixels, or none where the mapping turns.
std::optional<QRectF> TPainterCanvas::DeviceBox(int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    const QTransform& t = DeviceTransform();
    if (t.type() > QTransform::TxScale)
        return std::nullopt;
    return QRectF(RoundDevice(t.map(QPointF(x1, y1))), RoundDevice(t.map(QPointF(x2, y2)))).normalized();
}

void TPainterCanvas::Ellipse(int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    if (DrawsNothing(true))
        return;
    if (const std::optional<QRectF> box = DeviceBox(x1, y1, x2, y2)) {
        const std::array<QPointF, 2> corners{box->topLeft(), box->bottomRight()};
        if (TryStamp(TStampShape::Ellipse, corners, DeviceTransform(), true))
            return;
    }
    const QTransform t = BeginFilled();
    if (PatternAsImage()) {
        QPainterPath path;
        path.addEllipse(QRectF(QPointF(x1, y1), QPointF(x2, y2)).normalized());
        FillPatternAsImage(t.map(path));
    }
    if (t.type() <= QTransform::TxScale) {
        const QRectF box =
            QRectF(RoundDevice(t.map(QPointF(x1, y1))), RoundDevice(t.map(QPointF(x2, y2)))).normalized();
        const std::optional<THugeEllipse> huge = HugeEllipse(Painter, box, PenDeviceWidth);
        if (huge && huge->Reach == TEllipseReach::Outside)
            return;
        if (huge && huge->Reach == TEllipseReach::Around) {
            // Only the fill shows, all over the device.
            if (Painter.brush().style() != Qt::NoBrush) {
                const QPen pen = Painter.pen();
                Painter.setPen(Qt::NoPen);
                Painter.drawRect(huge->Device.adjusted(-1, -1, 1, 1));
                Painter.setPen(pen);
            }
            return;
        }
        // An ellipse that crosses the device is drawn as the part of it
        // within reach of the device: Qt would flatten all of it first.
        const auto addEllipse = [&huge](QPainterPath& path, const QRectF& r) {
            if (huge) {
                path.addPolygon(EllipseWithin(r, huge->Device, huge->Margin));
                path.closeSubpath();
            } else {
                path.addEllipse(r);
            }
        };
        const auto drawEllipse = [&](const QRectF& r) {
            if (huge)
                Painter.drawPolygon(EllipseWithin(r, huge->Device, huge->Margin));
            else
                Painter.drawEllipse(r);
        };
        if (UseDiscJoins()) {
            // The fill, then the outline as a ring: a filled path is far
            // cheaper than stroking an ellipse with a wide pen.
            const QPen pen = Painter.pen();
            const QBrush brush = Painter.brush();
            Painter.setPen(Qt::NoPen);
            if (brush.style() != Qt::NoBrush)
                drawEllipse(box);
            const double half = PenDeviceWidth / 2;
            QPainterPath ring;
            ring.setFillRule(Qt::OddEvenFill);
            addEllipse(ring, box.adjusted(-half, -half, half, half));
            if (box.width() > PenDeviceWidth && box.height() > PenDeviceWidth)
                addEllipse(ring, box.adjusted(half, half, -half, -half));
            Painter.setBrush(pen.color());
            Painter.drawPath(ring);
            Painter.setPen(pen);
            Painter.setBrush(brush);
            return;
        }
        if (huge)
            drawEllipse(box);
        else
            TStampCache::DrawWithQt(Painter, TStampShape::Ellipse, std::array{box.topLeft(), box.bottomRight()}, false);
    } else {
        QPainterPath path;
        path.addEllipse(QRectF(QPointF(x1, y1), QPointF(x2, y2)).normalized());
        Painter.drawPath(t.map(path));
    }
}

void TPainterCanvas::Rectangle(int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    if (DrawsNothing(true))
        return;
    if (const std::optional<QRectF> box = DeviceBox(x1, y1, x2, y2)) {
        const std::array<QPointF, 2> corners{box->topLeft(), box->bottomRight()};
        if (TryStamp(TStampShape::Rectangle, corners, DeviceTransform(), true))
            return;
    }
    const QTransform t = BeginFilled();
    if (PatternAsImage()) {
        QPainterPath path;
        path.addRect(QRectF(QPointF(x1, y1), QPointF(x2, y2)).normalized());
        FillPatternAsImage(t.map(path));
    }
    if (t.type() <= QTransform::TxScale) {
        const QRectF box =
            QRectF(RoundDevice(t.map(QPointF(x1, y1))), RoundDevice(t.map(QPointF(x2, y2)))).normalized();
        if (UseDiscJoins()) {
            const QPen pen = Painter.pen();
            Painter.setPen(Qt::NoPen);
            Painter.drawRect(box);
            Painter.setPen(pen);
            DrawWideOutline({box.topLeft(), box.topRight(), box.bottomRight(), box.bottomLeft()}, true);
            return;
        }
        TStampCache::DrawWithQt(Painter, TStampShape::Rectangle, std::array{box.topLeft(), box.bottomRight()}, false);
    } else {
        const std::vector<TPoint> corners{{x1, y1}, {x2, y1}, {x2, y2}, {x1, y2}};
        const auto& mapped = MapPoints(corners, t);
        Painter.drawPolygon(mapped.data(), int(mapped.size()));
    }
}

void TPainterCanvas::SetPixel(int32_t x, int32_t y, TColor color)
{
    // SetPixel ignores the pen mode.
    const QPointF p = RoundDevice(LogicalToDevice().map(QPointF(x, y)));
    UseBaseTransform();
    ApplyMode(false);
    Painter.fillRect(QRectF(p.x(), p.y(), 1, 1), ToQColor(color));
}

void TPainterCanvas::TextOut(int32_t x, int32_t y, const QString& text)
{
    if (text.isEmpty())
        return;
    const QTransform t = LogicalToDevice();
    const QFont font = MakeDeviceFont(State.Font, Res, t);
    const QPointF topLeft = RoundDevice(t.map(QPointF(x, y)));
    UseBaseTransform();
    ApplyMode(false);
    Painter.setFont(font);
    Painter.setPen(ToQColor(State.Font.Color));
    const QFontMetricsF metrics(font);
    Painter.drawText(QPointF(topLeft.x(), topLeft.y() + metrics.ascent()), text);
}

TSize TPainterCanvas::TextExtent(const QString& text)
{
    return MeasureText(*this, text);
}

void TPainterCanvas::DrawImage(const TRect& dest, const QImage& image)
{
    if (image.isNull())
        return;
    const QTransform t = LogicalToDevice();
    const QPointF a = RoundDevice(t.map(QPointF(dest.Left, dest.Top)));
    const QPointF b = RoundDevice(t.map(QPointF(dest.Right, dest.Bottom)));
    if (a.x() == b.x() || a.y() == b.y())
        return;
    // A destination that runs right to left or bottom to top mirrors the
    // image, as a stretched block copy does.
    const bool mirrorX = b.x() < a.x();
    const bool mirrorY = b.y() < a.y();
    const QImage shown = (mirrorX || mirrorY) ? image.mirrored(mirrorX, mirrorY) : image;
    UseBaseTransform();
    ApplyMode(false);
    Painter.drawImage(QRectF(a, b).normalized(), shown);
}
