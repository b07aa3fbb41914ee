// What the editor benchmarks share: prompts that answer nothing, random
// strokes of every kind, and the main window of the designed size running in
// a temporary folder of its own (the redraw writes tmp.wmf there).
#pragma once

#include "library/GisMapTypes.h"
#include "editor/ObjectPropertiesPanel.h"
#include "editor/SymbolPanel.h"
#include "editor/TMain.h"
#include "editor/TopPanel.h"
#include "editor/UserPrompts.h"

#include "render/canvas/ScreenMetrics.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <random>

// Answers every question with No and cancels every dialog.
class TSilentPrompts : public TUserPrompts {
public:
    bool AskYesNo(const QString&) override { return false; }
    void ShowMessage(const QString&) override {}
    void ShowError(const QString&) override {}
    std::optional<QString> ChooseOpenFile(const TFileDialogOptions&) override { return std::nullopt; }
    std::optional<QString> ChooseSaveFile(const TFileDialogOptions&) override { return std::nullopt; }
    std::optional<TColor> ChooseColor(TColor) override { return std::nullopt; }
    std::optional<TSymbolKindChoice> ChooseSymbolKind() override { return std::nullopt; }
    bool ShowMessageOrStop(const QString&, const QString&) override { return true; }
    void ShowPrintPreview(const std::function<void(QPrinter*)>&, const std::function<bool(QPrinter*)>&) override {}
};

// A stroke of a random kind (or of `kind` when it is 0..3), pens and fills
// spread over a symbol of 20 mm.
inline TGisStroke RandomStroke(std::mt19937& rng, int kind = -1)
{
    std::uniform_int_distribution<int32_t> coord(-900, 900);
    std::uniform_int_distribution<int32_t> small(10, 120);
    TGisStroke s;
    s.Kind = uint8_t(kind >= 0 ? kind : int(rng() % 4));
    s.PenColor = int32_t(rng() & 0xFFFFFF);
    s.PenWidth = int32_t(rng() % 20);
    s.BrushStyle = uint8_t(rng() % 8);
    s.BrushColor = int32_t(rng() & 0xFFFFFF);
    const TPoint at{coord(rng), coord(rng)};
    const int n = s.Kind == skOval || s.Kind == skRectangle ? 2 : 3 + int(rng() % 5);
    for (int i = 0; i < n; ++i)
        s.Points.push_back({at.X + small(rng) - 60, at.Y + small(rng) - 60});
    s.PointCount = int32_t(s.Points.size());
    UpdateStrokeBounds(s);
    return s;
}

// The window (of the designed size unless told) with its start-up load
// cancelled.
struct TBenchWindow {
    QTemporaryDir Dir;
    QString OldDir = QDir::currentPath();
    TSilentPrompts Prompts;
    std::unique_ptr<TMain> Main;

    explicit TBenchWindow(int width = 1280, int height = 826)
    {
        QDir::setCurrent(Dir.path());
        Main = std::make_unique<TMain>(Prompts);
        Main->resize(width, height);
        Main->show();
        QApplication::processEvents();
    }
    ~TBenchWindow()
    {
        Main.reset();
        QDir::setCurrent(OldDir);
    }
    TBenchWindow(const TBenchWindow&) = delete;
    TBenchWindow& operator=(const TBenchWindow&) = delete;
};

// Symbol 1 of the window's library holds 2 000 random strokes and is shown,
// every `selectEvery`-th stroke selected.
inline void LoadBigSymbol(TMain& main, int32_t selectEvery)
{
    std::mt19937 rng(42);
    TGisSymbols& lib = main.Document.SymbolLibrary;
    std::memcpy(lib.Signature, "GISSYMBOL6", 10);
    lib.Items.resize(2);
    lib.Items[1].Length = 2000;
    lib.Items[1].Height = 2000;
    for (int i = 0; i < 2000; ++i)
        lib.Items[1].Strokes.push_back(RandomStroke(rng));
    lib.Items[1].StrokeCount = 2000;
    lib.Count = 2;
    main.SetSymbolRowCount();
    main.SwitchToSymbol(1);  // switching symbols empties the selection
    for (int32_t i = 0; i < 2000; i += selectEvery)
        main.Document.Selection.Items.push_back(TGisSelectItem{1, i, -1, 0, 0, 0, 0});
    main.FitSelectionBox();
    main.ShowSymbol();
}

// Runs the benchmarks on the offscreen platform with a 96-dpi screen as large
// as the window (1280 x 1024), so that the edit view snapshot covers the edit view.
inline int RunWindowBenchmarks(int argc, char** argv)
{
    QTemporaryDir config;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        QFile file(config.filePath("screen.json"));
        if (file.open(QIODevice::WriteOnly))
            file.write(
                R"({"screens": [{"name": "bench", "x": 0, "y": 0, "width": 1280, "height": 1024, "dpi": 96, "dpr": 1}]})");
        file.close();
        qputenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + file.fileName()).toLocal8Bit());
    }
    QApplication app(argc, argv);
    ResetScreenResolution();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
