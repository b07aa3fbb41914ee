#include "editor/editing/Thumbnail.h"

#include "render/geometry/Numbers.h"
#include "render/canvas/PainterCanvas.h"
#include "render/canvas/ScreenMetrics.h"
#include "render/symbols/Symbols.h"

#include <QPainter>

#include <algorithm>
#include <cstdlib>

namespace {

// Twice the largest distance of the strokes' stored boxes from the origin,
// along X or along Y: the frame that holds the whole drawing centred.
int32_t StrokeExtent(const TGisSymbol& symbol, bool alongX)
{
    int64_t reach = 0;
    for (const TGisStroke& s : symbol.Strokes) {
        if (s.Points.empty())
            continue;
        const int64_t a = std::llabs(alongX ? int64_t(s.MinX) : int64_t(s.MinY));
        const int64_t b = std::llabs(alongX ? int64_t(s.MaxX) : int64_t(s.MaxY));
        reach = std::max({reach, a, b});
    }
    return int32_t(std::min<int64_t>(2 * reach, INT32_MAX));
}

// The size in screen pixels: whole pixels as the screen shows them, and
// below one pixel the fraction, so that a drawing finer than a pixel is
// enlarged to the cell rather than measured as nothing.
double PixelSize(int32_t hmm, int32_t rounded, double pixelsPerHmm)
{
    return rounded > 0 ? double(rounded) : hmm * pixelsPerHmm;
}

}  // namespace

TThumbnailLayout ThumbnailLayout(const TGisSymbol& symbol, int cellWidth, int cellHeight)
{
    TThumbnailLayout layout;
    int32_t length = symbol.Length;
    int32_t height = symbol.Height;
    if (ScreenHmmToPixelsX(length) <= 0 || ScreenHmmToPixelsY(height) <= 0) {
        const int32_t alongX = StrokeExtent(symbol, true);
        const int32_t alongY = StrokeExtent(symbol, false);
        if (alongX > 0 || alongY > 0) {
            length = alongX;
            height = alongY;
        }
    }
    // A drawing with no extent across one axis (a straight line) is
    // measured as a square of its other side.
    if (length <= 0)
        length = height;
    if (height <= 0)
        height = length;
    if (length <= 0 || height <= 0)
        return layout;
    const TDeviceResolution screen = ScreenResolution();
    const double w = PixelSize(length, ScreenHmmToPixelsX(length), screen.PixelsPerHmmX);
    const double h = PixelSize(height, ScreenHmmToPixelsY(height), screen.PixelsPerHmmY);

    const double fx = cellWidth / w;
    const double fy = cellHeight / h;
    layout.Valid = true;
    layout.Scale = fy < fx ? fy : fx;
    layout.FrameWidth = RoundHalfEven(length * fx);
    layout.FrameHeight = RoundHalfEven(height * fy);
    layout.Centre = {RoundHalfEven(layout.FrameWidth / 2.0), -RoundHalfEven(layout.FrameHeight / 2.0)};
    return layout;
}

TMetafile RecordThumbnail(const TGisSymbols& library, int32_t index, int cellWidth, int cellHeight)
{
    if (index < 0 || std::size_t(index) >= library.Items.size())
        return TMetafile(0, 0, ScreenResolution());
    const TThumbnailLayout layout = ThumbnailLayout(library.Items[std::size_t(index)], cellWidth, cellHeight);
    TMetafile picture(layout.FrameWidth, layout.FrameHeight, ScreenResolution());
    if (!layout.Valid)
        return picture;
    TMetafileCanvas canvas(picture);
    canvas.SetMapMode(TMapMode::HiMetric);
    DrawPointSymbol(library, canvas, {layout.Centre}, index, 0, layout.Scale, layout.Scale, 0);
    return picture;
}

QImage RenderThumbnail(const TGisSymbols& library, int32_t index, int cellWidth, int cellHeight)
{
    QImage image(cellWidth, cellHeight, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    const TMetafile picture = RecordThumbnail(library, index, cellWidth, cellHeight);
    if (picture.RecordCount() == 0)
        return image;
    QPainter painter(&image);
    TPainterCanvas canvas(painter, ScreenResolution());
    picture.Play(canvas);
    return image;
}
