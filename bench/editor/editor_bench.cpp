// How long the window's two hot paths take: ShowSymbol (the full redraw that
// ends every edit) for a symbol of 2 000 strokes, and the painting of 40
// thumbnails of the symbol list. Both should fit in one 60 Hz frame (16 ms).
// Runs on the offscreen platform at 96 DPI, in a temporary folder (the
// redraw writes tmp.wmf there).
#include "editor/DrawGrid.h"
#include "editor/editing/EditView.h"
#include "editor/ImageView.h"
#include "render/metafile/Metafile.h"
#include "render/canvas/PainterCanvas.h"
#include "editor/PicturePlayback.h"
#include "render/canvas/ScreenMetrics.h"
#include "bench/editor/BenchWindow.h"
#include "editor/TMain.h"

#include <QApplication>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <cstring>
#include <random>

namespace {

// What the edit view does with a new picture: white, then the picture played.
void Play(const TMetafile& picture, QImage& image)
{
    image.fill(Qt::white);
    QPainter painter(&image);
    TPainterCanvas canvas(painter, ScreenResolution());
    picture.Play(canvas);
}

TGisSymbol MakeSymbol(int strokes, int32_t size, std::mt19937& rng)
{
    TGisSymbol sym;
    std::strcpy(sym.Name, "bench");
    sym.Kind = 1;
    sym.Length = size;
    sym.Height = size;
    for (int i = 0; i < strokes; ++i)
        sym.Strokes.push_back(RandomStroke(rng));
    sym.StrokeCount = int32_t(sym.Strokes.size());
    return sym;
}

// Symbol 0 plus `count` symbols of `strokes` strokes each.
TGisSymbols MakeLibrary(int count, int strokes)
{
    std::mt19937 rng(42);
    TGisSymbols lib;
    std::memcpy(lib.Signature, "GISSYMBOL6", 10);
    lib.Items.push_back(MakeSymbol(1, 200, rng));
    for (int i = 0; i < count; ++i)
        lib.Items.push_back(MakeSymbol(strokes, 2000, rng));
    lib.Count = int32_t(lib.Items.size());
    return lib;
}

void BM_ShowSymbol(benchmark::State& state)
{
    TBenchWindow f(1280, 826);
    f.Main->Document.SymbolLibrary = MakeLibrary(1, int(state.range(0)));
    f.Main->SetSymbolRowCount();
    f.Main->SwitchToSymbol(1);
    for (auto _ : state)
        f.Main->ShowSymbol();
    state.counters["image_px"] = double(f.Main->Image1->width() * f.Main->Image1->height());
}
BENCHMARK(BM_ShowSymbol)->ArgName("strokes")->Arg(2000)->Arg(200)->Unit(benchmark::kMillisecond);

// One step of a middle-button pan (or a wheel notch): the whole redraw at
// another pan, zoomed in to `scale` (10 is the designed view).
void BM_PanStep(benchmark::State& state)
{
    TBenchWindow f(1280, 826);
    f.Main->Document.SymbolLibrary = MakeLibrary(1, 200);
    f.Main->SetSymbolRowCount();
    f.Main->SwitchToSymbol(1);
    TViewZoom zoom{int32_t(state.range(0)), 0, 0};
    int32_t step = 26;  // about one pixel
    for (auto _ : state) {
        zoom = PanBy(zoom, step, -step);
        step = -step;
        f.Main->SetZoom(zoom);
    }
}
BENCHMARK(BM_PanStep)->ArgName("scale")->Arg(10)->Arg(40)->Arg(200)->Unit(benchmark::kMillisecond);

// The parts of one redraw, for the same symbol and image size.
struct TViewParts {
    TBenchWindow Window{1280, 826};
    TGisSymbols Library = MakeLibrary(1, 2000);
    TViewMapping Mapping = MakeViewMapping(ScreenPixelsToHmmX(Window.Main->Image1->width()),
                                           ScreenPixelsToHmmY(Window.Main->Image1->height()));

    TMetafile Record() const
    {
        TMetafile picture(Mapping.ViewWidth, Mapping.ViewHeight, ScreenResolution());
        TMetafileCanvas canvas(picture);
        canvas.SetMapMode(TMapMode::HiMetric);
        DrawViewGuides(canvas, Mapping, 2000, 2000, 0xF0F0F0);
        DrawViewStrokes(canvas, Mapping, Library.Items[1], {});
        return picture;
    }
};

void BM_ViewRecord(benchmark::State& state)
{
    TViewParts parts;
    for (auto _ : state)
        benchmark::DoNotOptimize(parts.Record());
}
BENCHMARK(BM_ViewRecord)->Unit(benchmark::kMillisecond);

void BM_ViewPlay(benchmark::State& state)
{
    TViewParts parts;
    const TMetafile picture = parts.Record();
    QImage image(ScreenHmmToPixelsX(picture.WidthHmm()), ScreenHmmToPixelsY(picture.HeightHmm()), QImage::Format_RGB32);
    for (auto _ : state)
        Play(picture, image);
}
BENCHMARK(BM_ViewPlay)->Unit(benchmark::kMillisecond);

void BM_ViewSaveTmpWmf(benchmark::State& state)
{
    TViewParts parts;
    const TMetafile picture = parts.Record();
    for (auto _ : state)
        benchmark::DoNotOptimize(picture.SaveScratchWmf("tmp.wmf"));
}
BENCHMARK(BM_ViewSaveTmpWmf)->Unit(benchmark::kMillisecond);

// The play of 2 000 strokes of one kind (0 polyline, 1 oval, 2 rectangle,
// 3 polygon): which primitives cost the most.
void BM_ViewPlayKind(benchmark::State& state)
{
    std::mt19937 rng(7);
    TGisSymbol sym;
    for (int i = 0; i < 2000; ++i)
        sym.Strokes.push_back(RandomStroke(rng, int(state.range(0))));
    const TViewMapping mapping = MakeViewMapping(ScreenPixelsToHmmX(950), ScreenPixelsToHmmY(729));
    TMetafile picture(mapping.ViewWidth, mapping.ViewHeight, ScreenResolution());
    {
        TMetafileCanvas canvas(picture);
        canvas.SetMapMode(TMapMode::HiMetric);
        DrawViewStrokes(canvas, mapping, sym, {});
    }
    QImage image(950, 729, QImage::Format_RGB32);
    for (auto _ : state)
        Play(picture, image);
}
BENCHMARK(BM_ViewPlayKind)->ArgName("kind")->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

// A repaint of the edit view between redraws (the mouse moving over it): the
// cached picture is copied, not played again.
void BM_CanvasRepaint(benchmark::State& state)
{
    TBenchWindow f(1280, 826);
    f.Main->Document.SymbolLibrary = MakeLibrary(1, 2000);
    f.Main->SwitchToSymbol(1);
    for (auto _ : state)
        f.Main->Image1->repaint();
}
BENCHMARK(BM_CanvasRepaint)->Unit(benchmark::kMillisecond);

// Painting 40 cells of the list (20 rows): cold, right after a load, every
// thumbnail is drawn; warm, the kept thumbnails are copied.
void BM_ListPaint40Cells(benchmark::State& state)
{
    const bool cold = state.range(0) != 0;
    TBenchWindow f(1280, 1150);
    f.Main->Document.SymbolLibrary = MakeLibrary(41, 40);
    f.Main->SetSymbolRowCount();
    QWidget* viewport = f.Main->DrawGrid1->viewport();
    const QRect cells = f.Main->DrawGrid1->visualRect(f.Main->DrawGrid1->model()->index(0, 0)) |
                        f.Main->DrawGrid1->visualRect(f.Main->DrawGrid1->model()->index(19, 1));
    if (!viewport->rect().contains(cells)) {
        state.SkipWithError("the list shows fewer than 40 cells");
        return;
    }
    QImage target(cells.size(), QImage::Format_RGB32);
    for (auto _ : state) {
        if (cold)
            f.Main->InvalidateThumbnails();
        viewport->render(&target, QPoint(), QRegion(cells));
    }
}
BENCHMARK(BM_ListPaint40Cells)->Arg(1)->Arg(0)->ArgName("cold")->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ResetScreenResolution();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
