// Precise editing: the snapping grid on and off, the typed transform of the
// selection ("Преобразование"), and selecting every stroke or none. The
// rules are the editing layer's (SnapGrid.h, TransformFields.h,
// AlignStrokes.h); the handlers check their guard, run them and refresh.
#include "editor/TMain.h"

#include "editor/editing/AlignStrokes.h"
#include "editor/editing/SelectionCommands.h"
#include "editor/GuardedConnect.h"
#include "editor/editing/TransformFields.h"

#include <QAction>
#include <QApplication>
#include <QScrollArea>

#include <functional>

// Creates the actions first and connects them last. The widget an action is added to, together
// with its shortcut context, decides where its keys work: the window for the grid, its step and
// the transform, ScrollBox1 for selecting.
void TMain::BuildPreciseActions()
{
    // The grid and the transform act wherever the focus is.
    aGrid = new QAction(QString::fromUtf8("Привязка к сетке"), this);
    aGrid->setObjectName("aGrid");
    aGrid->setCheckable(true);
    // The check mark starts from the stored state. Later the flow is reversed: aGridExecute copies
    // the mark into Grid.Enabled.
    aGrid->setChecked(Grid.Enabled);
    aGrid->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_G));
    aTransform = new QAction(QString::fromUtf8("Преобразование…"), this);
    aTransform->setObjectName("aTransform");
    aTransform->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_T));
    for (QAction* action : {aGrid, aTransform}) {
        // A shortcut works only for an action that belongs to a widget, so addAction is needed
        // although no menu or button shows these.
        action->setShortcutContext(Qt::WindowShortcut);
        addAction(action);
    }
    // Ctrl+A selects the text of a field that has the focus; the strokes
    // only while the edit view has it.
    aSelectAll = new QAction(QString::fromUtf8("Выделить всё"), this);
    aSelectAll->setObjectName("aSelectAll");
    aSelectAll->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_A));
    aSelectNone = new QAction(QString::fromUtf8("Снять выделение"), this);
    aSelectNone->setObjectName("aSelectNone");
    aSelectNone->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_A));
    for (QAction* action : {aSelectAll, aSelectNone}) {
        // With this context the keys answer only while ScrollBox1 or one of its children has the
        // focus; elsewhere Ctrl+A stays with the focused field.
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        ScrollBox1->addAction(action);
    }
    // The grid's step: a small dialog, the top panel keeps its layout.
    aGridStep = new QAction(QString::fromUtf8("Шаг сетки…"), this);
    aGridStep->setObjectName("aGridStep");
    aGridStep->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_G));
    aGridStep->setShortcutContext(Qt::WindowShortcut);
    addAction(aGridStep);
    BuildArrangeActions();
    ConnectGuarded(this, aGridStep, &QAction::triggered, &TMain::aGridStepExecute);
    ConnectGuarded(this, aGrid, &QAction::triggered, &TMain::aGridExecute);
    ConnectGuarded(this, aTransform, &QAction::triggered, &TMain::aTransformExecute);
    ConnectGuarded(this, aSelectAll, &QAction::triggered, &TMain::aSelectAllExecute);
    ConnectGuarded(this, aSelectNone, &QAction::triggered, &TMain::aSelectNoneExecute);
}

// Align, distribute and centre answer keys only, like the object commands:
// on the edit view, so that Ctrl+Shift+arrows keep selecting words in the
// fields and the top panel gets no new buttons.
void TMain::BuildArrangeActions()
{
    // One row describes one action completely, so a new arrange command needs only a new row with
    // keys that are still free. The texts are UTF-8 bytes and are converted when the action is
    // made.
    struct TArrangeDef {
        const char* Name;
        const char* Text;
        QKeySequence Keys;
        std::function<void(TMain&)> Run;
    };
    // Both helpers return a function that holds its edge or axis by value, so it stays valid after
    // this method has returned.
    const auto align = [](TAlignEdge edge) { return [edge](TMain& m) { m.AlignSelection(edge); }; };
    const auto spread = [](TSpreadAxis axis) { return [axis](TMain& m) { m.DistributeSelection(axis); }; };
    const TArrangeDef defs[] = {
        {"aAlignLeft", "Выровнять по левому краю", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Left),
         align(TAlignEdge::Left)},
        {"aAlignRight", "Выровнять по правому краю", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Right),
         align(TAlignEdge::Right)},
        {"aAlignTop", "Выровнять по верху", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Up), align(TAlignEdge::Top)},
        {"aAlignBottom", "Выровнять по низу", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Down),
         align(TAlignEdge::Bottom)},
        {"aAlignCentre", "Выровнять по центру", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_H),
         align(TAlignEdge::Centre)},
        {"aAlignMiddle", "Выровнять по середине", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_V),
         align(TAlignEdge::Middle)},
        {"aDistributeAcross", "Распределить по горизонтали", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_D),
         spread(TSpreadAxis::Across)},
        {"aDistributeUpAndDown", "Распределить по вертикали", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_E),
         spread(TSpreadAxis::UpAndDown)},
        {"aCentreOnOrigin", "Центрировать на начале координат", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_O),
         [](TMain& m) { m.CentreSelectionOnOrigin(); }},
    };
    for (const TArrangeDef& def : defs) {
        auto* action = new QAction(QString::fromUtf8(def.Text), this);
        action->setObjectName(def.Name);
        action->setShortcut(def.Keys);
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        ScrollBox1->addAction(action);
        ArrangeActions.push_back(action);
        // The table is local and gone by the time a key is pressed. The command is therefore
        // copied, and the lambda below keeps its own copy instead of a reference to the row.
        const std::function<void(TMain&)> run = def.Run;
        // The slot is a lambda and not a TMain method, so it calls Guard itself. The focus test
        // sits here once for all rows, and AlignSelection and its siblings do not repeat it.
        connect(action, &QAction::triggered, this, [this, run] {
            Guard([&] {
                if (EditViewIsActiveControl())
                    run(*this);
            });
        });
    }
}

void TMain::aGridStepExecute()
{
    const std::optional<double> mm = Prompts.ChooseGridStep(Grid.StepMm);
    // Written as a negated range so that NaN is refused too, since every comparison with it is
    // false. Both ends are allowed: 0.01 and 100 pass, while 0.005 is dropped without a message
    // and the old step stays.
    if (!mm || !(*mm >= 0.01 && *mm <= 100.0))
        return;
    SetGridStep(*mm);
}

void TMain::aGridExecute()
{
    // Qt flips a checkable action before it emits triggered, so isChecked already gives the new
    // state.
    Grid.Enabled = aGrid->isChecked();
    ShowSymbol();  // the grid's dots
}

void TMain::aTransformExecute()
{
    TGisSymbol* symbol = Document.ShownSymbol();
    // Tested before the dialog, so that nobody fills in fields with nothing to transform. Neither
    // the pick tool nor the focus matters here.
    if (Document.Selection.Empty() || !symbol)
        return;
    const std::optional<TTransformFieldTexts> texts = Prompts.ChooseTransform();
    if (!texts)
        return;
    // Opened only after the dialog was confirmed; a cancelled one starts no edit.
    TEditScope edit(Document, QStringLiteral("преобразование"));
    // Turns the three answers into an optional: Yes is true, No is false, and a dismissed question
    // is an empty value, which keeps it distinct from No.
    const auto convert = [this](const QString& question) -> std::optional<bool> {
        switch (Prompts.AskYesNoOrDismiss(question)) {
        case TYesNoAnswer::Yes: return true;
        case TYesNoAnswer::No: return false;
        case TYesNoAnswer::Dismissed: break;
        }
        return std::nullopt;
    };
    const TTransformRun run = RunTypedTransform(*symbol, Document.Selection.Items, *texts, std::nullopt, convert);
    // When nothing was applied, the refresh and the note are both skipped.
    if (!run.Applied)
        return;
    RefreshAfterEdit({.Box = true, .View = true, .ObjectPanel = true});
    // The note comes after the refresh, so the changed strokes are already in the view when the
    // message opens.
    if (!run.Note.isEmpty())
        Prompts.ShowMessage(run.Note);
}

void TMain::aSelectAllExecute()
{
    const TGisSymbol* symbol = Document.ShownSymbol();
    if (!EditViewIsActiveControl() || !symbol)
        return;
    // Only the selection changes, so there is no edit scope and no undo step. The symbol's index
    // is passed because selection items store it beside the stroke's index.
    Document.Selection.Items = SelectAllStrokes(*symbol, Document.CurrentSymbol);
    RefreshAfterEdit({.Box = true, .View = true, .ObjectPanel = true});
}

void TMain::aSelectNoneExecute()
{
    if (!EditViewIsActiveControl() || Document.Selection.Empty())
        return;
    Document.Selection.Clear();
    RefreshAfterEdit({.View = true, .ObjectPanel = true});
}

namespace {

// Runs `command` on the selection of the shown symbol as one undo step
// when `allowed` says the selection is enough for it.
template <typename F>
void ChangeSelection(TMain& main, const QString& label, bool TSelectionCommands::*allowed, F&& command)
{
    TEditScope edit(main.Document, label);
    TGisSymbol* symbol = main.Document.ShownSymbol();
    // The member pointer picks which flag decides. The symbol goes in unchecked and is
    // dereferenced right after, so this guard relies on the flags being false for a null symbol.
    if (!(SelectionCommandsFor(symbol, main.Document.Selection.Items).*allowed))
        return;
    // The selection is handed over to be read and is not replaced, so the same strokes stay
    // selected and further commands can follow on them.
    command(*symbol, main.Document.Selection.Items);
    main.RefreshAfterEdit({.Box = true, .View = true, .ObjectPanel = true});
}

}  // namespace

void TMain::AlignSelection(TAlignEdge edge)
{
    ChangeSelection(*this, QStringLiteral("выравнивание"), &TSelectionCommands::Align,
                    [edge](TGisSymbol& s, const TGisSelection& sel) { AlignStrokes(s, sel, edge); });
}

void TMain::DistributeSelection(TSpreadAxis axis)
{
    ChangeSelection(*this, QStringLiteral("распределение"), &TSelectionCommands::Distribute,
                    [axis](TGisSymbol& s, const TGisSelection& sel) { DistributeStrokes(s, sel, axis); });
}

void TMain::CentreSelectionOnOrigin()
{
    // Centring is allowed on the same terms as deleting, so it borrows that flag; aligning and
    // distributing use flags of their own.
    ChangeSelection(*this, QStringLiteral("центрирование"), &TSelectionCommands::Delete,
                    [](TGisSymbol& s, const TGisSelection& sel) { CentreOnOrigin(s, sel); });
}

// Stores the value as given; the range is checked by aGridStepExecute, and another caller has to
// do the same.
void TMain::SetGridStep(double mm)
{
    Grid.StepMm = mm;
    // With the grid off there are no dots to redraw. The new step is kept and shows when
    // aGridExecute turns the grid on.
    if (Grid.Enabled)
        ShowSymbol();
}
