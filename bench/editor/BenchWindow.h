// What the editor benchmarks share: prompts that answer nothing, random
// strokes of every kind, and the main window of the designed size running in
// a temporary folder of its own (the redraw writes tmp.wmf there).
#pragma once

#include "GisMapTypes.h"
#include "TMain.h"
#include "UserPrompts.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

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
    void ShowPrintPreview(const std::function<void(QPrinter*)>&) override {}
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
