/*
 * Replays small repeated drawings by writing their stored pixels straight into the target image. A
 * draw first checks the painter and the position, then turns the points into a key relative to
 * their box, so the same shape elsewhere finds the same stamp. The first sight of a key only
 * records it; the second renders it on a scratch image, and later ones reuse those pixels. A
 * refusal returns false before the image is touched, leaving the drawing to the caller.
 */
#include "render/canvas/StampCache.h"

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

// Room around a stamp's box for the pen; a stamp whose pixels reach its
// edge is not trusted.
constexpr int kStampMargin = 4;
// The stamps kept; past this many, the table starts again.
constexpr std::size_t kStampsKept = 4096;

// Whether the device takes stamps at all: an image of 32-bit pixels.
QImage* StampImage(QPaintDevice* device)
{
    if (!device || device->devType() != QInternal::Image)
        return nullptr;
    auto* image = static_cast<QImage*>(device);
    const QImage::Format f = image->format();
    if (f != QImage::Format_RGB32 && f != QImage::Format_ARGB32 && f != QImage::Format_ARGB32_Premultiplied)
        return nullptr;
    return image->devicePixelRatio() == 1 ? image : nullptr;
}

}  // namespace

QImage* TStampCache::Target(QPainter& painter, const QTransform& base)
{
    QPaintDevice* device = painter.device();
    if (device != Device) {
        Device = device;
        Image = StampImage(device);
    }
    // A shared image would be copied by the write, away from the painter's
    // buffer.
    if (!Image || !Image->isDetached())
        return nullptr;
    // Tested at each draw, as painter state can change while the device stays the same; pixels
    // written directly would ignore a clip or opacity.
    if (painter.hasClipping() || painter.opacity() != 1 || painter.testRenderHint(QPainter::Antialiasing))
        return nullptr;
    // Only the identity and plain translations pass, and only by whole pixels, since a fractional
    // shift could round the shape differently.
    if (base.type() > QTransform::TxTranslate || base.dx() != std::floor(base.dx()) ||
        base.dy() != std::floor(base.dy()))
        return nullptr;
    return Image;
}

std::size_t TStampCache::TKeyHash::operator()(const TKey& k) const
{
    std::size_t h = std::size_t(k.Shape) * 31 + k.Count;
    // Only the coordinates in use are mixed in; the rest of the array stays zero, so equal keys
    // still hash alike.
    for (std::size_t i = 0; i < 2 * std::size_t(k.Count); ++i)
        h = h * 1000003 + std::size_t(uint16_t(k.Points[i]));
    h = h * 1000003 + k.Look.Pen;
    h = h * 1000003 + k.Look.Brush;
    return h * 31 + k.Look.PenWidth * 2 + k.Look.WindingFill;
}

void TStampCache::DrawWithQt(QPainter& painter, TStampShape shape, std::span<const QPointF> points, bool windingFill)
{
    switch (shape) {
    case TStampShape::Polyline: painter.drawPolyline(points.data(), int(points.size())); break;
    case TStampShape::Polygon:
        painter.drawPolygon(points.data(), int(points.size()), windingFill ? Qt::WindingFill : Qt::OddEvenFill);
        break;
    case TStampShape::Ellipse: painter.drawEllipse(QRectF(points[0], points[1])); break;
    case TStampShape::Rectangle: painter.drawRect(QRectF(points[0], points[1])); break;
    }
}

TStampCache::TStamp TStampCache::Make(const TKey& key)
{
    TStamp stamp;
    stamp.Made = true;
    int w = 0;
    int h = 0;
    std::vector<QPointF> points(key.Count);
    for (std::size_t i = 0; i < key.Count; ++i) {
        // The margin leaves room for the pen to the left of and above the box.
        points[i] = QPointF(key.Points[2 * i] + kStampMargin, key.Points[2 * i + 1] + kStampMargin);
        w = std::max(w, int(key.Points[2 * i]));
        h = std::max(h, int(key.Points[2 * i + 1]));
    }
    // Both end points count: a box 10 across gets 19 columns, for offsets -4 to 14.
    QImage image(w + 2 * kStampMargin + 1, h + 2 * kStampMargin + 1, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        // The painter lives in its own block so that it has finished before the pixels are read.
        QPainter painter(&image);
        const TStampLook& look = key.Look;
        if (qAlpha(look.Pen) != 0)
            painter.setPen(QPen(QColor::fromRgba(look.Pen), look.PenWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        else
            painter.setPen(Qt::NoPen);
        painter.setBrush(qAlpha(look.Brush) != 0 ? QBrush(QColor::fromRgba(look.Brush)) : QBrush(Qt::NoBrush));
        DrawWithQt(painter, key.Shape, points, look.WindingFill);
    }
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const int alpha = qAlpha(line[x]);
            if (alpha == 0)
                continue;
            const bool edge = x == 0 || y == 0 || x == image.width() - 1 || y == image.height() - 1;
            // Made is already set and Usable is not, so this key is refused from now on without
            // being rendered again; the pixels gathered so far are not used.
            if (alpha != 255 || edge)
                return stamp;  // blended or cut off: left to Qt
            // At alpha 255 premultiplied and plain colours are the same value, so it suits all
            // three accepted formats.
            stamp.Pixels.push_back({int16_t(x - kStampMargin), int16_t(y - kStampMargin), line[x]});
        }
    }
    stamp.Usable = true;
    return stamp;
}

TStampCache::TStamp* TStampCache::Find(const TKey& key)
{
    for (const TRecent& r : Recent)
        if (r.Stamp && r.Key == key)
            return r.Stamp;
    // A primitive seen once is drawn by Qt: most pictures repeat nothing,
    // and a stamp costs more than one drawing.
    auto found = Stamps.find(key);
    if (found == Stamps.end()) {
        if (Stamps.size() >= kStampsKept) {
            // Clearing destroys the stamps that the recent entries point to, so both must be
            // emptied together.
            Stamps.clear();
            Recent = {};
        }
        // The empty entry is what marks the key as seen once.
        Stamps.emplace(key, TStamp{});
        return nullptr;
    }
    TStamp& stamp = found->second;
    if (!stamp.Made)
        stamp = Make(key);
    Recent[NextRecent] = {key, &stamp};
    NextRecent = (NextRecent + 1) % Recent.size();
    return &stamp;
}

bool TStampCache::Draw(QPainter& painter, const QTransform& base, TStampShape shape, std::span<const QPointF> points,
                       const TStampLook& look)
{
    // The key's array holds 8 points, and an empty span has no first point to start the box from.
    if (points.empty() || points.size() > kStampMaxPoints)
        return false;
    QImage* image = Target(painter, base);
    if (!image)
        return false;
    double left = points[0].x(), top = points[0].y(), right = left, bottom = top;
    for (const QPointF& p : points) {
        left = std::min(left, p.x());
        right = std::max(right, p.x());
        top = std::min(top, p.y());
        bottom = std::max(bottom, p.y());
    }
    // This also keeps the offsets within 0 to 48, so they fit the key's 16-bit fields.
    if (right - left > kStampMaxSize || bottom - top > kStampMaxSize)
        return false;
    const double x0 = left + base.dx();
    const double y0 = top + base.dy();
    // Qt clips a line at the image's edge before drawing it, which can move
    // its pixels: a primitive that reaches the edge is left to Qt.
    if (x0 != std::floor(x0) || y0 != std::floor(y0) || x0 < kStampMargin || y0 < kStampMargin ||
        x0 + (right - left) + kStampMargin >= image->width() || y0 + (bottom - top) + kStampMargin >= image->height())
        return false;

    TKey key;
    key.Shape = shape;
    key.Count = uint8_t(points.size());
    for (std::size_t i = 0; i < points.size(); ++i) {
        const double dx = points[i].x() - left;
        const double dy = points[i].y() - top;
        // With the corner on a whole pixel, whole offsets put every point on one.
        if (dx != std::floor(dx) || dy != std::floor(dy))
            return false;
        key.Points[2 * i] = int16_t(dx);
        key.Points[2 * i + 1] = int16_t(dy);
    }
    key.Look = look;

    TStamp* found = Find(key);
    if (!found || !found->Usable)
        return false;
    const TStamp& stamp = *found;

    // With left 100 and a base shift of 20 the origin is 120, so a pixel at offset -1 lands in
    // column 119.
    const int ox = int(x0);
    const int oy = int(y0);
    // Target has checked that the image is not shared, so this call does not detach it from the
    // painter's buffer.
    uchar* bits = image->bits();
    const qsizetype stride = image->bytesPerLine();
    // No bounds test is needed: stamp pixels reach at most 3 beyond the box, and the box was
    // checked to lie at least 4 inside the image.
    for (const TPixel& px : stamp.Pixels)
        reinterpret_cast<QRgb*>(bits + (oy + px.Y) * stride)[ox + px.X] = px.Color;
    return true;
}
