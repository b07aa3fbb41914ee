// How long closing the window takes once "Сохранить изменения ?" is
// answered: No (the window goes) and Yes (the library is saved first, with
// its file and folder flushed to the disk), then the window's teardown.
// A person should see the window go within a quarter of a second.
#include "bench/editor/BenchWindow.h"
#include "editor/TMain.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <cstring>
#include <random>

namespace {

class TAnswerPrompts : public TSilentPrompts {
public:
    bool Yes = false;
    bool AskYesNo(const QString&) override { return Yes; }
};

// 200 symbols of 20 random strokes, with a file to be saved to.
void LoadLibrary(TMain& main, const QString& file)
{
    std::mt19937 rng(7);
    TGisSymbols& lib = main.Document.SymbolLibrary;
    std::memcpy(lib.Signature, "GISSYMBOL6", 10);
    lib.Items.resize(200);
    for (TGisSymbol& s : lib.Items) {
        s.Length = 500;
        s.Height = 500;
        for (int i = 0; i < 20; ++i)
            s.Strokes.push_back(RandomStroke(rng));
        s.StrokeCount = 20;
    }
    lib.Count = 200;
    main.Document.LibraryFile = file;
    main.SetSymbolRowCount();
    main.SwitchToSymbol(0);
}

void BM_CloseAfterThePrompt(benchmark::State& state)
{
    const bool save = state.range(0) != 0;
    QTemporaryDir dir;
    const QString oldDir = QDir::currentPath();
    QDir::setCurrent(dir.path());
    TAnswerPrompts prompts;
    prompts.Yes = save;
    for (auto _ : state) {
        state.PauseTiming();
        auto main = std::make_unique<TMain>(prompts);
        main->resize(1280, 826);
        main->show();
        QApplication::processEvents();
        LoadLibrary(*main, dir.filePath("Symbols.glb"));
        QApplication::processEvents();
        state.ResumeTiming();

        const bool closed = main->close();
        main.reset();
        QApplication::processEvents();
        if (!closed)
            state.SkipWithError("the window did not close");
    }
    QDir::setCurrent(oldDir);
    state.SetLabel(save ? "Yes: saved, then closed" : "No: closed");
}
BENCHMARK(BM_CloseAfterThePrompt)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv)
{
    return RunWindowBenchmarks(argc, argv);
}
