// The area renderer that fills an outline with copies of a symbol on a grid.
// Copies are not cut at the edge: each stroke is kept or left out whole,
// according to a raster mask of the outline.
#include "Symbols.h"

#include "AreaCommon.h"
#include "Metafile.h"
#include "Numbers.h"
#include "ScreenMetrics.h"
#include "StrokeDrawing.h"
#include "TaskControl.h"

#include <QImage>
#include <QPainter>
#include <QPolygon>

#include <cmath>

namespace {

// The outline drawn black into a raster of a fixed size, whatever the
// outline's own size, so the inside test costs the same for any area.
class TAreaMask {
public:
    TAreaMask(const std::vector<TPoint>& outline, const TAreaBox& box, int32_t width, int32_t height)
    {
        Kx = box.MaxX != box.MinX ? double(width) / (double(box.MaxX) - box.MinX) : 0.0;
        Ky = box.MinY != box.MaxY ? double(height) / (double(box.MinY) - box.MaxY) : 0.0;
        if (width <= 0 || height <= 0)
            return;
        Image = QImage(width, height, QImage::Format_Grayscale8);
        Image.fill(Qt::white);
        QPolygon polygon;
        polygon.reserve(qsizetype(outline.size()));
        for (const TPoint& p : outline)
            polygon << QPoint(RoundHalfEven((double(p.X) - box.MinX) * Kx), RoundHalfEven((double(p.Y) - box.MaxY) * Ky));
        QPainter painter(&Image);
        // The platform's pixel (x, y) is the point (x, y); Qt's is the square
        // from (x, y) to (x + 1, y + 1). Half a pixel puts the edges of the
        // outline on the same pixels.
        painter.translate(0.5, 0.5);
        painter.setPen(QPen(Qt::black, 1));
        painter.setBrush(Qt::black);
        painter.drawPolygon(polygon, Qt::OddEvenFill);
    }

    double Kx = 0;
    double Ky = 0;

    // Only exactly black counts; outside the raster is never inside.
    bool Inside(int32_t x, int32_t y) const
    {
        if (x < 0 || y < 0 || x >= Image.width() || y >= Image.height())
            return false;
        return Image.constScanLine(y)[x] == 0;
    }

private:
    QImage Image;
};

// All four corners of the stroke's stored box must fall inside the outline.
bool StrokeInside(const TAreaMask& mask, const TGisStroke& stroke, double offsetX, double offsetY,
                  double scaleX, double scaleY)
{
    const double corners[4][2] = {
        {double(stroke.MinX), double(stroke.MinY)},
        {double(stroke.MinX), double(stroke.MaxY) - 1},
        {double(stroke.MaxX) - 1, double(stroke.MinY)},
        {double(stroke.MaxX) - 1, double(stroke.MaxY) - 1},
    };
    for (const auto& c : corners) {
        const int32_t x = RoundHalfEven((offsetX + c[0]) * scaleX * mask.Kx);
        const int32_t y = RoundHalfEven((c[1] - offsetY) * scaleY * mask.Ky);
        if (!mask.Inside(x, y))
            return false;
    }
    return true;
}

} // namespace

void DrawAreaSymbol(const TGisSymbols& library, TCanvas& canvas, std::vector<TPoint>& areaPoints,
                    int32_t symbolIndex, TColor color, double /*areaWidth*/, double /*areaHeight*/,
                    double scaleX, double scaleY, double angleDeg,
                    double /*areaWidthFactor*/, double /*areaHeightFactor*/, bool outline, bool useColor,
                    int32_t maskWidth, int32_t maskHeight)
{
    if (symbolIndex < 0 || symbolIndex >= int64_t(library.Items.size()))
        return;
    TCanvasStateGuard guard(canvas);

    DrawHatchOrOutline(canvas, areaPoints, symbolIndex, color, outline);
    if (!HasAreaTile(library, symbolIndex, areaPoints))
        return;
    const TGisSymbol& symbol = library.Items[std::size_t(symbolIndex)];

    // The grid and the mask work in 0.01 mm, whatever the caller draws in.
    if (canvas.MapMode() == TMapMode::Text) {
        TMetafile scratch(0, 0, ScreenResolution());
        TMetafileCanvas screen(scratch);
        screen.SetMapMode(TMapMode::HiMetric);
        screen.DPtoLP(areaPoints);
    }
    const TAreaBox box = RotateOutline(areaPoints, angleDeg);
    if (angleDeg != 0)
        canvas.SetWorldTransform(QTransform());

    const TAreaMask mask(areaPoints, box, maskWidth, maskHeight);

    const int32_t tileW = symbol.Length;
    const int32_t tileH = symbol.Height;
    const int64_t lastColumn = int64_t((double(box.MaxX) - box.MinX) / tileW) + 1;
    const int64_t lastRow = int64_t((double(box.MaxY) - box.MinY) / tileH) + 1;
    canvas.SetMapMode(TMapMode::HiMetric);

    TStrokeDrawing how;
    how.SolidPen = true;
    how.PenScale = scaleX;
    if (useColor)
        how.PenColor = color;

    for (int64_t c = 0; c <= lastColumn; ++c) {
        const int32_t nodeX = RoundHalfEven(box.MinX + scaleX * tileW * double(c));
        for (int64_t r = 0; r <= lastRow; ++r) {
            CheckCancel();
            const int32_t nodeY = RoundHalfEven(box.MaxY - scaleY * tileH * double(r));
            const auto place = [&](TPoint p) {
                return TPoint{RoundHalfEven(scaleX * p.X + nodeX), RoundHalfEven(scaleY * p.Y + nodeY)};
            };
            for (const TGisStroke& stroke : symbol.Strokes) {
                if (StrokeInside(mask, stroke, double(tileW) * double(c), double(tileH) * double(r), scaleX, scaleY))
                    DrawStroke(canvas, stroke, how, place);
            }
        }
    }
}
