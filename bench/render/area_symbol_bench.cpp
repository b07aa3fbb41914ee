// The two area renderers: copies under the mask into a metafile against the
// kept strokes drawn straight with QPainter; the mask's cost against the
// outline's size; the pattern fill against the number of tile repetitions.
#include "render/metafile/Metafile.h"
#include "render/canvas/PainterCanvas.h"
#include "render/canvas/ScreenMetrics.h"
#include "render/symbols/SymbolPreview.h"
#include "render/symbols/Symbols.h"
#include "bench/render/line_area_bench_common.h"

#include <QImage>
#include <QPicture>

#include <benchmark/benchmark.h>

namespace {

constexpr int32_t Tile = 8;

TGisStroke Stroke(uint8_t kind, std::vector<TPoint> pts, int32_t width, TColor pen, TColor brush = 0xFFFFFF)
{
    TGisStroke s = MakeStroke(kind, std::move(pts));
    s.PenWidth = width;
    s.PenColor = pen;
    s.BrushColor = brush;
    return s;
}

// A five-stroke tree symbol, 500 x 500, whose size can be scaled.
TGisSymbols Library(int32_t size = 500)
{
    const int32_t k = size / 5;
    TGisSymbols lib;
    lib.Items.resize(Tile + 1);
    TGisSymbol& s = lib.Items[Tile];
    s.Length = s.Height = size;
    s.Strokes = {
        Stroke(skPolyline, {{0, -k}, {0, 0}}, 15, 0x287828),
        Stroke(skOval, {{-k / 2, 0}, {k / 2, k}}, 15, 0x287828),
        Stroke(skPolygon, {{-k, -k}, {-k / 2, -k / 2}, {-k / 4, -k}}, 10, 0x287828, 0x287828),
        Stroke(skRectangle, {{k / 2, -k}, {k, -k / 2}}, 10, 0x287828),
        Stroke(skPolyline, {{-k, k / 2}, {-k / 2, k}, {0, k / 2}}, 12, 0x287828),
    };
    s.StrokeCount = 5;
    lib.Count = Tile + 1;
    return lib;
}

// A pentagon-like outline whose box is side x side.
std::vector<TPoint> Outline(int32_t side)
{
    return {{0, 0}, {side, 0}, {side, -side * 3 / 5}, {side / 2, -side}, {0, -side * 3 / 5}};
}

// About 50 000 copies: the 500-wide tile over an outline of 1.2 m square,
// of which the pentagon covers 80 %.
constexpr int32_t BigSide = 125000;

void BM_AreaCopiesIntoMetafile(benchmark::State& state)
{
    const TGisSymbols lib = Library();
    std::size_t records = 0;
    for (auto _ : state) {
        TMetafile mf;
        TMetafileCanvas canvas(mf);
        canvas.SetMapMode(TMapMode::HiMetric);
        std::vector<TPoint> pts = Outline(BigSide);
        DrawAreaSymbol(lib, canvas, pts, Tile, 0, 0, 0, 1, 1, 0, 1, 1, false, false, 1280, 826);
        records = mf.RecordCount();
        benchmark::DoNotOptimize(records);
    }
    const double copies = (BigSide / 500.0 + 2) * (BigSide / 500.0 + 2);
    state.counters["grid_copies"] = copies;
    state.counters["strokes_kept"] = double(records);
    state.SetItemsProcessed(state.iterations() * int64_t(copies));
}

void BM_AreaKeptStrokesStraightQPainter(benchmark::State& state)
{
    const TGisSymbols lib = Library();
    TCaptureCanvas capture;
    capture.SetMapMode(TMapMode::HiMetric);
    std::vector<TPoint> pts = Outline(BigSide);
    DrawAreaSymbol(lib, capture, pts, Tile, 0, 0, 0, 1, 1, 0, 1, 1, false, false, 1280, 826);
    for (auto _ : state) {
        QPicture picture;
        QPainter painter(&picture);
        DrawStraight(painter, capture.Drawn);
        painter.end();
        benchmark::DoNotOptimize(picture.size());
    }
    const double copies = (BigSide / 500.0 + 2) * (BigSide / 500.0 + 2);
    state.counters["strokes_kept"] = double(capture.Drawn.size());
    state.SetItemsProcessed(state.iterations() * int64_t(copies));
}

// The same handful of copies over outlines from 1 cm to 100 m: the tile
// grows with the outline, so only the mask's work could change.
void BM_AreaMaskByOutlineSize(benchmark::State& state)
{
    const auto side = int32_t(state.range(0));
    const TGisSymbols lib = Library(side / 4);
    std::size_t records = 0;
    for (auto _ : state) {
        TMetafile mf;
        TMetafileCanvas canvas(mf);
        canvas.SetMapMode(TMapMode::HiMetric);
        std::vector<TPoint> pts = Outline(side);
        DrawAreaSymbol(lib, canvas, pts, Tile, 0, 0, 0, 1, 1, 0, 1, 1, false, false, 1280, 826);
        records = mf.RecordCount();
        benchmark::DoNotOptimize(records);
    }
    state.counters["strokes_kept"] = double(records);
}

// One outline of 20 x 20 cm filled on a raster, with tiles from 50 mm down
// to 0.5 mm: from 16 to 160 000 repetitions of the tile.
void BM_AreaPatternByRepetitions(benchmark::State& state)
{
    const auto tile = int32_t(state.range(0));
    const TGisSymbols lib = Library(tile);
    QImage image(800, 800, QImage::Format_RGB32);
    for (auto _ : state) {
        image.fill(Qt::white);
        QPainter painter(&image);
        TPainterCanvas canvas(painter);
        canvas.SetMapMode(TMapMode::HiMetric);
        std::vector<TPoint> pts = {{0, 0}, {20000, 0}, {20000, -20000}, {0, -20000}};
        DrawAreaPattern(lib, canvas, pts, Tile, 0, 0, 0, 1, 1, 0, 1, 1, false, false);
    }
    state.counters["repetitions"] = (20000.0 / tile) * (20000.0 / tile);
}

// A tile of a few hundredths of a millimetre (a dot and a dash in two
// colours) over the editor's test figure, as its first area preview fills
// it: one grid place per tile step over the figure's box.
TGisSymbols TinyTileLibrary(int32_t size)
{
    TGisSymbols lib;
    lib.Items.resize(Tile + 1);
    TGisSymbol& s = lib.Items[Tile];
    s.Length = s.Height = size;
    s.Strokes = {Stroke(skPolyline, {{-1, 0}, {1, 0}}, 10, 0x000000), Stroke(skOval, {{-1, -1}, {1, 1}}, 10, 0x0000FF)};
    s.StrokeCount = 2;
    lib.Count = Tile + 1;
    return lib;
}

// The test figure in 0.01 mm at 96 dpi, as the preview converts it.
std::vector<TPoint> PreviewFigure()
{
    std::vector<TPoint> figure = PreviewFigurePixels();
    TMetafile scratch(0, 0, ResolutionForDpi(96, 96));
    TMetafileCanvas canvas(scratch);
    canvas.SetMapMode(TMapMode::HiMetric);
    canvas.DPtoLP(figure);
    return figure;
}

// Only the renderer and the recording: the copies into a metafile.
void BM_AreaTinyTileIntoMetafile(benchmark::State& state)
{
    const TGisSymbols lib = TinyTileLibrary(int32_t(state.range(0)));
    const std::vector<TPoint> figure = PreviewFigure();
    std::size_t records = 0;
    for (auto _ : state) {
        TMetafile mf(0, 0, ResolutionForDpi(96, 96));
        {
            TMetafileCanvas canvas(mf);
            canvas.SetMapMode(TMapMode::HiMetric);
            std::vector<TPoint> pts = figure;
            DrawAreaSymbol(lib, canvas, pts, Tile, 0, 0, 0, 1, 1, 0, 1, 1, false, false, 1280, 826);
        }
        records = mf.RecordCount();
        benchmark::DoNotOptimize(records);
    }
    state.counters["strokes_kept"] = double(records);
}

// What the window shows: the recorded picture played onto a raster.
void BM_AreaTinyTilePreviewShown(benchmark::State& state)
{
    const TGisSymbols lib = TinyTileLibrary(int32_t(state.range(0)));
    const TDeviceResolution screen = ResolutionForDpi(96, 96);
    QImage image(950, 729, QImage::Format_RGB32);
    for (auto _ : state) {
        const TPreviewResult preview =
            DrawSymbolPreview(lib, Tile, TPreviewMode::Area1, "1", "0", image.size(), 1280, 826, screen);
        image.fill(Qt::white);
        QPainter painter(&image);
        TPainterCanvas canvas(painter, preview.Picture->Reference());
        preview.Picture->Play(canvas);
    }
}

// The bytes of "line.wmf" for the same picture: the window writes them at
// every preview.
void BM_AreaTinyTileWmfBytes(benchmark::State& state)
{
    const TGisSymbols lib = TinyTileLibrary(int32_t(state.range(0)));
    const TPreviewResult preview = DrawSymbolPreview(lib, Tile, TPreviewMode::Area1, "1", "0", QSize(950, 729), 1280,
                                                     826, ResolutionForDpi(96, 96));
    qsizetype size = 0;
    for (auto _ : state) {
        size = preview.Picture->WmfFileBytes().size();
        benchmark::DoNotOptimize(size);
    }
    state.counters["MB"] = double(size) / 1e6;
}

}  // namespace

BENCHMARK(BM_AreaTinyTileWmfBytes)->Arg(10)->Arg(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AreaTinyTileIntoMetafile)->Arg(10)->Arg(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AreaTinyTilePreviewShown)->Arg(10)->Arg(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AreaCopiesIntoMetafile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AreaKeptStrokesStraightQPainter)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AreaMaskByOutlineSize)->Arg(1000)->Arg(100000)->Arg(10000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AreaPatternByRepetitions)->Arg(5000)->Arg(500)->Arg(50)->Unit(benchmark::kMillisecond);
