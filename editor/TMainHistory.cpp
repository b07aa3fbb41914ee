// Undo and redo in the window: the keys and menu items, and what the window
// shows after a step. The steps themselves are made and applied by the
// document (editing/LibraryDocument.h).
#include "editor/TMain.h"

#include "editor/DrawGrid.h"
#include "editor/GuardedConnect.h"

#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace {

QString HistoryItemText(const QString& verb, const QString& label)
{
    return label.isEmpty() ? verb : verb + QChar(u' ') + label;
}

}  // namespace

void TMain::ClearHistory()
{
    // The document dropped its steps with the old library.
    FindNames.Clear();
    UpdateHistoryActions();
}

// ---- Undo and redo ----

void TMain::EditUndo()
{
    StepHistory(false);
}

void TMain::EditRedo()
{
    StepHistory(true);
}

void TMain::StepHistory(bool redo)
{
    if (Document.Editing())
        return;
    // Undo while a polyline or polygon is being drawn drops that shape only:
    // it is not in the history yet, and the edit before it is not what the
    // user means to take back.
    if (!redo && Tools.CancelUnfinishedShape(ToolContext())) {
        RefreshAfterEdit({.View = true});
        return;
    }
    if (const TEditStep* step = redo ? Document.Redo() : Document.Undo())
        ShowHistoryStep(*step, redo);
    UpdateHistoryActions();
}

void TMain::RefreshStepSymbols(const TEditStep& step)
{
    for (const TSymbolChange& change : step.Changes) {
        InvalidateThumbnail(change.Index);
        FindNames.Invalidate(change.Index);
    }
    // Appended symbols that come and go leave no stale pictures behind.
    for (std::size_t i = 0; i < step.Added.size(); ++i)
        InvalidateThumbnail(step.CountBefore + int32_t(i));
    DrawGrid1->Repaint();
    RefreshSymbolTable();
}

void TMain::ShowHistoryStep(const TEditStep& step, bool after)
{
    RefreshStepSymbols(step);
    if (!step.Added.empty())
        SetSymbolRowCount();

    const TEditSide& side = after ? step.After : step.Before;
    int32_t shown = StepSymbol(step, after);
    if (shown < 0 || shown >= Document.SymbolLibrary.Count)
        shown =
            Document.SymbolLibrary.Count > 0 ? std::clamp(side.CurrentSymbol, 0, Document.SymbolLibrary.Count - 1) : 0;
    // The selection of that side, as far as it lies in the symbol shown.
    TGisSelection selection;
    if (side.CurrentSymbol == shown)
        for (const TGisSelectItem& item : side.Selection)
            if (SelectionItemValid(Document.SymbolLibrary, item) && item.SymbolIndex == shown)
                selection.push_back(item);
    Tools.CancelAll(ToolContext());
    Document.CurrentSymbol = shown;
    Document.Selection.Items = std::move(selection);
    SelectListCell(shown);
    RefreshAfterEdit({.Box = true, .View = true, .ObjectPanel = true, .List = true});
}

bool TMain::TextFieldHasFocus() const
{
    const QWidget* focus = QApplication::focusWidget();
    const auto* combo = qobject_cast<const QComboBox*>(focus);
    return qobject_cast<const QLineEdit*>(focus) || qobject_cast<const QPlainTextEdit*>(focus) ||
           qobject_cast<const QTextEdit*>(focus) || qobject_cast<const QAbstractSpinBox*>(focus) ||
           (combo && combo->isEditable());
}

bool TMain::UndoKeysBelongToWindow() const
{
    if (!TextFieldHasFocus())
        return true;
    // The apply refilled the field (not modified); a key typed since is
    // the field's own edit again.
    const auto* field = qobject_cast<const QLineEdit*>(QApplication::focusWidget());
    return field && field == AppliedField && !field->isModified();
}

void TMain::FieldApplied()
{
    AppliedField = QApplication::focusWidget();
    UpdateHistoryActions();
}

void TMain::UpdateHistoryActions()
{
    if (!aUndo)
        return;
    // A disabled action lets the key through to the text field's own undo.
    const bool keys = UndoKeysBelongToWindow();
    aUndo->setEnabled(keys && Document.History.CanUndo());
    aRedo->setEnabled(keys && Document.History.CanRedo());
    N3->setEnabled(Document.History.CanUndo());
    N4->setEnabled(Document.History.CanRedo());
    // The items name the step they would take: "Отменить перемещение".
    const QString undo = HistoryItemText(QStringLiteral("Отменить"), Document.History.UndoLabel());
    const QString redo = HistoryItemText(QStringLiteral("Повторить"), Document.History.RedoLabel());
    aUndo->setText(undo);
    aRedo->setText(redo);
    N3->setText(undo + QChar(u'\t') + QKeySequence(Qt::CTRL | Qt::Key_Z).toString(QKeySequence::NativeText));
    N4->setText(redo + QChar(u'\t') + QKeySequence(Qt::CTRL | Qt::Key_Y).toString(QKeySequence::NativeText));
}

// ---- Wiring ----

void TMain::ConnectHistory()
{
    ConnectGuarded(this, aUndo, &QAction::triggered, &TMain::EditUndo);
    ConnectGuarded(this, N3, &QAction::triggered, &TMain::EditUndo);
    ConnectGuarded(this, aRedo, &QAction::triggered, &TMain::EditRedo);
    ConnectGuarded(this, N4, &QAction::triggered, &TMain::EditRedo);
    // The thumbnails of what a step changed are drawn afresh.
    Document.StepRecorded = [this](const TEditStep& step) {
        RefreshStepSymbols(step);
        UpdateHistoryActions();
    };
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (now != AppliedField)
            AppliedField = nullptr;
        UpdateHistoryActions();
    });

    ConnectFind();
    UpdateHistoryActions();
}
