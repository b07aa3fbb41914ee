// "Правка знаков…": batch edits on the signs chosen in the list (every
// selected cell, or the current one), as one step of the history.
#include "editor/TMain.h"

#include "editor/editing/BatchEditStep.h"
#include "editor/BatchEditWindow.h"
#include "editor/DrawGrid.h"
#include "editor/GuardedConnect.h"

#include <QAction>
#include <QItemSelectionModel>
#include <QMenu>

#include <algorithm>

void TMain::ConnectBatchEdit()
{
    ConnectGuarded(this, NBatchEdit, &QAction::triggered, &TMain::NBatchEditClick);
}

void TMain::NBatchEditClick()
{
    if (!BatchEditWindow) {
        BatchEditWindow = new TBatchEditWindow(this);
        connect(BatchEditWindow, &TBatchEditWindow::ApplyRequested, this, [this] { Guard([&] { ApplyBatchEdit(); }); });
    }
    BatchEditWindow->show();
    BatchEditWindow->raise();
    BatchEditWindow->activateWindow();
}

std::vector<int32_t> TMain::ChosenListSymbols() const
{
    std::vector<int32_t> chosen;
    const int columns = DrawGrid1->ColCount();
    for (const QModelIndex& cell : DrawGrid1->selectionModel()->selectedIndexes())
        chosen.push_back(cell.row() * columns + cell.column());
    if (chosen.empty())
        chosen.push_back(CurrentCellSymbol());
    std::erase_if(chosen, [&](int32_t i) { return i < 0 || i >= int32_t(Document.SymbolLibrary.Items.size()); });
    std::sort(chosen.begin(), chosen.end());
    return chosen;
}

void TMain::ApplyBatchEdit()
{
    // The edit refills the symbol panel: values typed there are settled
    // first, as before any other refill.
    if (!SettleSymbolPanelEdits())
        return;
    TBatchEdits edits;
    if (!BatchEditWindow->ReadEdits(edits))
        return;
    const std::vector<int32_t> chosen = ChosenListSymbols();
    // Changes in other strokes of the shown symbol would be undone together
    // with this step otherwise: a drag under way ends first.
    Tools.DropPresses();
    Tools.CancelUnfinishedShape(ToolContext());
    TBatchEditOutcome outcome =
        ApplyBatchEditsStep(Document.EditModel(), chosen, edits, QStringLiteral("правка знаков"));
    if (!outcome.Ok) {
        BatchEditWindow->ShowOutcome(outcome.Error, true);
        return;
    }
    if (outcome.Step) {
        RefreshStepSymbols(*outcome.Step);
        Document.History.Push(std::move(*outcome.Step));
        UpdateHistoryActions();
    }
    QString text = QStringLiteral("Знаков: %1").arg(outcome.Report.Chosen);
    if (edits.Scale)
        text += QStringLiteral("; округлено значений: %1").arg(outcome.Report.RoundedValues);
    for (const QString& warning : outcome.Report.Warnings)
        text += "; " + warning;
    BatchEditWindow->ShowOutcome(text, false);
    FitSelectionBox();
    ShowSymbol();
    ShowObjectProperties();
    DrawGrid1->Repaint();
}
