// "Таблица символов…": the library as a table in a window beside the editor.
// The table reads the document; the window here shows the symbol of a
// double-clicked row and runs the form's edit as one step of the history.
#include "editor/TMain.h"

#include "editor/GuardedConnect.h"
#include "editor/SymbolTableWindow.h"
#include "editor/editing/SymbolFieldsStep.h"

#include <QAction>

void TMain::ConnectTable()
{
    ConnectGuarded(this, NTable, &QAction::triggered, &TMain::NTableClick);
}

void TMain::RefreshSymbolTable()
{
    if (SymbolTableWindow && SymbolTableWindow->isVisible())
        SymbolTableWindow->Reload();
}

void TMain::NTableClick()
{
    if (!SymbolTableWindow) {
        SymbolTableWindow = new TSymbolTableWindow(Document.SymbolLibrary, Document.DeletedSymbols, this);
        connect(SymbolTableWindow, &TSymbolTableWindow::ApplyRequested, this,
                [this] { Guard([&] { ApplyTableEdit(); }); });
        connect(SymbolTableWindow, &TSymbolTableWindow::ShowSymbolRequested, this,
                [this](int32_t index) { Guard([&] { ShowTableSymbol(index); }); });
    }
    SymbolTableWindow->Reload();
    SymbolTableWindow->show();
    SymbolTableWindow->raise();
    SymbolTableWindow->activateWindow();
}

void TMain::ShowTableSymbol(int32_t index)
{
    if (index < 0 || index >= int32_t(Document.SymbolLibrary.Items.size()))
        return;
    // As a click on the symbol's cell in the list.
    SelectListCell(index);
    DrawGrid1Click();
}

void TMain::ApplyTableEdit()
{
    // The edit refills the symbol panel: values typed there are settled
    // first, as before any other refill.
    if (!SettleSymbolPanelEdits())
        return;
    TSymbolFieldsEdit edit;
    if (!SymbolTableWindow->ReadEdit(edit))
        return;
    const std::vector<int32_t> chosen = SymbolTableWindow->SelectedSymbols();
    if (chosen.empty()) {
        SymbolTableWindow->ShowOutcome(QStringLiteral("Не выбрано ни одной строки"), true);
        return;
    }
    // A drag under way would be undone together with this step otherwise.
    Tools.DropPresses();
    Tools.CancelUnfinishedShape(ToolContext());
    std::optional<TEditStep> step =
        ApplySymbolFieldsStep(Document.EditModel(), chosen, edit, QStringLiteral("правку таблицы"));
    if (step) {
        RefreshStepSymbols(*step);
        Document.History.Push(std::move(*step));
        UpdateHistoryActions();
    }
    SymbolTableWindow->ShowOutcome(QStringLiteral("Символов: %1").arg(chosen.size()), false);
    // The shown symbol's panel shows its new fields.
    ShowSymbol();
    ShowObjectProperties();
}
