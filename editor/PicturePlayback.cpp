#include "PicturePlayback.h"

#include "PainterCanvas.h"
#include "ScreenMetrics.h"

#include <QPainter>
#include <QThread>

#include <algorithm>
#include <cmath>
#include <thread>
#include <vector>

namespace {

// Passes to the painter canvas only the primitives that can reach the band,
// so that each band strokes its own share of the picture and not all of it.
// The state the picture sets on this canvas is handed on with each primitive.
class TBandCanvas : public TCanvas {
public:
    TBandCanvas(TCanvas& inner, const QRectF& band) : TCanvas(inner.Resolution()), Inner(inner), Band(band) {}

    void Polyline(const std::vector<TPoint>& pts) override
    {
        if (Reaches(pts))
            Sync().Polyline(pts);
    }
    void Polygon(const std::vector<TPoint>& pts) override
    {
        if (Reaches(pts))
            Sync().Polygon(pts);
    }
    void Ellipse(int32_t x1, int32_t y1, int32_t x2, int32_t y2) override
    {
        if (Reaches({{x1, y1}, {x2, y2}}))
            Sync().Ellipse(x1, y1, x2, y2);
    }
    void Rectangle(int32_t x1, int32_t y1, int32_t x2, int32_t y2) override
    {
        if (Reaches({{x1, y1}, {x2, y2}}))
            Sync().Rectangle(x1, y1, x2, y2);
    }
    void SetPixel(int32_t x, int32_t y, TColor color) override
    {
        if (Reaches({{x, y}}))
            Sync().SetPixel(x, y, color);
    }
    void TextOut(int32_t x, int32_t y, const QString& text) override { Sync().TextOut(x, y, text); }
    TSize TextExtent(const QString& text) override { return Sync().TextExtent(text); }
    void DrawImage(const TRect& dest, const QImage& image) override { Sync().DrawImage(dest, image); }

private:
    TCanvas& Sync()
    {
        Inner.Restore(Save());
        return Inner;
    }

    // Whether the points' box, widened by the pen, touches the band.
    bool Reaches(const std::vector<TPoint>& pts) const
    {
        if (pts.empty())
            return false;
        int32_t minX = pts[0].X, maxX = pts[0].X, minY = pts[0].Y, maxY = pts[0].Y;
        for (const TPoint& p : pts) {
            minX = std::min(minX, p.X);
            maxX = std::max(maxX, p.X);
            minY = std::min(minY, p.Y);
            maxY = std::max(maxY, p.Y);
        }
        const QTransform t = LogicalToDevice();
        const QRectF box = t.mapRect(QRectF(QPointF(minX, minY), QPointF(maxX, maxY)).normalized());
        const double scale = std::max(std::hypot(t.m11(), t.m12()), std::hypot(t.m21(), t.m22()));
        const double margin = std::abs(double(State.Pen.Width)) * scale / 2 + 3;
        return box.adjusted(-margin, -margin, margin, margin).intersects(Band);
    }

    TCanvas& Inner;
    QRectF Band;
};

void PlayBand(const TMetafile& picture, QImage& target, int top, int bottom, bool cull)
{
    QImage band(target.scanLine(top), target.width(), bottom - top, target.bytesPerLine(), target.format());
    QPainter painter(&band);
    painter.translate(0, -top);
    TPainterCanvas canvas(painter, ScreenResolution());
    if (!cull) {
        picture.Play(canvas);
        return;
    }
    TBandCanvas culling(canvas, QRectF(0, top, target.width(), bottom - top));
    picture.Play(culling);
}

}  // namespace

void PlayPicture(const TMetafile& picture, QImage& target, int bands)
{
    if (target.isNull() || picture.RecordCount() == 0)
        return;
    if (bands <= 0)
        bands = std::clamp(QThread::idealThreadCount(), 1, 4);
    // Bands of whole 8-row periods, none of them tiny.
    const int rowsPerBand = ((target.height() + bands - 1) / bands + 7) / 8 * 8;
    if (bands == 1 || rowsPerBand < 64) {
        PlayBand(picture, target, 0, target.height(), false);
        return;
    }
    std::vector<std::thread> helpers;
    for (int top = rowsPerBand; top < target.height(); top += rowsPerBand) {
        const int bottom = std::min(top + rowsPerBand, target.height());
        helpers.emplace_back([&picture, &target, top, bottom] { PlayBand(picture, target, top, bottom, true); });
    }
    PlayBand(picture, target, 0, std::min(rowsPerBand, target.height()), true);
    for (std::thread& t : helpers)
        t.join();
}
