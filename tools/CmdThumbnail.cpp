// glbtool thumbnail: a picture of a library's first signs in a small grid, for
// file managers (registered by the .thumbnailer file). Only the symbols drawn
// are read, so a library of any size takes the same few milliseconds.
#include "Commands.h"
#include "OptionArgs.h"
#include "OutputFile.h"
#include "PainterCanvas.h"
#include "ScreenMetrics.h"
#include "Symbols.h"
#include "ToolFiles.h"

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cstdlib>

namespace {

const char kHelp[] = "usage: glbtool thumbnail FILE OUT.png [--size N]\n"
                     "\n"
                     "Draws the first signs of the library FILE in a grid on white, each scaled\n"
                     "so that its frame fills its cell, and writes an N x N pixel PNG\n"
                     "(default 128, from 16 to 2048) to OUT. Pictures of 96 pixels and more\n"
                     "show symbols 1 to 9 in three rows, smaller ones symbols 1 to 4 in two\n"
                     "(symbol 0 is \"no symbol\" and is never drawn). Only those symbols are\n"
                     "read, so the time does not grow with the library.\n"
                     "\n"
                     "A file that is not a library or is damaged in the part read is refused\n"
                     "with exit code 1 and no OUT is written; OUT is written whole or not at\n"
                     "all.\n";

constexpr int kMinSize = 16;
constexpr int kMaxSize = 2048;

// Twice the farthest reach of the strokes from the origin along one axis: the
// frame of a symbol that has no nominal size of its own.
int64_t StrokeReach(const TGisSymbol& symbol, bool alongX)
{
    int64_t reach = 0;
    for (const TGisStroke& s : symbol.Strokes) {
        for (const TPoint& p : s.Points)
            reach = std::max<int64_t>(reach, std::llabs(int64_t(alongX ? p.X : p.Y)));
    }
    return 2 * reach;
}

// Draws symbol `index` with its origin at the centre of the square cell at
// (left, top), `side` pixels wide, its frame filling the cell but a margin.
void DrawCell(const TGisSymbols& library, int32_t index, TCanvas& canvas, const TDeviceResolution& resolution, int left,
              int top, int side)
{
    const TGisSymbol& symbol = library.Items[std::size_t(index)];
    double width = symbol.Length;
    double height = symbol.Height;
    if (width <= 0 || height <= 0) {
        width = double(StrokeReach(symbol, true));
        height = double(StrokeReach(symbol, false));
    }
    if (width <= 0 || height <= 0)
        return;
    const double inner = side - 2.0 * std::max(1, side / 10);
    const double scale =
        std::min(inner / (width * resolution.PixelsPerHmmX), inner / (height * resolution.PixelsPerHmmY));
    // The 0.01-mm mapping has Y upwards from the picture's top-left corner.
    const TPoint centre{int32_t((left + side / 2.0) / resolution.PixelsPerHmmX),
                        -int32_t((top + side / 2.0) / resolution.PixelsPerHmmY)};
    DrawPointSymbol(library, canvas, {centre}, index, 0, scale, scale, 0);
}

QImage DrawThumbnail(const TGisSymbols& library, int size, int columns)
{
    QImage image(size, size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    const int side = size / columns;
    const int offset = (size - side * columns) / 2;
    const TDeviceResolution resolution = ScreenResolution();
    for (int cell = 0; cell < columns * columns; ++cell) {
        const int32_t index = cell + 1;
        if (std::size_t(index) >= library.Items.size())
            break;
        const int left = offset + (cell % columns) * side;
        const int top = offset + (cell / columns) * side;
        // A drawing that reaches beyond its frame stays in its own cell.
        painter.setClipRect(left, top, side, side);
        TPainterCanvas canvas(painter, resolution);
        canvas.SetMapMode(TMapMode::HiMetric);
        DrawCell(library, index, canvas, resolution, left, top, side);
    }
    painter.setClipping(false);
    painter.setPen(QColor(0xd0, 0xd0, 0xd0));
    for (int k = 1; k < columns; ++k) {
        painter.drawLine(offset + k * side, 0, offset + k * side, size - 1);
        painter.drawLine(0, offset + k * side, size - 1, offset + k * side);
    }
    painter.end();
    return image;
}

int RunThumbnail(const QStringList& args)
{
    const TOptionArgs options(args, {"size"}, {});
    if (options.Positional().size() != 2)
        return Fail("thumbnail: expects FILE and OUT.png (see glbtool thumbnail --help)");
    const QString file = options.Positional()[0];
    const QString out = options.Positional()[1];
    const int size = options.Int("size", 128);
    if (size < kMinSize || size > kMaxSize)
        return Fail(QString("thumbnail: --size must be from %1 to %2, not %3").arg(kMinSize).arg(kMaxSize).arg(size));
    const int columns = size >= 96 ? 3 : 2;

    TGisSymbols library;
    const TFileResult read = ReadLibraryHead(LocalName(file), library, columns * columns + 1);
    if (!read.Ok)
        return FileFailure("thumbnail", file, read);

    const QImage image = DrawThumbnail(library, size, columns);
    const TOutputResult written = WriteOutput(out, [&](QIODevice& file) { return image.save(&file, "PNG"); });
    if (!written.Ok)
        return Fail("thumbnail: " + OutputFailureText(out, written));
    return 0;
}

}  // namespace

TCommand ThumbnailCommand()
{
    return {"thumbnail", "draw a library's first signs into a PNG (for file managers)", kHelp, RunThumbnail};
}
