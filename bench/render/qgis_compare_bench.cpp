// Our side of the comparison with QGIS (bench/render/qgis_compare.sh): every
// symbol of the example library drawn by its kind on the editor's test
// figure enlarged to fill a 3000 x 2000 picture, antialiased: a point sign
// on each vertex, a line style along the figure, an area fill inside it
// (copies, the first form). Timed: recording by the renderer and playing
// the record onto the picture; the picture itself is made and cleared, and
// the painter opened and closed, outside the timing, as on the QGIS side.
//
//   bench_qgis_compare [--benchmark_filter=...] (GLYPHSMITH_EXAMPLES: another library)
#include "library/LibraryFile.h"
#include "render/geometry/Numbers.h"
#include "render/metafile/Metafile.h"
#include "render/canvas/PainterCanvas.h"
#include "render/symbols/SymbolPreview.h"
#include "render/symbols/Symbols.h"

#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <string>

namespace {

constexpr int kWidth = 3000;
constexpr int kHeight = 2000;
// The preview's figure reaches 800 x 775 pixels; enlarged 2.5 times it
// fills the picture's height.
constexpr double kEnlarge = 2.5;

const TGisSymbols& Library()
{
    static const TGisSymbols library = [] {
        const QByteArray path = qgetenv("GLYPHSMITH_EXAMPLES");
        TGisSymbols l;
        ReadLibrary(path.isEmpty() ? GLYPHSMITH_EXAMPLE_LIBRARY : path.toStdString(), l, false);
        return l;
    }();
    return library;
}

// The figure in pixels of the 3000 x 2000 picture; the same points go to
// QGIS.
std::vector<TPoint> FigurePixels()
{
    std::vector<TPoint> figure = PreviewFigurePixels();
    for (TPoint& p : figure)
        p = {int32_t(p.X * kEnlarge), int32_t(p.Y * kEnlarge)};
    return figure;
}

TMetafile Record(int32_t index)
{
    const TGisSymbols& library = Library();
    const TDeviceResolution screen;  // 96 dpi, as QGIS is given
    const int32_t widthHmm = RoundHalfEven(kWidth / screen.PixelsPerHmmX);
    const int32_t heightHmm = RoundHalfEven(kHeight / screen.PixelsPerHmmY);
    TMetafile picture(widthHmm, heightHmm, screen);
    TMetafileCanvas canvas(picture);
    canvas.SetGraphicsMode(TGraphicsMode::Advanced);
    canvas.SetMapMode(TMapMode::HiMetric);
    std::vector<TPoint> figure = FigurePixels();
    canvas.DPtoLP(figure);
    canvas.SetPenColor(clBlack);
    switch (library.Items[std::size_t(index)].Kind) {
    case 1: DrawPointSymbol(library, canvas, figure, index, 0, 1.0, 1.0, 0.0); break;
    case 2:
        DrawLineSymbol(library, canvas, figure, index, 0, canvas.Pen().Width, 1.0, 1.0, widthHmm, heightHmm, false);
        break;
    default: DrawAreaSymbol(library, canvas, figure, {index, clBlack, 1.0, 1.0, 0.0, false, false, 1280, 826}); break;
    }
    return picture;
}

void BM_Draw(benchmark::State& state, int32_t index)
{
    QImage image(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        // As on the QGIS side, the painter is opened on the cleared picture
        // before the timing starts and closed after it ends.
        state.PauseTiming();
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        state.ResumeTiming();
        const TMetafile picture = Record(index);
        {
            TPainterCanvas canvas(painter, picture.Reference());
            picture.Play(canvas);
        }
        state.PauseTiming();
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
        state.ResumeTiming();
    }
}

// One benchmark per symbol, named "<kind>/<index>" (point, line, area).
const bool kRegistered = [] {
    const TGisSymbols& library = Library();
    for (std::size_t i = 0; i < library.Items.size(); ++i) {
        const TGisSymbol& s = library.Items[i];
        if (CheckSymbolSize(s) != TSymbolSize::Usable)
            continue;
        const char* kind = s.Kind == 1 ? "point" : s.Kind == 2 ? "line" : "area";
        benchmark::RegisterBenchmark((std::string(kind) + "/" + std::to_string(i)).c_str(), BM_Draw, int32_t(i))
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    }
    return true;
}();

}  // namespace
