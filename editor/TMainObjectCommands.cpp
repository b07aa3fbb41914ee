// The object commands: delete, front, back, copy, paste, the four nudges and
// the two mirrors. Each handler checks its guard, runs the model command of
// ObjectCommands.h and refreshes the view.
#include "editor/TMain.h"

#include "editor/ObjectPropertiesPanel.h"
#include "editor/TopPanel.h"

#include "editor/GuardedConnect.h"
#include "editor/editing/ObjectCommands.h"

#include <QAction>
#include <QApplication>
#include <QScrollArea>
#include <QToolButton>

namespace {

// Delete, front and back: with the pick tool and a selection, the command
// takes the selection and leaves the one it returns (empty).
void ChangeSelectedStrokes(TMain& main, const QString& label,
                           TGisSelection (*command)(TGisSymbol&, const TGisSelection&))
{
    // The scope opens before the guards so that it spans everything up to the refresh; each early
    // return below leaves the strokes as they were.
    TEditScope edit(main.Document, label);
    TGisSymbol* symbol = main.Document.ShownSymbol();
    // There is no focus condition, unlike in Nudge and paste: the panel buttons come here too,
    // wherever the focus is. The null check protects the dereference below.
    if (!main.Tools.PickActive() || main.Document.Selection.Empty() || !symbol)
        return;
    // Selection items address strokes by index. Deleting or reordering shifts the indices, so the
    // old pairs could name other strokes and have to be replaced by the command's result.
    main.Document.Selection.Items = command(*symbol, main.Document.Selection.Items);
    main.RefreshAfterEdit({.View = true, .ObjectPanel = true});
}

enum class TNudge { Up, Down, Left, Right };

// Repeated nudges of one selection are one undo step.
QString NudgeMergeKey(const TGisSelection& selection)
{
    // Selecting strokes 3 and 5 of symbol 0 gives "nudge 0:3 0:5". The direction is not part of
    // the key, so Up followed by Left still has the same one; another selection, or the same
    // strokes in another order, gives a different key.
    QString key = QStringLiteral("nudge");
    for (const TGisSelectItem& item : selection)
        key += QStringLiteral(" %1:%2").arg(item.SymbolIndex).arg(item.StrokeIndex);
    return key;
}

void Nudge(TMain& main, TNudge direction)
{
    // The key is taken from the selection as it stands before the move. Nothing in this function
    // assigns the selection, so the next press on the same strokes builds an equal key.
    TEditScope edit(main.Document, QStringLiteral("перемещение"), NudgeMergeKey(main.Document.Selection.Items));
    TGisSymbol* symbol = main.Document.ShownSymbol();
    if (!main.EditViewIsActiveControl() || !main.Tools.PickActive() || main.Document.Selection.Empty() || !symbol)
        return;
    // Y grows upwards in symbol units.
    const int32_t dx = direction == TNudge::Left ? -kNudgeStep : direction == TNudge::Right ? kNudgeStep : 0;
    // One press moves along one axis: Left gives (-kNudgeStep, 0), Up gives (0, kNudgeStep).
    const int32_t dy = direction == TNudge::Down ? -kNudgeStep : direction == TNudge::Up ? kNudgeStep : 0;
    NudgeStrokes(*symbol, main.Document.Selection.Items, dx, dy);
    main.RefreshAfterEdit({.Box = true, .View = true, .ObjectPanel = true});
}

// Unlike the nudges, this needs neither the pick tool nor the focus in the edit view. A hidden
// panel means that there is not exactly one selected stroke, because ShowObjectProperties sets the
// visibility from that count.
void Mirror(TMain& main, TMirrorAxis axis)
{
    TEditScope edit(main.Document, QStringLiteral("отражение"));
    // The mirrors act on the one stroke the panel shows, whatever the tool.
    if (main.panelObject->isHidden())
        return;
    TGisStroke* stroke = main.Document.SelectedStroke();
    if (!stroke)
        return;
    MirrorStroke(*stroke, axis);
    main.RefreshAfterEdit({.Box = true, .View = true, .ObjectPanel = true});
}

}  // namespace

// Called from ConnectObjectPanel. Buttons and key actions share the model commands, but only the
// actions are switched by focus.
void TMain::ConnectObjectCommands()
{
    ConnectGuarded(this, Panel1->sbObjectDel, &QToolButton::clicked, &TMain::sbObjectDelClick);
    ConnectGuarded(this, Panel1->sbObjectFront, &QToolButton::clicked, &TMain::sbObjectFrontClick);
    ConnectGuarded(this, Panel1->sbObjectBack, &QToolButton::clicked, &TMain::sbObjectBackClick);
    ConnectGuarded(this, Panel1->SpeedButton1, &QToolButton::clicked, &TMain::SpeedButton1Click);
    ConnectGuarded(this, Panel1->SpeedButton2, &QToolButton::clicked, &TMain::SpeedButton2Click);
    ConnectGuarded(this, aCopy, &QAction::triggered, &TMain::aCopyExecute);
    ConnectGuarded(this, aPaste, &QAction::triggered, &TMain::aPasteExecute);
    ConnectGuarded(this, aKeyTop, &QAction::triggered, &TMain::aKeyTopExecute);
    ConnectGuarded(this, aKeyBottom, &QAction::triggered, &TMain::aKeyBottomExecute);
    ConnectGuarded(this, aKeyLeft, &QAction::triggered, &TMain::aKeyLeftExecute);
    ConnectGuarded(this, aKeyRight, &QAction::triggered, &TMain::aKeyRightExecute);
    ConnectGuarded(this, aDelete, &QAction::triggered, &TMain::aDeleteExecute);
    // The signal belongs to the application, so moves of the focus between widgets of any window
    // arrive here.
    connect(qApp, &QApplication::focusChanged, this, [this] { EditViewFocusChanged(); });
    // The signal reports later changes only, so the starting state of the actions has to be set by
    // hand.
    EditViewFocusChanged();
}

bool TMain::EditViewIsActiveControl() const
{
    // This is the window's own focus widget, which Qt remembers while another window is active, so
    // the answer does not flip when a dialog opens. It is null when nothing in the window has had
    // the focus.
    const QWidget* focus = focusWidget();
    // isAncestorOf does not count the widget itself, hence the separate comparison with
    // ScrollBox1.
    return focus && (focus == ScrollBox1 || ScrollBox1->isAncestorOf(focus));
}

void TMain::EditViewFocusChanged()
{
    // A disabled action lets its key through to the focused field.
    const bool canvas = EditViewIsActiveControl();
    // Actions added to this list must be usable in the edit view only. The handlers of copy, paste
    // and the nudges test the focus again; delete relies on this switch alone.
    for (QAction* action : {aCopy, aPaste, aKeyTop, aKeyBottom, aKeyLeft, aKeyRight, aDelete})
        action->setEnabled(canvas);
}

void TMain::sbObjectDelClick()
{
    ChangeSelectedStrokes(*this, QStringLiteral("удаление"), DeleteStrokes);
}

void TMain::sbObjectFrontClick()
{
    ChangeSelectedStrokes(*this, QStringLiteral("перенос на передний план"), BringStrokesToFront);
}

void TMain::sbObjectBackClick()
{
    ChangeSelectedStrokes(*this, QStringLiteral("перенос на задний план"), SendStrokesToBack);
}

void TMain::aCopyExecute()
{
    // Copying changes the clipboard and not the symbol, so it opens no edit scope and needs no
    // refresh. With an empty selection it returns early and the earlier clipboard stays.
    const TGisSymbol* symbol = Document.ShownSymbol();
    if (!EditViewIsActiveControl() || !Tools.PickActive() || Document.Selection.Empty() || !symbol)
        return;
    Document.StrokeClipboard = CopyStrokes(*symbol, Document.Selection.Items);
}

void TMain::aPasteExecute()
{
    TEditScope edit(Document, QStringLiteral("вставку"));
    TGisSymbol* symbol = Document.ShownSymbol();
    // The clipboard is tested here, not the selection: pasting works with nothing selected.
    if (!EditViewIsActiveControl() || !Tools.PickActive() || Document.StrokeClipboard.empty() || !symbol)
        return;
    // The pasted strokes become the selection, so a nudge right after a paste moves the new
    // strokes and not their sources. The symbol's index goes along because selection items carry
    // it.
    Document.Selection.Items = PasteStrokes(*symbol, Document.CurrentSymbol, Document.StrokeClipboard);
    RefreshAfterEdit({.Box = true, .View = true, .ObjectPanel = true});
}

void TMain::aKeyTopExecute()
{
    Nudge(*this, TNudge::Up);
}

void TMain::aKeyBottomExecute()
{
    Nudge(*this, TNudge::Down);
}

void TMain::aKeyLeftExecute()
{
    Nudge(*this, TNudge::Left);
}

void TMain::aKeyRightExecute()
{
    Nudge(*this, TNudge::Right);
}

void TMain::aDeleteExecute()
{
    sbObjectDelClick();
}

void TMain::SpeedButton1Click()
{
    Mirror(*this, TMirrorAxis::Horizontal);
}

void TMain::SpeedButton2Click()
{
    Mirror(*this, TMirrorAxis::Vertical);
}
