// The area renderer that fills an outline with copies of a symbol on a grid.
// Copies are not cut at the edge: each stroke is kept or left out whole,
// according to a raster mask of the outline.
#include "render/symbols/Symbols.h"

#include "render/symbols/AreaCommon.h"
#include "render/metafile/Metafile.h"
#include "render/geometry/Numbers.h"
#include "render/canvas/ScreenMetrics.h"
#include "render/symbols/StrokeDrawing.h"
#include "platform/TaskControl.h"

#include <QImage>
#include <QPainter>
#include <QPolygon>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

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
            polygon << QPoint(RoundHalfEven((double(p.X) - box.MinX) * Kx),
                              RoundHalfEven((double(p.Y) - box.MaxY) * Ky));
        QPainter painter(&Image);
        // The platform's pixel (x, y) is the point (x, y); Qt's is the square
        // from (x, y) to (x + 1, y + 1). Half a pixel puts the edges of the
        // outline on the same pixels.
        painter.translate(0.5, 0.5);
        painter.setPen(QPen(Qt::black, 1));
        painter.setBrush(Qt::black);
        painter.drawPolygon(polygon, Qt::OddEvenFill);
        painter.end();
        CountInside();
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

    // Whether any pixel of the rectangle from (x0, y0) to (x1, y1), corners
    // included and clipped to the raster, is inside.
    bool AnyInside(int32_t x0, int32_t y0, int32_t x1, int32_t y1) const
    {
        x0 = std::max(x0, 0);
        y0 = std::max(y0, 0);
        x1 = std::min(x1, int32_t(Image.width()) - 1);
        y1 = std::min(y1, int32_t(Image.height()) - 1);
        if (x0 > x1 || y0 > y1)
            return false;
        const auto at = [this](int32_t x, int32_t y) { return Counts[std::size_t(y) * Stride + std::size_t(x)]; };
        return at(x1 + 1, y1 + 1) - at(x0, y1 + 1) - at(x1 + 1, y0) + at(x0, y0) > 0;
    }

private:
    // Counts[y][x]: inside pixels above and left of (x, y), one row and one
    // column of zeros first, so that any rectangle is counted in four reads.
    void CountInside()
    {
        Stride = std::size_t(Image.width()) + 1;
        Counts.assign(Stride * (std::size_t(Image.height()) + 1), 0);
        for (int32_t y = 0; y < Image.height(); ++y) {
            const uchar* line = Image.constScanLine(y);
            uint32_t row = 0;
            for (int32_t x = 0; x < Image.width(); ++x) {
                row += line[x] == 0 ? 1 : 0;
                Counts[(std::size_t(y) + 1) * Stride + std::size_t(x) + 1] =
                    Counts[std::size_t(y) * Stride + std::size_t(x) + 1] + row;
            }
        }
    }

    QImage Image;
    std::vector<uint32_t> Counts;
    std::size_t Stride = 0;
};

// A stroke as the copies use it: the corners of its stored box in the order
// they are tested, and its points with a rectangle already expanded.
struct TTileStroke {
    const TGisStroke* Stroke;
    double Corners[4][2];
    std::vector<TPoint> Points;
};

// The corners of the stored boxes of all strokes: no stroke of a copy can
// be kept unless some mask pixel inside lies in the box they span.
struct TCornerSpan {
    double MinX, MaxX, MinY, MaxY;
};

std::vector<TTileStroke> TileStrokes(const TGisSymbol& symbol, TCornerSpan& span)
{
    std::vector<TTileStroke> out;
    out.reserve(symbol.Strokes.size());
    constexpr double inf = std::numeric_limits<double>::infinity();
    span = {inf, -inf, inf, -inf};
    for (const TGisStroke& stroke : symbol.Strokes) {
        TTileStroke t{&stroke,
                      {{double(stroke.MinX), double(stroke.MinY)},
                       {double(stroke.MinX), double(stroke.MaxY) - 1},
                       {double(stroke.MaxX) - 1, double(stroke.MinY)},
                       {double(stroke.MaxX) - 1, double(stroke.MaxY) - 1}},
                      ExpandRectangle(stroke.Kind, stroke.Points)};
        for (const auto& c : t.Corners) {
            span.MinX = std::min(span.MinX, c[0]);
            span.MaxX = std::max(span.MaxX, c[0]);
            span.MinY = std::min(span.MinY, c[1]);
            span.MaxY = std::max(span.MaxY, c[1]);
        }
        out.push_back(std::move(t));
    }
    return out;
}

// The mask pixel a corner falls on, for the copy whose tile is offset by
// (offsetX, offsetY).
int32_t MaskX(const TAreaMask& mask, double offsetX, double px, double scaleX)
{
    return RoundHalfEven((offsetX + px) * scaleX * mask.Kx);
}

int32_t MaskY(const TAreaMask& mask, double offsetY, double py, double scaleY)
{
    return RoundHalfEven((py - offsetY) * scaleY * mask.Ky);
}

// All four corners of the stroke's stored box must fall inside the outline.
bool StrokeInside(const TAreaMask& mask, const TTileStroke& stroke, double offsetX, double offsetY, double scaleX,
                  double scaleY)
{
    for (const auto& c : stroke.Corners)
        if (!mask.Inside(MaskX(mask, offsetX, c[0], scaleX), MaskY(mask, offsetY, c[1], scaleY)))
            return false;
    return true;
}

// Whether some corner of some stroke of the copy can fall inside. The pixel
// of a corner only grows or only shrinks with the corner (each step of its
// sum is), so the corners lie between the pixels of the span's ends.
bool CopyMayShow(const TAreaMask& mask, const TCornerSpan& span, double offsetX, double offsetY, double scaleX,
                 double scaleY)
{
    const int32_t xa = MaskX(mask, offsetX, span.MinX, scaleX);
    const int32_t xb = MaskX(mask, offsetX, span.MaxX, scaleX);
    const int32_t ya = MaskY(mask, offsetY, span.MinY, scaleY);
    const int32_t yb = MaskY(mask, offsetY, span.MaxY, scaleY);
    return mask.AnyInside(std::min(xa, xb), std::min(ya, yb), std::max(xa, xb), std::max(ya, yb));
}

// The same for a whole column of copies, at any height.
bool ColumnMayShow(const TAreaMask& mask, const TCornerSpan& span, double offsetX, double scaleX)
{
    const int32_t xa = MaskX(mask, offsetX, span.MinX, scaleX);
    const int32_t xb = MaskX(mask, offsetX, span.MaxX, scaleX);
    return mask.AnyInside(std::min(xa, xb), 0, std::max(xa, xb), std::numeric_limits<int32_t>::max());
}

}  // namespace

void DrawAreaSymbol(const TGisSymbols& library, TCanvas& canvas, std::vector<TPoint>& areaPoints, int32_t symbolIndex,
                    TColor color, double /*areaWidth*/, double /*areaHeight*/, double scaleX, double scaleY,
                    double angleDeg, double /*areaWidthFactor*/, double /*areaHeightFactor*/, bool outline,
                    bool useColor, int32_t maskWidth, int32_t maskHeight)
{
    DrawAreaSymbol(library, canvas, areaPoints,
                   {symbolIndex, color, scaleX, scaleY, angleDeg, outline, useColor, maskWidth, maskHeight});
}

void DrawAreaSymbol(const TGisSymbols& library, TCanvas& canvas, std::vector<TPoint>& areaPoints, const TAreaFill& fill)
{
    const int32_t symbolIndex = fill.SymbolIndex;
    const TColor color = fill.Color;
    const double scaleX = fill.ScaleX, scaleY = fill.ScaleY, angleDeg = fill.AngleDeg;
    const bool outline = fill.Outline, useColor = fill.UseColor;
    const int32_t maskWidth = fill.MaskWidth, maskHeight = fill.MaskHeight;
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

    TCornerSpan span;
    const std::vector<TTileStroke> strokes = TileStrokes(symbol, span);
    if (strokes.empty())
        return;
    std::size_t tilePoints = 0;
    for (const TTileStroke& t : strokes)
        tilePoints += t.Points.size();
    const double places = double(lastColumn + 1) * double(lastRow + 1);
    canvas.ExpectPrimitives(std::size_t(std::min(places * double(strokes.size()), 1e12)),
                            std::size_t(std::min(places * double(tilePoints), 1e12)));
    std::vector<TPoint> placed;
    // Most grid places of a small tile lie outside the outline or hold no
    // stroke that fits: they are passed over before any corner is tested.
    for (int64_t c = 0; c <= lastColumn; ++c) {
        const double offsetX = double(tileW) * double(c);
        if (!ColumnMayShow(mask, span, offsetX, scaleX))
            continue;
        const int32_t nodeX = RoundHalfEven(box.MinX + scaleX * tileW * double(c));
        for (int64_t r = 0; r <= lastRow; ++r) {
            CheckCancel();
            const double offsetY = double(tileH) * double(r);
            if (!CopyMayShow(mask, span, offsetX, offsetY, scaleX, scaleY))
                continue;
            const int32_t nodeY = RoundHalfEven(box.MaxY - scaleY * tileH * double(r));
            for (const TTileStroke& t : strokes) {
                if (!StrokeInside(mask, t, offsetX, offsetY, scaleX, scaleY))
                    continue;
                SelectStrokePenBrush(canvas, *t.Stroke, how);
                placed.resize(t.Points.size());
                for (std::size_t i = 0; i < t.Points.size(); ++i)
                    placed[i] = {RoundHalfEven(scaleX * t.Points[i].X + nodeX),
                                 RoundHalfEven(scaleY * t.Points[i].Y + nodeY)};
                DrawStrokeShape(canvas, t.Stroke->Kind, placed);
            }
        }
    }
}
