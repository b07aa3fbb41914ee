/*
 * Drags one vertex of a stroke. Press makes the hit vertex the whole selection, Move previews the
 * change on a copy of the points, and Release writes it into the library's stroke. The tool does
 * not store the vertex: Move and Release read it from the first selection entry, so that entry has
 * to last through the drag.
 */
#include "editor/editing/VertexTool.h"

#include "editor/editing/SelectionBox.h"
#include "editor/editing/VertexMarks.h"

TToolEffects TVertexTool::Press(const TToolContext& c, const TToolEvent& e)
{
    Cancelled = false;
    const TGisSelectItem hit = c.HitTest(e.At);
    if (hit.OnVertex == 1) {
        c.Selection.Items = {hit};
        PressAt = e.At;
        Pressed = true;
    }
    return {};
}

TToolFeedback TVertexTool::Move(const TToolContext& c, const TToolEvent& e)
{
    TToolFeedback feedback;
    // The dragged vertex still stands at its old place for this test.
    const TGisSelectItem hit = c.HitTest(e.At);
    const TPoint at = c.Snap(e.At);
    // Looked up afresh on each move; if the entry no longer resolves, there is just no preview.
    const TGisStroke* stroke =
        Pressed && !c.Selection.Empty() ? SelectedStroke(c.Library, c.Selection.Items[0]) : nullptr;
    if (stroke) {
        const int32_t vertex = c.Selection.Items[0].PointIndex;
        feedback.Kind = TToolFeedback::TKind::Shape;
        feedback.ShapeKind = stroke->Kind;
        feedback.Points = stroke->Points;
        if (vertex >= 0 && std::size_t(vertex) < feedback.Points.size())
            feedback.Points[std::size_t(vertex)] = at;
    }
    // Built from the stored stroke, so during a drag the marks stay at the old places; they are
    // also given when no button is down.
    const TVertexMarks marks = VertexMarksOf(c.Library, c.Selection, hit);
    feedback.VertexMarks = marks.Points;
    feedback.HoveredMark = marks.Hovered;
    feedback.Cursor = hit.OnVertex == 1 ? kCursorPolygonEdit : hit.OnEdge == 1 ? kCursorPolygonLine : kCursorPolygon;
    return feedback;
}

TToolEffects TVertexTool::Release(const TToolContext& c, const TToolEvent& e)
{
    if (!Pressed)
        return {};
    // Cleared before the lookup, so the drag ends even if the stroke is gone.
    Pressed = false;
    TGisStroke* stroke = c.Selection.Empty() ? nullptr : SelectedStroke(c.Library, c.Selection.Items[0]);
    if (!stroke)
        return {};
    // Snapped before the write below, with the vertex still at its old place, as in Move.
    const TPoint at = c.Snap(e.At);
    const int32_t vertex = c.Selection.Items[0].PointIndex;
    if (vertex >= 0 && std::size_t(vertex) < stroke->Points.size())
        stroke->Points[std::size_t(vertex)] = at;
    UpdateStrokeBounds(*stroke);
    c.Selection.Fit(c.Library, BoxRule());
    return TToolEffects{true, true};
}

QString TVertexTool::EditLabel() const
{
    return QStringLiteral("перемещение вершины");
}
