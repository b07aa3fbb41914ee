/*
 * Collects snapped points press by press and turns them into a stroke on a double click. Drawing
 * is true while NewPoints holds a shape under way: Press starts or extends it, Move previews it,
 * and DoubleClick and Cancel end it.
 */
#include "editor/editing/PathTool.h"

#include "editor/editing/NewStroke.h"

#include <utility>

TToolEffects TPathTool::Press(const TToolContext& c, const TToolEvent& e)
{
    Cancelled = false;
    // The double click's own press has already placed its point.
    if (e.Shift.Double)
        return {};
    const TPoint at = c.Snap(e.At);
    if (Drawing)
        NewPoints.push_back(at);
    else
        NewPoints = {at};
    Pressed = true;
    Drawing = true;
    return {};
}

TToolFeedback TPathTool::Move(const TToolContext& c, const TToolEvent& e)
{
    TToolFeedback feedback;
    if (!Drawing)
        return feedback;
    feedback.Kind = TToolFeedback::TKind::Shape;
    feedback.ShapeKind = Kind;
    feedback.Points = NewPoints;
    // Goes into the feedback's copy of the points, so the mouse position joins the shape only
    // through a press.
    feedback.Points.push_back(c.Snap(e.At));
    return feedback;
}

TToolEffects TPathTool::Release(const TToolContext&, const TToolEvent&)
{
    Pressed = false;
    return {};
}

TToolEffects TPathTool::DoubleClick(const TToolContext& c)
{
    if (!Drawing)
        return {};
    // The shape ends here even when AddNewStroke refuses it; the clear below is needed because a
    // moved-from vector has no specified contents.
    std::vector<TPoint> points = std::move(NewPoints);
    Drawing = false;
    NewPoints.clear();
    if (!AddNewStroke(c, BoxRule(), Kind, std::move(points)))
        return {};
    return TToolEffects{true, true};
}

TToolEffects TPathTool::Cancel(const TToolContext& c)
{
    const bool had = Drawing;
    TEditTool::Cancel(c);
    Drawing = false;
    NewPoints.clear();
    return TToolEffects{false, had};
}

void TPathTool::SetShape(std::vector<TPoint> points)
{
    NewPoints = std::move(points);
    Drawing = !NewPoints.empty();
}

QString TPathTool::EditLabel() const
{
    return QStringLiteral("добавление объекта");
}
