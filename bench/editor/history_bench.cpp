// Undo, redo and find, in one run beside the redraws they are measured
// against:
//  - one undo or redo of a move of all 2 000 strokes of a symbol (the model
//    restored, the view, the panels and the list refreshed) beside a full
//    ShowSymbol of the same symbol and selection; goal at most 1.2x;
//  - the history's memory after 1 000 steps on a 2 000-stroke symbol, each
//    moving one stroke or all of them;
//  - find over 100 000 symbols: one F3 in the window to a match at the far
//    end, the cached scan alone, and a plain scan decoding every name.
#include "bench/editor/BenchWindow.h"
#include "editor/DrawGrid.h"
#include "editor/editing/ObjectCommands.h"
#include "library/SymbolCommands.h"
#include "editor/editing/SymbolFind.h"
#include "editor/TMain.h"

#include <QLineEdit>

#include <benchmark/benchmark.h>

#include <cstring>
#include <string>

namespace {

using TWindow = TBenchWindow;

// A move of the selection as the history records it.
void MoveSelection(TMain& main, int32_t dx)
{
    TEditScope edit(main.Document, QStringLiteral("перемещение"));
    NudgeStrokes(main.Document.SymbolLibrary.Items[1], main.Document.Selection.Items, dx, 0);
}

// Alternately an undo and a redo of the move of all 2 000 strokes.
void BM_UndoOrRedoMoveOfAll2000(benchmark::State& state)
{
    TWindow w;
    LoadBigSymbol(*w.Main, 1);
    MoveSelection(*w.Main, 40);
    bool undo = true;
    for (auto _ : state) {
        if (undo)
            w.Main->EditUndo();
        else
            w.Main->EditRedo();
        undo = !undo;
    }
    state.counters["strokes"] = double(w.Main->Document.SymbolLibrary.Items[1].Strokes.size());
}
BENCHMARK(BM_UndoOrRedoMoveOfAll2000)->Unit(benchmark::kMillisecond);

// The full redraw of the same symbol with the same selection.
void BM_ShowSymbol2000AllSelected(benchmark::State& state)
{
    TWindow w;
    LoadBigSymbol(*w.Main, 1);
    for (auto _ : state)
        w.Main->SwitchToSymbol(1);
}
BENCHMARK(BM_ShowSymbol2000AllSelected)->Unit(benchmark::kMillisecond);

// The step alone: the model restored, nothing drawn.
void BM_UndoOrRedoStepModelOnly(benchmark::State& state)
{
    TWindow w;
    LoadBigSymbol(*w.Main, 1);
    MoveSelection(*w.Main, 40);
    TEditHistory& history = w.Main->Document.History;
    bool undo = true;
    for (auto _ : state) {
        if (undo)
            history.Undo(w.Main->Document.EditModel());
        else
            history.Redo(w.Main->Document.EditModel());
        undo = !undo;
    }
}
BENCHMARK(BM_UndoOrRedoStepModelOnly)->Unit(benchmark::kMillisecond);

// 1 000 steps, each moving one stroke (range 1) or all 2 000 (range 2000);
// the counters give the bytes the history holds and the steps it kept.
void BM_HistoryMemoryAfter1000Steps(benchmark::State& state)
{
    TWindow w;
    LoadBigSymbol(*w.Main, 1);
    TMain& main = *w.Main;
    const TGisSelection all = main.Document.Selection.Items;
    main.Document.Selection.Items.resize(std::size_t(state.range(0)));
    for (auto _ : state) {
        main.Document.History.Clear();
        for (int i = 0; i < 1000; ++i)
            MoveSelection(main, (i % 2) ? 3 : -2);
    }
    state.counters["MB"] = double(main.Document.History.Bytes()) / (1 << 20);
    state.counters["steps_kept"] = double(main.Document.History.Count());
    main.Document.Selection.Items = all;
}
BENCHMARK(BM_HistoryMemoryAfter1000Steps)
    ->ArgName("moved")
    ->Arg(1)
    ->Arg(2000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// 100 000 symbols "Условный знак N"; only the first and the last hold "болото".
TGisSymbols LargeLibrary()
{
    TGisSymbols lib;
    std::memcpy(lib.Signature, "GISSYMBOL6", 10);
    lib.Items.resize(100000);
    for (std::size_t i = 0; i < lib.Items.size(); ++i) {
        TGisSymbol& s = lib.Items[i];
        const bool match = i == 0 || i + 1 == lib.Items.size();
        StoreSymbolName(s, (match ? "Болото " : "Условный знак ") + std::to_string(i));
        s.Code = int32_t(i) + 1;
        s.Number = int32_t(i) + 1;
    }
    lib.Count = int32_t(lib.Items.size());
    return lib;
}

// One F3 in the window: a scan of 100 000 names to the match at the other
// end, the list's cell moved and scrolled, the symbol shown.
void BM_FindNextIn100000Window(benchmark::State& state)
{
    TWindow w;
    TMain& main = *w.Main;
    main.Document.SymbolLibrary = LargeLibrary();
    main.SetSymbolRowCount();
    main.SwitchToSymbol(0);
    main.FindOpen();
    main.FindField->setText(QStringLiteral("БОЛОТО"));
    main.FindNext(1);  // the names decoded once
    for (auto _ : state)
        main.FindNext(1);
}
BENCHMARK(BM_FindNextIn100000Window)->Unit(benchmark::kMillisecond);

// The scan alone, over cached names.
void BM_FindScan100000Cached(benchmark::State& state)
{
    const TGisSymbols lib = LargeLibrary();
    TSymbolNameCache names;
    FindSymbol(lib, names, QStringLiteral("болото"), 1, 1);
    for (auto _ : state)
        benchmark::DoNotOptimize(FindSymbol(lib, names, QStringLiteral("болото"), 1, 1));
}
BENCHMARK(BM_FindScan100000Cached)->Unit(benchmark::kMillisecond);

// A plain scan: every name decoded and lower-cased on each keystroke.
void BM_PlainScan100000Names(benchmark::State& state)
{
    const TGisSymbols lib = LargeLibrary();
    const QString text = QStringLiteral("болото");
    for (auto _ : state) {
        int32_t found = -1;
        for (std::size_t i = 1; i < lib.Items.size() && found < 0; ++i)
            if (FoldedSymbolName(lib.Items[i]).contains(text))
                found = int32_t(i);
        benchmark::DoNotOptimize(found);
    }
}
BENCHMARK(BM_PlainScan100000Names)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    return RunWindowBenchmarks(argc, argv);
}
