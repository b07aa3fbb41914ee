/*
 * Switches the window between its tool objects, setting the stroke kind first where several
 * buttons share one tool, and clears what the tools hold when the symbol changes.
 */
#include "CanvasTools.h"

TCanvasTool& TCanvasTools::Activate(TToolButton button)
{
    switch (button) {
    case TToolButton::Pick: Current = &Pick; break;
    case TToolButton::Edit: Current = &Vertex; break;
    case TToolButton::Polygon:
    case TToolButton::Line:
        Path.SetKind(button == TToolButton::Polygon ? skPolygon : skPolyline);
        Current = &Path;
        break;
    case TToolButton::Section:
    case TToolButton::Ellipse:
    case TToolButton::Rectangle:
        TwoPoint.SetKind(button == TToolButton::Section   ? skPolyline
                         : button == TToolButton::Ellipse ? skOval
                                                          : skRectangle);
        Current = &TwoPoint;
        break;
    }
    return *Current;
}

// Goes through all four tools, not just the active one, since a press or shape can remain in a
// tool that was switched away from. Current stays as it is.
void TCanvasTools::DropPresses()
{
    for (TCanvasTool* tool : {static_cast<TCanvasTool*>(&Pick), static_cast<TCanvasTool*>(&Vertex),
                              static_cast<TCanvasTool*>(&Path), static_cast<TCanvasTool*>(&TwoPoint)})
        tool->DropPress();
    // A polyline or polygon under way belongs to the symbol it was begun in.
    Path.SetShape({});
}
