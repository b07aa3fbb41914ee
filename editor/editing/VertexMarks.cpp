/*
 * Resolves the first selected entry to a stroke, copies its points as marks if its kind has
 * draggable vertices, and matches the hit against it.
 */
#include "editor/editing/VertexMarks.h"

#include "editor/editing/SelectionBox.h"

TVertexMarks VertexMarksOf(const TGisSymbols& library, const TEditSelection& selection, const TGisSelectItem& hit)
{
    TVertexMarks marks;
    if (selection.Empty())
        return marks;
    const TGisSelectItem& item = selection.Items[0];
    const TGisStroke* stroke = SelectedStroke(library, item);
    if (!stroke || (stroke->Kind != skPolyline && stroke->Kind != skPolygon))
        return marks;
    marks.Points = stroke->Points;
    // The hit may name a vertex of another stroke, and Hovered must stay a valid index into
    // Points.
    if (hit.OnVertex == 1 && hit.SymbolIndex == item.SymbolIndex && hit.StrokeIndex == item.StrokeIndex &&
        hit.PointIndex >= 0 && std::size_t(hit.PointIndex) < marks.Points.size())
        marks.Hovered = hit.PointIndex;
    return marks;
}
