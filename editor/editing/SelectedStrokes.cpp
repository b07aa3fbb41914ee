/*
 * Reduces a selection to distinct stroke indices, from which the union box is built, and shifts
 * single strokes. Only StrokeIndex is read, so the caller must pass the symbol the selection
 * belongs to.
 */
#include "editor/editing/SelectedStrokes.h"

#include "render/geometry/Numbers.h"

#include <algorithm>

std::vector<std::size_t> SelectedStrokeIndices(const TGisSymbol& symbol, const TGisSelection& selection)
{
    std::vector<bool> seen(symbol.Strokes.size(), false);
    std::vector<std::size_t> out;
    for (const TGisSelectItem& item : selection) {
        if (item.StrokeIndex < 0 || std::size_t(item.StrokeIndex) >= symbol.Strokes.size())
            continue;
        const std::size_t i = std::size_t(item.StrokeIndex);
        // Entries 2, 0, 2 and -1 on a symbol of three strokes give 2, 0.
        if (seen[i])
            continue;
        seen[i] = true;
        out.push_back(i);
    }
    return out;
}

std::optional<TSelectionBox> SelectedBox(const TGisSymbol& symbol, const TGisSelection& selection)
{
    std::optional<TSelectionBox> box;
    for (const std::size_t i : SelectedStrokeIndices(symbol, selection)) {
        const TGisStroke& s = symbol.Strokes[i];
        if (!box) {
            // The first stroke seeds the box; starting from zeros would stretch a stroke at 10..20
            // to 0..20.
            box = TSelectionBox{s.MinX, s.MinY, s.MaxX, s.MaxY, 0, 0};
            continue;
        }
        box->MinX = std::min(box->MinX, s.MinX);
        box->MinY = std::min(box->MinY, s.MinY);
        box->MaxX = std::max(box->MaxX, s.MaxX);
        box->MaxY = std::max(box->MaxY, s.MaxY);
    }
    return box;
}

void TranslateStroke(TGisStroke& stroke, int32_t dx, int32_t dy)
{
    for (TPoint& p : stroke.Points) {
        p.X = WrapAdd(p.X, dx);
        p.Y = WrapAdd(p.Y, dy);
    }
    UpdateStrokeBounds(stroke);
}
