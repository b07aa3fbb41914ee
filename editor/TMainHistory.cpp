// Undo and redo of the edits. The commands mark their edits with TEditScope;
// the steps are made here by comparing the model before and after, so no
// command knows of the history.
#include "TMain.h"

#include "DrawGrid.h"
#include "GuardedConnect.h"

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

// ---- Edit scopes ----

TMain::TEditScope::TEditScope(TMain& main, const QString& label, const QString& mergeKey) : Main(main)
{
    Main.BeginEdit(label, mergeKey);
}

TMain::TEditScope::~TEditScope()
{
    // A command that failed half-way has still changed what it changed: its
    // step is recorded all the same. Recording must not throw from here.
    try {
        Main.EndEdit();
    } catch (...) {
        Main.PendingEdit.reset();
    }
}

TEditModel TMain::EditModel()
{
    return TEditModel{SymbolLibrary, DeletedSymbols, CurrentSymbol, Selection.Items};
}

void TMain::BeginEdit(const QString& label, const QString& mergeKey)
{
    if (EditDepth++ == 0) {
        PendingEdit = CaptureEdit(EditModel());
        PendingLabel = label;
        PendingMergeKey = mergeKey;
#ifndef NDEBUG
        PendingWhole = SymbolLibrary.Items;
#endif
    }
}

void TMain::EndEdit()
{
    if (--EditDepth > 0 || !PendingEdit)
        return;
    const TEditSnapshot before = std::move(*PendingEdit);
    PendingEdit.reset();
#ifndef NDEBUG
    // A change the snapshot did not capture would survive its undo.
    Q_ASSERT_X(ChangesOutsideScope(before, PendingWhole, SymbolLibrary).empty(), "TMain::EndEdit",
               "an edit changed a symbol its scope did not capture");
    PendingWhole.clear();
#endif
    std::optional<TEditStep> step = MakeEditStep(before, EditModel());
    if (!step)
        return;
    step->Label = PendingLabel;
    step->MergeKey = PendingMergeKey;
    // The thumbnails of what the step changed are drawn afresh.
    RefreshStepSymbols(*step);
    History.Push(std::move(*step));
    UpdateHistoryActions();
}

void TMain::ClearHistory()
{
    History.Clear();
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
    if (EditDepth > 0)
        return;
    // Undo while a polyline or polygon is being drawn drops that shape only:
    // it is not in the history yet, and the edit before it is not what the
    // user means to take back.
    if (!redo && Tools.Path.HasUnfinishedShape()) {
        Tools.Path.Cancel(ToolContext());
        ShowSymbol();
        return;
    }
    if (const TEditStep* step = redo ? History.Redo(EditModel()) : History.Undo(EditModel()))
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
}

void TMain::ShowHistoryStep(const TEditStep& step, bool after)
{
    RefreshStepSymbols(step);
    if (!step.Added.empty())
        SetSymbolRowCount();

    const TEditSide& side = after ? step.After : step.Before;
    int32_t shown = StepSymbol(step, after);
    if (shown < 0 || shown >= SymbolLibrary.Count)
        shown = SymbolLibrary.Count > 0 ? std::clamp(side.CurrentSymbol, 0, SymbolLibrary.Count - 1) : 0;
    // The selection of that side, as far as it lies in the symbol shown.
    TGisSelection selection;
    if (side.CurrentSymbol == shown)
        for (const TGisSelectItem& item : side.Selection)
            if (SelectionItemValid(SymbolLibrary, item) && item.SymbolIndex == shown)
                selection.push_back(item);
    Tools.DropPresses();
    Tools.Path.Cancel(ToolContext());
    CurrentSymbol = shown;
    Selection.Items = std::move(selection);
    SelectListCell(shown);
    FitSelectionBox();
    ShowSymbol();
    ShowObjectProperties();
    DrawGrid1->Repaint();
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
    aUndo->setEnabled(keys && History.CanUndo());
    aRedo->setEnabled(keys && History.CanRedo());
    N3->setEnabled(History.CanUndo());
    N4->setEnabled(History.CanRedo());
    // The items name the step they would take: "Отменить перемещение".
    const QString undo = HistoryItemText(QStringLiteral("Отменить"), History.UndoLabel());
    const QString redo = HistoryItemText(QStringLiteral("Повторить"), History.RedoLabel());
    aUndo->setText(undo);
    aRedo->setText(redo);
    N3->setText(undo + QChar(u'\t') + QKeySequence(Qt::CTRL | Qt::Key_Z).toString(QKeySequence::NativeText));
    N4->setText(redo + QChar(u'\t') + QKeySequence(Qt::CTRL | Qt::Key_Y).toString(QKeySequence::NativeText));
}

// ---- Wiring ----

void TMain::ConnectHistory()
{
    aUndo = new QAction(QStringLiteral("Отменить"), this);
    aUndo->setObjectName("aUndo");
    aUndo->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    aRedo = new QAction(QStringLiteral("Повторить"), this);
    aRedo->setObjectName("aRedo");
    aRedo->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
    for (QAction* action : {aUndo, aRedo}) {
        action->setShortcutContext(Qt::WindowShortcut);
        addAction(action);
    }

    // The menu shows the keys beside the texts; its items carry no shortcut
    // of their own, so a key is never claimed twice.
    PopupMenu1->addSeparator();
    N3 = PopupMenu1->addAction(QStringLiteral("Отменить") + QChar(u'\t') +
                               QKeySequence(Qt::CTRL | Qt::Key_Z).toString(QKeySequence::NativeText));
    N3->setObjectName("N3");
    N4 = PopupMenu1->addAction(QStringLiteral("Повторить") + QChar(u'\t') +
                               QKeySequence(Qt::CTRL | Qt::Key_Y).toString(QKeySequence::NativeText));
    N4->setObjectName("N4");

    ConnectGuarded(this, aUndo, &QAction::triggered, &TMain::EditUndo);
    ConnectGuarded(this, N3, &QAction::triggered, &TMain::EditUndo);
    ConnectGuarded(this, aRedo, &QAction::triggered, &TMain::EditRedo);
    ConnectGuarded(this, N4, &QAction::triggered, &TMain::EditRedo);
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (now != AppliedField)
            AppliedField = nullptr;
        UpdateHistoryActions();
    });

    ConnectFind();
    UpdateHistoryActions();
}
