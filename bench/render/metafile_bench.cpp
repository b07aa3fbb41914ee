// Metafile costs: thumbnails drawn through a recorded picture against the
// same primitives drawn straight with QPainter, and WMF save and load.
#include "render/metafile/Metafile.h"
#include "render/canvas/PainterCanvas.h"
#include "render/canvas/ScreenMetrics.h"
#include "render/symbols/Symbols.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>

#include <malloc.h>
#include <sys/resource.h>

namespace {

// Times two ways of filling a sheet with small symbol pictures, then the writing and reading of a
// recorded picture as WMF. The first two benchmarks share the symbol library, the cell layout and
// the scaling, so what differs is recording and playing a metafile per symbol against direct
// painter calls. The save and load benchmarks share one generated picture and go through files in
// the temp directory, which they remove at the end. The last one reads a file named by the
// environment and measures memory as well as time.
constexpr int SymbolCount = 10000;
constexpr int Cell = 50;

TGisStroke Stroke(uint8_t kind, uint8_t brushStyle, TColor pen, TColor brush, int32_t width, std::vector<TPoint> pts)
{
    TGisStroke s = MakeStroke(kind, std::move(pts));
    s.BrushStyle = brushStyle;
    s.PenColor = pen;
    s.BrushColor = brush;
    s.PenWidth = width;
    return s;
}

// 10 000 symbols of five strokes each: polygons, a polyline, an oval and a
// rectangle, a few hatched, of varying size.
const TGisSymbols& Library()
{
    // Built once, on the first call. The benchmarks make that call before their timed loop, so the
    // building is not measured.
    static const TGisSymbols library = [] {
        TGisSymbols lib;
        lib.Items.resize(SymbolCount);
        for (int i = 0; i < SymbolCount; ++i) {
            TGisSymbol& s = lib.Items[std::size_t(i)];
            // k runs from 200 to 560 and the height adds 0 to 160, which gives 35 different sizes.
            // Symbol 9 has k = 320, so it is 640 long and 480 high.
            const int32_t k = 200 + (i % 7) * 60;
            s.Length = 2 * k;
            s.Height = k + (i % 5) * 40;
            // The oval's brush code cycles through 2 to 7, the hatch entries of the table in the
            // direct benchmark; the other strokes stay at 0 or 1.
            s.Strokes = {
                Stroke(skPolygon, 0, 0x000000, 0x00FFFF, 10, {{-k, -k / 2}, {k, -k / 2}, {0, k / 2}}),
                Stroke(skPolyline, 1, 0x0000FF, 0xFFFFFF, 25,
                       {{-k, 0}, {-k / 2, k / 3}, {0, 0}, {k / 2, k / 3}, {k, 0}}),
                Stroke(skOval, uint8_t(2 + i % 6), 0x008000, 0xFF0000, 10, {{-k / 3, -k / 3}, {k / 3, k / 3}}),
                Stroke(skRectangle, 1, 0x800000, 0x00FF00, 15, {{-k / 5, -k / 2}, {k / 5, -k / 4}}),
                Stroke(skPolygon, 0, 0x000000, 0xFFFFFF, 10, {{k / 2, 0}, {k, k / 4}, {k / 2, k / 2}, {k / 3, k / 4}}),
            };
            s.StrokeCount = int32_t(s.Strokes.size());
        }
        lib.Count = SymbolCount;
        return lib;
    }();
    return library;
}

// The frame is fitted to the cell separately in x and y, while Scale is one factor for both, so
// the symbol keeps its proportions.
struct TThumb {
    int32_t FrameW, FrameH;
    double Scale;
};

// The cell's frame and scale, as the symbol list computes them.
TThumb ThumbOf(const TGisSymbol& s, const TDeviceResolution& res)
{
    const double w = std::nearbyint(s.Length * res.PixelsPerHmmX), h = std::nearbyint(s.Height * res.PixelsPerHmmY);
    // At 96 dpi (about 0.0378 pixels per unit) a 400 x 200 symbol measures 15 x 8 pixels, so fx =
    // 3.33 and fy = 6.25. The frame becomes 1333 x 1250 and the scale 3.33. Both sizes must round
    // to at least one pixel, because they are divisors here.
    const double fx = Cell / w, fy = Cell / h;
    return {int32_t(std::nearbyint(s.Length * fx)), int32_t(std::nearbyint(s.Height * fy)), std::min(fx, fy)};
}

// A sheet of 20 x 10 cells, reused round-robin.
QImage Sheet()
{
    QImage image(20 * Cell, 10 * Cell, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

QPoint CellOrigin(int i)
{
    // Cells repeat after 200 symbols: 225 lands in column 5, row 11 % 10 = 1, at (250, 50).
    return {(i % 20) * Cell, ((i / 20) % 10) * Cell};
}

void BM_ThumbnailsThroughMetafile(benchmark::State& state)
{
    const TGisSymbols& lib = Library();
    const TDeviceResolution res = ScreenResolution();
    QImage sheet = Sheet();
    for (auto _ : state) {
        QPainter painter(&sheet);
        // Item 0 is left out, hence SymbolCount - 1 in the item count below.
        for (int i = 1; i < SymbolCount; ++i) {
            const TThumb t = ThumbOf(lib.Items[std::size_t(i)], res);
            TMetafile picture(t.FrameW, t.FrameH, res);
            {
                TMetafileCanvas recorder(picture);
                recorder.SetMapMode(TMapMode::HiMetric);
                // Logical y points up, so the middle of the frame has a negative y: a 1333 x 1250
                // frame gives (666, -625), as nearbyint takes 666.5 to the even neighbour by
                // default.
                const TPoint centre{int32_t(std::nearbyint(t.FrameW / 2.0)), -int32_t(std::nearbyint(t.FrameH / 2.0))};
                DrawPointSymbol(lib, recorder, {centre}, i, 0, t.Scale, t.Scale, 0);
            }
            // Without the save and restore, each cell's translation would add to the one before.
            painter.save();
            painter.translate(CellOrigin(i));
            TPainterCanvas cell(painter, res);
            picture.Play(cell);
            painter.restore();
        }
    }
    state.SetItemsProcessed(state.iterations() * (SymbolCount - 1));
}

// The same strokes drawn straight with QPainter in 0.01 mm: the same pens
// (at least one pixel), brushes and hatches, no canvas, no recording.
void BM_ThumbnailsStraightQPainter(benchmark::State& state)
{
    const TGisSymbols& lib = Library();
    const TDeviceResolution res = ScreenResolution();
    QImage sheet = Sheet();
    static const Qt::BrushStyle hatches[] = {Qt::SolidPattern, Qt::SolidPattern,    Qt::HorPattern,
                                             Qt::VerPattern,   Qt::FDiagPattern,    Qt::BDiagPattern,
                                             Qt::CrossPattern, Qt::DiagCrossPattern};
    auto colour = [](TColor c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); };
    std::vector<QPointF> pts;
    for (auto _ : state) {
        QPainter painter(&sheet);
        painter.setBackgroundMode(Qt::TransparentMode);
        for (int i = 1; i < SymbolCount; ++i) {
            const TGisSymbol& s = lib.Items[std::size_t(i)];
            const TThumb t = ThumbOf(s, res);
            const double cx = std::nearbyint(t.FrameW / 2.0), cy = -std::nearbyint(t.FrameH / 2.0);
            const QPoint origin = CellOrigin(i);
            // Maps 0.01 mm to pixels and turns y upwards, with the cell's corner as origin.
            // setTransform replaces the previous matrix, so no save and restore is needed here.
            painter.setTransform(QTransform(res.PixelsPerHmmX, 0, 0, -res.PixelsPerHmmY, origin.x(), origin.y()));
            for (const TGisStroke& st : s.Strokes) {
                // At 96 dpi a pen of 10 at scale 3.33 is 1.26 pixels wide and keeps its width; at
                // scale 1.19 it is 0.45 pixels and becomes Qt's cosmetic pen of width 0.
                const double width = std::max(10, st.PenWidth) * t.Scale;
                if (width * res.PixelsPerHmmX < 1)
                    painter.setPen(QPen(colour(st.PenColor), 0));  // one-pixel pen
                else
                    painter.setPen(QPen(colour(st.PenColor), width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
                painter.setBrush(QBrush(colour(st.BrushColor), hatches[st.BrushStyle & 7]));
                // Clearing keeps the capacity, so the strokes share one buffer.
                pts.clear();
                for (const TPoint& p : st.Points)
                    pts.emplace_back(std::nearbyint(p.X * t.Scale + cx), std::nearbyint(p.Y * t.Scale + cy));
                if (st.Kind == skPolyline) {
                    painter.drawPolyline(pts.data(), int(pts.size()));
                } else if (st.Kind == skOval) {
                    // Ovals and rectangles read two opposite corners, so they need at least two
                    // points; normalized() accepts the corners in either order.
                    painter.drawEllipse(QRectF(pts[0], pts[1]).normalized());
                } else if (st.Kind == skRectangle) {
                    const QPointF a = pts[0], b = pts[1];
                    const QPointF outline[] = {a, {b.x(), a.y()}, b, {a.x(), b.y()}, a};
                    painter.drawPolygon(outline, 5);
                } else {
                    painter.drawPolygon(pts.data(), int(pts.size()));
                }
            }
        }
    }
    state.SetItemsProcessed(state.iterations() * (SymbolCount - 1));
}

// A picture of 10 000 primitives of all kinds and changing pens and brushes.
TMetafile BigPicture()
{
    TMetafile picture(25135, 19288);
    TMetafileCanvas c(picture);
    c.SetMapMode(TMapMode::HiMetric);
    for (int i = 0; i < 10000; ++i) {
        // x stays below 24000 and y above -18000. The largest shapes reach 900 further right or
        // 400 further down, so all of them fit the 25135 x 19288 frame.
        const int32_t x = (i * 37) % 24000, y = -((i * 53) % 18000);
        // The unsigned factor makes the product wrap instead of overflowing a signed int; the mask
        // keeps 24 colour bits.
        c.SetPenColor(TColor((i * 2654435761u) & 0xFFFFFF));
        c.SetPenWidth(10 + i % 40);
        c.SetBrushStyle(BrushStyleFromCode(i % 8));
        c.SetBrushColor(TColor((i * 40503u) & 0xFFFFFF));
        // Five kinds against eight brush codes: every pairing comes up once in 40 primitives.
        switch (i % 5) {
        case 0: c.Polygon({{x, y}, {x + 500, y}, {x + 250, y - 400}, {x + 100, y - 200}}); break;
        case 1: c.Polyline({{x, y}, {x + 300, y - 100}, {x + 600, y}, {x + 900, y - 100}}); break;
        case 2: c.Ellipse(x, y, x + 400, y - 300); break;
        case 3: c.Rectangle(x, y, x + 300, y - 300); break;
        default: c.SetPixel(x, y, 0x0000FF); break;
        }
    }
    return picture;
}

void BM_WmfSave(benchmark::State& state)
{
    const TMetafile picture = BigPicture();
    const QString path = QDir::temp().filePath(QStringLiteral("glyphsmith-bench.wmf"));
    for (auto _ : state)
        benchmark::DoNotOptimize(picture.SaveToWmf(path));
    state.SetItemsProcessed(state.iterations() * int64_t(picture.RecordCount()));
    QFile::remove(path);
}

void BM_WmfLoad(benchmark::State& state)
{
    const TMetafile picture = BigPicture();
    const QString path = QDir::temp().filePath(QStringLiteral("glyphsmith-bench-load.wmf"));
    picture.SaveToWmf(path);
    std::size_t records = 0;
    for (auto _ : state) {
        auto loaded = TMetafile::LoadFromWmf(path);
        // A failed load counts as 0 records, so the reported rate drops to zero.
        records = loaded ? loaded->RecordCount() : 0;
        benchmark::DoNotOptimize(records);
    }
    state.SetItemsProcessed(state.iterations() * int64_t(records));
    QFile::remove(path);
}

// A real file, as the print reads "line.wmf" when the window no longer
// holds its picture: GLYPHSMITH_BENCH_WMF names it. Run alone, once
// (--benchmark_filter=WmfLoadFile): the peak is the process's.
void BM_WmfLoadFile(benchmark::State& state)
{
    const char* path = std::getenv("GLYPHSMITH_BENCH_WMF");
    if (!path) {
        state.SkipWithError("GLYPHSMITH_BENCH_WMF is not set");
        return;
    }
    const double fileBytes = double(QFileInfo(QString::fromLocal8Bit(path)).size());
    // glibc counts large blocks obtained by mmap apart from the arenas, so both figures are added.
    const auto heap = [] { return double(mallinfo2().uordblks + mallinfo2().hblkhd); };
    const auto peakRss = [] {
        rusage u{};
        getrusage(RUSAGE_SELF, &u);
        // Linux reports ru_maxrss in kilobytes.
        return double(u.ru_maxrss) * 1024;
    };
    double pictureBytes = 0, peakGrowth = 0;
    for (auto _ : state) {
        const double heapBefore = heap(), peakBefore = peakRss();
        auto loaded = TMetafile::LoadFromWmf(QString::fromLocal8Bit(path));
        // Taken while the picture is still alive, so it shows what the picture holds; buffers
        // already freed by the loader show up only in the peak.
        pictureBytes = heap() - heapBefore;
        peakGrowth = peakRss() - peakBefore;
        benchmark::DoNotOptimize(loaded);
    }
    state.counters["file_MB"] = fileBytes / 1e6;
    state.counters["picture_per_file"] = pictureBytes / fileBytes;
    state.counters["peak_rss_growth_per_file"] = peakGrowth / fileBytes;
}

}  // namespace

BENCHMARK(BM_ThumbnailsThroughMetafile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ThumbnailsStraightQPainter)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WmfSave)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WmfLoad)->Unit(benchmark::kMillisecond);
// One iteration only: the peak never falls, so a second load would show little or no growth and
// overwrite the first figure.
BENCHMARK(BM_WmfLoadFile)->Unit(benchmark::kMillisecond)->Iterations(1);
