#include "editor/editing/TwoPointTool.h"

#include "editor/editing/NewStroke.h"

#include <cmath>

namespace {

// The segment, oval and rectangle tools do not catch their points on
// vertices; with the grid on they snap like every other tool.
TPoint Placed(const TToolContext& c, TPoint p)
{
    return c.Grid.Enabled ? c.Snap(p) : p;
}

}  // namespace

TToolEffects TTwoPointTool::Press(const TToolContext& c, const TToolEvent& e)
{
    Cancelled = false;
    PressAt = e.At;
    Pressed = true;
    PlacedAt = Placed(c, e.At);
    return {};
}

TToolFeedback TTwoPointTool::Move(const TToolContext& c, const TToolEvent& e)
{
    TToolFeedback feedback;
    if (!Pressed)
        return feedback;
    feedback.Kind = TToolFeedback::TKind::Shape;
    feedback.ShapeKind = Kind;
    feedback.Points = {PlacedAt, Placed(c, e.At)};
    return feedback;
}

TToolEffects TTwoPointTool::Release(const TToolContext& c, const TToolEvent& e)
{
    if (!Pressed)
        return {};
    Pressed = false;
    // A click, or a drag shorter than the snap reach, is no shape: it would
    // save a stroke of (next to) no size. The redraw takes the feedback away.
    const TPoint end = Placed(c, e.At);
    const double dragged = std::hypot(double(e.At.X) - PressAt.X, double(e.At.Y) - PressAt.Y);
    if (dragged < SnapReach(c.View.ViewScale) || end == PlacedAt)
        return TToolEffects{false, true};
    if (!AddNewStroke(c, BoxRule(), Kind, {PlacedAt, end}))
        return {};
    return TToolEffects{true, true};
}

QString TTwoPointTool::EditLabel() const
{
    return QStringLiteral("добавление объекта");
}
