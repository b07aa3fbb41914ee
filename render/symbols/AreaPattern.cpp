// The area renderer that fills an outline with a pattern brush: the symbol
// is drawn once into a tile, and the brush repeats the tile, combined with
// what lies beneath by AND so that the tile's white parts leave it visible.
#include "render/symbols/Symbols.h"

#include "render/symbols/AreaCommon.h"
#include "render/metafile/Metafile.h"
#include "render/geometry/Numbers.h"
#include "render/canvas/PainterCanvas.h"
#include "render/canvas/ScreenMetrics.h"
#include "render/symbols/StrokeDrawing.h"

#include <QImage>
#include <QPainter>

namespace {

// The symbol drawn once, centred in a tile of its scaled size (0.01 mm).
TMetafile RecordTile(const TGisSymbol& symbol, int32_t tileW, int32_t tileH, TColor color, double scaleX, double scaleY,
                     bool useColor)
{
    TMetafile tile(tileW, tileH, ScreenResolution());
    TMetafileCanvas recorder(tile);
    recorder.SetMapMode(TMapMode::HiMetric);
    const int32_t cx = RoundHalfEven(tileW / 2.0);
    const int32_t cy = -RoundHalfEven(tileH / 2.0);

    TStrokeDrawing how;
    how.SolidPen = true;
    how.PenScale = scaleX;
    if (useColor)
        how.PenColor = color;
    const auto place = [&](TPoint p) {
        return TPoint{RoundHalfEven(p.X * scaleX + cx), RoundHalfEven(p.Y * scaleY + cy)};
    };
    for (const TGisStroke& stroke : symbol.Strokes)
        DrawStroke(recorder, stroke, how, place);
    return tile;
}

// The largest tile raster made: 4096 x 4096 pixels, over a metre square on
// a screen. A map scale typed as the preview's scale (1000 for 1:1000) asked
// for tiles of gigabytes, which froze the editor for half a minute and wrote
// them whole into the picture file; a tile that large shows only blank paper
// around its centred symbol anyway.
constexpr int64_t kMaxTilePixels = int64_t(4096) * 4096;

// The tile in screen pixels on white, as the pattern brush repeats it.
QImage RasteriseTile(const TMetafile& tile)
{
    const int32_t w = ScreenHmmToPixelsX(tile.WidthHmm());
    const int32_t h = ScreenHmmToPixelsY(tile.HeightHmm());
    if (w <= 0 || h <= 0 || int64_t(w) * h > kMaxTilePixels)
        return {};
    QImage raster(w, h, QImage::Format_RGB32);
    // A tile too large to allocate gives no pattern rather than a crash.
    if (raster.isNull())
        return {};
    raster.fill(Qt::white);
    QPainter painter(&raster);
    TPainterCanvas canvas(painter, ScreenResolution());
    tile.Play(canvas);
    return raster;
}

}  // namespace

void DrawAreaPattern(const TGisSymbols& library, TCanvas& canvas, std::vector<TPoint>& areaPoints, int32_t symbolIndex,
                     TColor color, double /*areaWidth*/, double /*areaHeight*/, double scaleX, double scaleY,
                     double angleDeg, double /*areaWidthFactor*/, double /*areaHeightFactor*/, bool outline,
                     bool useColor)
{
    DrawAreaPattern(library, canvas, areaPoints, {symbolIndex, color, scaleX, scaleY, angleDeg, outline, useColor});
}

void DrawAreaPattern(const TGisSymbols& library, TCanvas& canvas, std::vector<TPoint>& areaPoints,
                     const TAreaFill& fill)
{
    const int32_t symbolIndex = fill.SymbolIndex;
    const TColor color = fill.Color;
    const double scaleX = fill.ScaleX, scaleY = fill.ScaleY, angleDeg = fill.AngleDeg;
    const bool outline = fill.Outline, useColor = fill.UseColor;
    if (symbolIndex < 0 || symbolIndex >= int64_t(library.Items.size()))
        return;
    TCanvasStateGuard guard(canvas);

    DrawHatchOrOutline(canvas, areaPoints, symbolIndex, color, outline);
    if (!HasAreaTile(library, symbolIndex, areaPoints))
        return;
    const TGisSymbol& symbol = library.Items[std::size_t(symbolIndex)];

    const int32_t tileW = RoundHalfEven(symbol.Length * scaleX);
    const int32_t tileH = RoundHalfEven(symbol.Height * scaleY);
    if (tileW <= 0 || tileH <= 0)
        return;
    const TMetafile tile = RecordTile(symbol, tileW, tileH, color, scaleX, scaleY, useColor);

    RotateOutline(areaPoints, angleDeg);
    if (angleDeg != 0)
        canvas.SetWorldTransform(QTransform());

    const QImage raster = RasteriseTile(tile);
    if (raster.isNull())
        return;
    // The pattern stays the canvas's brush for the fill: nothing between
    // here and the polygon selects another.
    canvas.SetBrushPattern(raster);
    canvas.SetPenStyle(TPenStyle::Clear);
    canvas.SetPenMode(TPenMode::Mask);
    canvas.Polygon(areaPoints);
}
