/*
 * Turns a press and a release into one stroke with two points; Press stores the first, Move only
 * previews, and Release hands both to AddNewStroke.
 */
#include "TwoPointTool.h"

#include "NewStroke.h"

TToolEffects TTwoPointTool::Press(const TToolContext&, const TToolEvent& e)
{
    Cancelled = false;
    PressAt = e.At;
    Pressed = true;
    return {};
}

TToolFeedback TTwoPointTool::Move(const TToolContext&, const TToolEvent& e)
{
    TToolFeedback feedback;
    if (!Pressed)
        return feedback;
    feedback.Kind = TToolFeedback::TKind::Shape;
    feedback.ShapeKind = Kind;
    feedback.Points = {PressAt, e.At};
    return feedback;
}

TToolEffects TTwoPointTool::Release(const TToolContext& c, const TToolEvent& e)
{
    if (!Pressed)
        return {};
    // Cleared before the stroke is tried, so a refused one ends the drag too.
    Pressed = false;
    if (!AddNewStroke(c, BoxRule(), Kind, {PressAt, e.At}))
        return {};
    return TToolEffects{true, true};
}

QString TTwoPointTool::EditLabel() const
{
    return QStringLiteral("добавление объекта");
}
