/*
 * Edits the strokes of one symbol as named by a selection. Commands that remove or move strokes
 * first turn the indices into flags, since the indices shift as they work. Those that change which
 * strokes exist or their order return the selection to use next: empty after deleting or
 * restacking, the new strokes after a paste.
 */
#include "editor/editing/ObjectCommands.h"

#include "library/ModelEdits.h"
#include "render/geometry/Numbers.h"

#include <cstddef>

namespace {

// One flag per stroke: is it named by the selection?
std::vector<bool> SelectedStrokes(const TGisSymbol& symbol, const TGisSelection& selection)
{
    // Items that name no stroke are ignored, and a stroke named twice is flagged once.
    std::vector<bool> selected(symbol.Strokes.size(), false);
    for (const TGisSelectItem& item : selection)
        if (item.StrokeIndex >= 0 && std::size_t(item.StrokeIndex) < selected.size())
            selected[std::size_t(item.StrokeIndex)] = true;
    return selected;
}

// A stable partition by identity, not by index: moving one stroke shifts the
// indices of the others, so the selection's indices are resolved first.
void Reorder(TGisSymbol& symbol, const TGisSelection& selection, bool selectedFirst)
{
    const std::vector<bool> selected = SelectedStrokes(symbol, selection);
    std::vector<TGisStroke> order;
    order.reserve(symbol.Strokes.size());
    // Each pass takes one group in its existing order. With strokes A B C D and B selected,
    // bringing to front gives A C D B and sending to back gives B A C D.
    for (const bool pass : {selectedFirst, !selectedFirst})
        for (std::size_t i = 0; i < symbol.Strokes.size(); ++i)
            if (selected[i] == pass)
                order.push_back(std::move(symbol.Strokes[i]));
    SetStrokes(symbol, std::move(order));
}

int32_t Mirrored(int32_t v, int32_t centre)
{
    // The reflection is 2 * centre - v: about centre 10, 4 goes to 16.
    return WrapSub(WrapAdd(centre, centre), v);
}

}  // namespace

TGisSelection DeleteStrokes(TGisSymbol& symbol, const TGisSelection& selection)
{
    const std::vector<bool> selected = SelectedStrokes(symbol, selection);
    std::size_t j = 0;
    // Compacts in place: k reads and j is the next slot to fill. Deleting B from A B C empties it,
    // then C moves from slot 2 to slot 1 and j ends at 2. Strokes that had no points before the
    // call are dropped as well.
    for (std::size_t k = 0; k < symbol.Strokes.size(); ++k) {
        TGisStroke& stroke = symbol.Strokes[k];
        if (selected[k])
            SetPoints(stroke, {});
        if (stroke.Points.empty())
            continue;
        // Until something is dropped both indices agree, and the test avoids moving a stroke onto
        // itself.
        if (j != k)
            symbol.Strokes[j] = std::move(stroke);
        ++j;
    }
    ResizeStrokes(symbol, j);
    return {};
}

TGisSelection BringStrokesToFront(TGisSymbol& symbol, const TGisSelection& selection)
{
    Reorder(symbol, selection, false);
    return {};
}

TGisSelection SendStrokesToBack(TGisSymbol& symbol, const TGisSelection& selection)
{
    Reorder(symbol, selection, true);
    return {};
}

std::vector<TGisStroke> CopyStrokes(const TGisSymbol& symbol, const TGisSelection& selection)
{
    std::vector<TGisStroke> copies;
    // Copies follow the order of the selection, not the drawing order, and a stroke named twice is
    // copied twice.
    for (const TGisSelectItem& item : selection)
        if (item.StrokeIndex >= 0 && std::size_t(item.StrokeIndex) < symbol.Strokes.size())
            copies.push_back(symbol.Strokes[std::size_t(item.StrokeIndex)]);
    return copies;
}

TGisSelection PasteStrokes(TGisSymbol& symbol, int32_t symbolIndex, const std::vector<TGisStroke>& clipboard)
{
    TGisSelection pasted;
    for (const TGisStroke& stroke : clipboard) {
        TGisSelectItem item;
        item.SymbolIndex = symbolIndex;
        // Taken before the append, when the size is the index the new stroke will get.
        item.StrokeIndex = int32_t(symbol.Strokes.size());
        pasted.push_back(item);
        AppendStroke(symbol, stroke);
    }
    return pasted;
}

void NudgeStrokes(TGisSymbol& symbol, const TGisSelection& selection, int32_t dx, int32_t dy)
{
    // Going through flags moves a stroke once even if the selection names it twice.
    const std::vector<bool> selected = SelectedStrokes(symbol, selection);
    for (std::size_t i = 0; i < symbol.Strokes.size(); ++i) {
        if (!selected[i])
            continue;
        TGisStroke& stroke = symbol.Strokes[i];
        for (TPoint& p : stroke.Points) {
            p.X = WrapAdd(p.X, dx);
            p.Y = WrapAdd(p.Y, dy);
        }
        UpdateStrokeBounds(stroke);
    }
}

void MirrorStroke(TGisStroke& stroke, TMirrorAxis axis)
{
    if (axis == TMirrorAxis::Horizontal) {
        // The centre comes from the stored bounds, so they must be up to date on entry. Bounds 10
        // to 15 give a half of 2.5, rounded to 2, and centre 12, so the mirrored stroke spans 9 to
        // 14. Subtracting as doubles avoids overflow for bounds far apart.
        const int32_t cx = stroke.MinX + RoundHalfEven((double(stroke.MaxX) - stroke.MinX) / 2.0);
        for (TPoint& p : stroke.Points)
            p.X = Mirrored(p.X, cx);
    } else {
        const int32_t cy = stroke.MinY + RoundHalfEven((double(stroke.MaxY) - stroke.MinY) / 2.0);
        for (TPoint& p : stroke.Points)
            p.Y = Mirrored(p.Y, cy);
    }
    // An uneven span can shift by a unit as it is mirrored, so the bounds are worked out again
    // from the points.
    UpdateStrokeBounds(stroke);
}
