/*
 * Press decides what a drag will do, Move previews it, and Release applies it to the library or
 * picks strokes by rubber band. Mode and PressAt carry the decision on from the press, while the
 * selection's box, pivot and rotate mode live in the shared context. The strokes change only on
 * Release, so each Move measures from the same start.
 */
#include "editor/editing/PickTool.h"

namespace {

// Whether DragTransformPoint moves the selection for this frame: every
// code but the eight side and corner handles does, in either mode.
bool Translates(const TDragFrame& f)
{
    return f.DragMode < 1 || f.DragMode > 8;
}

// The end of the drag, moved so that a move lands on the grid.
TPoint DragEnd(const TToolContext& c, TPoint press, TPoint current, const TDragFrame& f)
{
    // Resizing and rotating take the mouse point as it is. Move and Release both come through
    // here, so the preview ends where the strokes will.
    return Translates(f) ? c.SnapMove(press, current, f.Box) : current;
}

}  // namespace

TDragFrame TPickTool::Frame(const TEditSelection& s) const
{
    return TDragFrame{s.Box, s.PivotX, s.PivotY, Mode, s.RotateMode};
}

QString TPickTool::EditLabel() const
{
    if (Pressed && Mode != hcNone && Mode != hcCentre)
        return PressRotateMode ? QStringLiteral("поворот") : QStringLiteral("изменение размера");
    return QStringLiteral("перемещение");
}

TToolEffects TPickTool::Press(const TToolContext& c, const TToolEvent& e)
{
    TEditSelection& selection = c.Selection;
    Cancelled = false;
    const TGisSelectItem hit = c.HitTest(e.At);
    Mode = HitTestHandle(c.View, e.At, selection.Box, selection.RotateMode, selection.Empty());
    if (Mode == hcCentre && !selection.Empty()) {
        selection.RotateMode = !selection.RotateMode;
        Pressed = true;
    } else if (Mode != hcNone && !selection.Empty()) {
        Pressed = true;  // a handle beats a stroke under it
    } else if (hit.SymbolIndex < 0 || hit.StrokeIndex < 0) {
        selection.Clear();
        Pressed = false;
    } else {
        // A member of the selection drags the whole selection.
        if (FindInSelection(selection.Items, hit.SymbolIndex, hit.StrokeIndex) == -1) {
            // The handles of a new pick start in resize mode; a press on a member keeps both the
            // selection and its rotate mode.
            selection.Items = {hit};
            selection.RotateMode = false;
        }
        Pressed = true;
    }
    PressRotateMode = selection.RotateMode;
    PressAt = e.At;
    // Refitted once the selection has changed, since Frame takes the box and pivot of the coming
    // drag from it.
    selection.Fit(c.Library, BoxRule());
    return TToolEffects{selection.Empty(), true};
}

TToolFeedback TPickTool::Move(const TToolContext& c, const TToolEvent& e)
{
    TToolFeedback feedback;
    // The cursor stays as it is while the selection is dragged.
    if (Pressed) {
        if (c.Symbol()) {
            feedback.Kind = TToolFeedback::TKind::DragSelection;
            feedback.Press = PressAt;
            feedback.Frame = Frame(c.Selection);
            feedback.Current = DragEnd(c, PressAt, e.At, feedback.Frame);
        }
        return feedback;
    }
    // After a cancel the button may still be down; the flag keeps a band from appearing until the
    // next press.
    if (e.Shift.Held(Qt::LeftButton) && !Cancelled) {
        feedback.Kind = TToolFeedback::TKind::RubberBand;
        feedback.Points = {PressAt, e.At};
    }
    const TEditSelection& s = c.Selection;
    const int32_t code = HitTestHandle(c.View, e.At, s.Box, s.RotateMode, s.Empty());
    if (e.Shift.Shift() || code == hcNone)
        feedback.Cursor = e.Shift.Held(Qt::RightButton) ? kCursorHandMove : kCursorPick;
    else
        feedback.Cursor = HandleCursor(code, s.RotateMode);
    return feedback;
}

TToolEffects TPickTool::Release(const TToolContext& c, const TToolEvent& e)
{
    if (Cancelled)
        return {};
    TToolEffects effects{false, true};
    if (Pressed) {
        // Taken before the strokes move: the transform needs the box as it stood during the drag.
        const TDragFrame frame = Frame(c.Selection);
        TransformSelection(c.Library, c.Selection.Items, PressAt, DragEnd(c, PressAt, e.At, frame), frame);
        effects.ObjectPanel = true;
    } else if (e.Button == Qt::LeftButton) {
        c.Selection.Items.clear();
        // A click without a drag gives a band of no size, which still picks the strokes whose box
        // holds the point.
        if (c.Symbol())
            c.Selection.Items = SelectInRect(*c.Symbol(), c.SymbolIndex, PressAt.X, PressAt.Y, e.At.X, e.At.Y);
        effects.ObjectPanel = true;
    }
    Pressed = false;
    c.Selection.Fit(c.Library, BoxRule());
    return effects;
}
