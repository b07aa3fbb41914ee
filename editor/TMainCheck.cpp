// "Проверка…": the library's problems in a window of their own; a
// double-click shows the sign and selects the stroke.
#include "editor/TMain.h"

#include "editor/CheckWindow.h"
#include "editor/DrawGrid.h"
#include "editor/GuardedConnect.h"
#include "upkeep/LibraryChecks.h"

#include <QAction>
#include <QMenu>

void TMain::ConnectCheck()
{
    ConnectGuarded(this, NCheck, &QAction::triggered, &TMain::NCheckClick);
}

void TMain::NCheckClick()
{
    if (!CheckWindow) {
        CheckWindow = new TCheckWindow(this);
        connect(CheckWindow, &TCheckWindow::ProblemChosen, this,
                [this](int32_t symbol, int32_t stroke) { Guard([&] { ShowProblem(symbol, stroke); }); });
    }
    // Every symbol, marked ones too: the rows name library indices.
    CheckWindow->Fill(Document.SymbolLibrary, CheckLibrary(Document.SymbolLibrary, {}));
    CheckWindow->show();
    CheckWindow->raise();
    CheckWindow->activateWindow();
}

void TMain::ShowProblem(int32_t symbol, int32_t stroke)
{
    if (symbol < 0 || std::size_t(symbol) >= Document.SymbolLibrary.Items.size())
        return;  // the library changed since the check
    Tools.DropPresses();
    Tools.CancelUnfinishedShape(ToolContext());
    SelectListCell(symbol);
    SwitchToSymbol(symbol);
    Document.Selection.Clear();
    if (stroke >= 0 && std::size_t(stroke) < Document.SymbolLibrary.Items[std::size_t(symbol)].Strokes.size())
        Document.Selection.SelectStroke(symbol, stroke);
    FitSelectionBox();
    ShowSymbol();
    ShowObjectProperties();
    DrawGrid1->Repaint();
}
