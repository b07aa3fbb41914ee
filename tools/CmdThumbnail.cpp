// glbtool thumbnail: a picture of a library's first signs in a small grid, for
// file managers (registered by the .thumbnailer file). Only the symbols drawn
// are read, so a library of any size takes the same few milliseconds; the
// work on those is bounded by the pixels drawn (points that cannot show at
// the picture's size are skipped, more than a few million are not read), and
// a run that still takes too long stops with no picture.
#include "tools/Commands.h"
#include "tools/OptionArgs.h"
#include "platform/OutputFile.h"
#include "render/canvas/PainterCanvas.h"
#include "render/canvas/ScreenMetrics.h"
#include "render/symbols/Symbols.h"
#include "tools/ToolFiles.h"

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>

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
                     "all. So is one whose signs drawn hold more points than a picture of\n"
                     "this size can show, or that takes longer than a few seconds.\n";

constexpr int kMinSize = 16;
constexpr int kMaxSize = 2048;

// The points read at most, about one per pixel (1 M to 4 M): a file manager
// asks for a thumbnail of every library it shows, and a sign with more
// cannot show them anyway.
int64_t PointBudget(int size)
{
    return std::clamp<int64_t>(int64_t(size) * size, int64_t(1) << 20, int64_t(1) << 22);
}

// The longest a run may take before it gives up with no picture.
constexpr std::chrono::seconds kTimeLimit{5};

// Ends the process with a message when the work outlives kTimeLimit; the
// picture is written only at the end, so none is left.
class TWatchdog {
public:
    explicit TWatchdog(const QString& file)
        : Message(QStringLiteral("glbtool: thumbnail: %1 takes longer than %2 s to draw; no picture written\n")
                      .arg(file)
                      .arg(kTimeLimit.count())
                      .toLocal8Bit()),
          Thread([this] {
              std::unique_lock lock(Mutex);
              if (!Done.wait_for(lock, kTimeLimit, [this] { return Finished; })) {
                  std::fputs(Message.constData(), stderr);
                  std::_Exit(1);
              }
          })
    {
    }
    ~TWatchdog()
    {
        {
            const std::lock_guard lock(Mutex);
            Finished = true;
        }
        Done.notify_one();
        Thread.join();
    }
    TWatchdog(const TWatchdog&) = delete;
    TWatchdog& operator=(const TWatchdog&) = delete;

private:
    QByteArray Message;
    std::mutex Mutex;
    std::condition_variable Done;
    bool Finished = false;
    std::thread Thread;
};

// Drops the points of each stroke that lie within `pixel` (in the symbol's
// units) of the last one kept, keeping every stroke's last point: at the
// thumbnail's size they fall on the same pixel. Small strokes stay whole, so
// that ordinary signs draw exactly as elsewhere.
void DropHiddenPoints(TGisSymbol& symbol, double pixel)
{
    constexpr std::size_t kWhole = 4096;
    for (TGisStroke& stroke : symbol.Strokes) {
        std::vector<TPoint>& points = stroke.Points;
        if (points.size() <= kWhole || pixel <= 0)
            continue;
        std::size_t kept = 1;
        for (std::size_t i = 1; i + 1 < points.size(); ++i) {
            const TPoint& last = points[kept - 1];
            if (std::abs(double(points[i].X) - last.X) >= pixel || std::abs(double(points[i].Y) - last.Y) >= pixel)
                points[kept++] = points[i];
        }
        points[kept++] = points.back();
        points.resize(kept);
    }
}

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
void DrawCell(TGisSymbols& library, int32_t index, TCanvas& canvas, const TDeviceResolution& resolution, int left,
              int top, int side)
{
    TGisSymbol& symbol = library.Items[std::size_t(index)];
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
    DropHiddenPoints(symbol, 1.0 / (scale * std::max(resolution.PixelsPerHmmX, resolution.PixelsPerHmmY)));
    // The 0.01-mm mapping has Y upwards from the picture's top-left corner.
    const TPoint centre{int32_t((left + side / 2.0) / resolution.PixelsPerHmmX),
                        -int32_t((top + side / 2.0) / resolution.PixelsPerHmmY)};
    DrawPointSymbol(library, canvas, {centre}, index, 0, scale, scale, 0);
}

QImage DrawThumbnail(TGisSymbols& library, int size, int columns)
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

// In English, like every message of glbtool (the library's own texts are the
// editor's).
int ReadFailure(const QString& file, const TFileResult& read, bool tooManyPoints, int64_t budget)
{
    const QString detail = QString::fromStdString(read.Detail);
    if (tooManyPoints)
        return Fail(QString("thumbnail: %1: the signs drawn hold more than %2 points, more than the picture can "
                            "show; no picture written")
                        .arg(file)
                        .arg(budget));
    switch (read.Error) {
    case TFileError::CannotOpen: return Fail(QString("thumbnail: cannot open %1: %2").arg(file, detail));
    case TFileError::NotAFile:
        return Fail(QString("thumbnail: %1 is not a regular file (a folder, pipe or device)").arg(file));
    default: return Fail(QString("thumbnail: %1 is not a symbol library or is damaged").arg(file));
    }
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

    const TWatchdog watchdog(file);
    TGisSymbols library;
    bool tooManyPoints = false;
    const TFileResult read =
        ReadLibraryHead(LocalName(file), library, columns * columns + 1, PointBudget(size), &tooManyPoints);
    if (!read.Ok)
        return ReadFailure(file, read, tooManyPoints, PointBudget(size));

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
