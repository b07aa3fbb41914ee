// The object commands: delete, front, back, copy, paste, the four nudges and
// the two mirrors. Each handler checks its guard, runs the model command of
// ObjectCommands.h and refreshes the view.
#include "TMain.h"

#include "GuardedConnect.h"
#include "ObjectCommands.h"

#include <QAction>
#include <QApplication>
#include <QScrollArea>
#include <QToolButton>

namespace {

// Delete, front and back: with the pick tool and a selection, the command
// takes the selection and leaves the one it returns (empty).
void ChangeSelectedStrokes(TMain& main, TGisSelection (*command)(TGisSymbol&, const TGisSelection&))
{
    TMain::TEditScope edit(main);
    TGisSymbol* symbol = main.ShownSymbol();
    if (!main.sbPick->isChecked() || main.Selection.empty() || !symbol)
        return;
    main.Selection = command(*symbol, main.Selection);
    main.ShowSymbol(main.CurrentSymbol);
    main.ShowObjectProperties();
}

enum class TNudge { Up, Down, Left, Right };

void Nudge(TMain& main, TNudge direction)
{
    TMain::TEditScope edit(main);
    TGisSymbol* symbol = main.ShownSymbol();
    if (!main.CanvasIsActiveControl() || !main.sbPick->isChecked() || main.Selection.empty() || !symbol)
        return;
    // Y grows upwards in symbol units.
    const int32_t dx = direction == TNudge::Left ? -kNudgeStep : direction == TNudge::Right ? kNudgeStep : 0;
    const int32_t dy = direction == TNudge::Down ? -kNudgeStep : direction == TNudge::Up ? kNudgeStep : 0;
    NudgeStrokes(*symbol, main.Selection, dx, dy);
    main.UpdateSelectionBounds();
    main.ShowObjectProperties();
    main.ShowSymbol(main.CurrentSymbol);
}

void Mirror(TMain& main, TMirrorAxis axis)
{
    TMain::TEditScope edit(main);
    // The mirrors act on the one stroke the panel shows, whatever the tool.
    if (main.panelObject->isHidden())
        return;
    TGisStroke* stroke = main.SelectedStroke();
    if (!stroke)
        return;
    MirrorStroke(*stroke, axis);
    main.UpdateSelectionBounds();
    main.ShowSymbol(main.Selection[0].SymbolIndex);
    main.ShowObjectProperties();
}

}  // namespace

void TMain::ConnectObjectCommands()
{
    ConnectGuarded(this, sbObjectDel, &QToolButton::clicked, &TMain::sbObjectDelClick);
    ConnectGuarded(this, sbObjectFront, &QToolButton::clicked, &TMain::sbObjectFrontClick);
    ConnectGuarded(this, sbObjectBack, &QToolButton::clicked, &TMain::sbObjectBackClick);
    ConnectGuarded(this, SpeedButton1, &QToolButton::clicked, &TMain::SpeedButton1Click);
    ConnectGuarded(this, SpeedButton2, &QToolButton::clicked, &TMain::SpeedButton2Click);
    ConnectGuarded(this, aCopy, &QAction::triggered, &TMain::aCopyExecute);
    ConnectGuarded(this, aPaste, &QAction::triggered, &TMain::aPasteExecute);
    ConnectGuarded(this, aKeyTop, &QAction::triggered, &TMain::aKeyTopExecute);
    ConnectGuarded(this, aKeyBottom, &QAction::triggered, &TMain::aKeyBottomExecute);
    ConnectGuarded(this, aKeyLeft, &QAction::triggered, &TMain::aKeyLeftExecute);
    ConnectGuarded(this, aKeyRight, &QAction::triggered, &TMain::aKeyRightExecute);
    ConnectGuarded(this, aDelete, &QAction::triggered, &TMain::aDeleteExecute);
    connect(qApp, &QApplication::focusChanged, this, [this] { ApplicationEvents1Message(); });
    ApplicationEvents1Message();
}

bool TMain::CanvasIsActiveControl() const
{
    const QWidget* focus = focusWidget();
    return focus && (focus == ScrollBox1 || ScrollBox1->isAncestorOf(focus));
}

void TMain::ApplicationEvents1Message()
{
    // A disabled action lets its key through to the focused field.
    const bool canvas = CanvasIsActiveControl();
    for (QAction* action : {aCopy, aPaste, aKeyTop, aKeyBottom, aKeyLeft, aKeyRight, aDelete})
        action->setEnabled(canvas);
}

void TMain::sbObjectDelClick()
{
    ChangeSelectedStrokes(*this, DeleteStrokes);
}

void TMain::sbObjectFrontClick()
{
    ChangeSelectedStrokes(*this, BringStrokesToFront);
}

void TMain::sbObjectBackClick()
{
    ChangeSelectedStrokes(*this, SendStrokesToBack);
}

void TMain::aCopyExecute()
{
    const TGisSymbol* symbol = ShownSymbol();
    if (!CanvasIsActiveControl() || !sbPick->isChecked() || Selection.empty() || !symbol)
        return;
    StrokeClipboard = CopyStrokes(*symbol, Selection);
}

void TMain::aPasteExecute()
{
    TEditScope edit(*this);
    TGisSymbol* symbol = ShownSymbol();
    if (!CanvasIsActiveControl() || !sbPick->isChecked() || StrokeClipboard.empty() || !symbol)
        return;
    Selection = PasteStrokes(*symbol, CurrentSymbol, StrokeClipboard);
    UpdateSelectionBounds();
    ShowObjectProperties();
    ShowSymbol(CurrentSymbol);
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
