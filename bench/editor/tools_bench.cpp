// The drag feedback of the edit tools against the full redraw: one mouse
// move while 500 strokes of a 2 000-stroke symbol are dragged (a copy of the
// snapshot and the 500 shapes in XOR), beside ShowSymbol of the same symbol
// with the same selection, in the same run. Goal: one feedback frame costs at
// most a quarter of a full redraw.
//
// The window has the designed size, 1280 x 826, on an offscreen screen of
// 1280 x 1024 at 96 DPI (so the snapshot covers the whole canvas), in a
// temporary folder (the redraw writes tmp.wmf there).
#include "bench/editor/BenchWindow.h"
#include "editor/ImageView.h"
#include "editor/TMain.h"

#include <QApplication>
#include <QMouseEvent>

#include <benchmark/benchmark.h>

namespace {

// The window showing symbol 1 (2 000 strokes) with every fourth stroke
// selected, the pick tool pressed on the first vertex of a selected stroke.
struct TDragFixture : TBenchWindow {
    TDragFixture()
    {
        LoadBigSymbol(*Main, 4);
        const TGisStroke& first = Main->Document.SymbolLibrary.Items[1].Strokes[0];
        Main->Tools.Pick.Press(Main->ToolContext(), TToolEvent{first.Points[0], Qt::LeftButton, {}});
    }

    // A real mouse move over the image, the left button held.
    void MoveTo(int x, int y)
    {
        const QPoint p(x, y);
        QMouseEvent e(QEvent::MouseMove, p, Main->Image1->mapToGlobal(p), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(Main->Image1, &e);
    }
};

// One feedback frame: the handler of one mouse move, and with repaint=1 the
// image's repaint that puts the frame on the window.
void BM_DragFeedback500Of2000(benchmark::State& state)
{
    TDragFixture f;
    const bool repaint = state.range(0) != 0;
    const TPoint o = f.Main->View.OriginPixel;
    int step = 0;
    for (auto _ : state) {
        step = (step + 1) % 40;
        f.MoveTo(o.X + 20 + step, o.Y - 10 - step);
        if (repaint)
            f.Main->Image1->repaint();
    }
    state.counters["selected"] = double(f.Main->Document.Selection.Items.size());
}
BENCHMARK(BM_DragFeedback500Of2000)->ArgName("repaint")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The full redraw of the same symbol with the same selection and handles.
void BM_ShowSymbol2000With500Selected(benchmark::State& state)
{
    TDragFixture f;
    f.Main->Tools.DropPresses();
    for (auto _ : state)
        f.Main->ShowSymbol();
    state.counters["selected"] = double(f.Main->Document.Selection.Items.size());
}
BENCHMARK(BM_ShowSymbol2000With500Selected)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    return RunWindowBenchmarks(argc, argv);
}
