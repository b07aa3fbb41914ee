/*
 * Resolves selection entries to strokes of the library and measures the box around them. Lookups
 * go through the const SelectedStroke, which checks both indices. Both centring functions start
 * from SelectedStrokesBox and differ in the rounding and in what they do when no stroke is named.
 */
#include "editor/editing/SelectionBox.h"

#include "render/geometry/Numbers.h"

#include <algorithm>

const TGisStroke* SelectedStroke(const TGisSymbols& library, const TGisSelectItem& item)
{
    // A miss from HitTestStroke carries -1 in both indices and ends here.
    if (item.SymbolIndex < 0 || std::size_t(item.SymbolIndex) >= library.Items.size())
        return nullptr;
    const TGisSymbol& symbol = library.Items[std::size_t(item.SymbolIndex)];
    if (item.StrokeIndex < 0 || std::size_t(item.StrokeIndex) >= symbol.Strokes.size())
        return nullptr;
    return &symbol.Strokes[std::size_t(item.StrokeIndex)];
}

TGisStroke* SelectedStroke(TGisSymbols& library, const TGisSelectItem& item)
{
    // The cast only gives back the write access the caller's library already had.
    return const_cast<TGisStroke*>(SelectedStroke(std::as_const(library), item));
}

bool SelectionItemValid(const TGisSymbols& library, const TGisSelectItem& item)
{
    return SelectedStroke(library, item) != nullptr;
}

std::optional<TSelectionBox> SelectedStrokesBox(const TGisSymbols& library, const TGisSelection& selection)
{
    std::optional<TSelectionBox> box;
    // A stroke named twice needs no filtering, as it cannot change the union.
    for (const TGisSelectItem& item : selection) {
        const TGisStroke* s = SelectedStroke(library, item);
        if (!s)
            continue;
        if (!box) {
            box = TSelectionBox{s->MinX, s->MinY, s->MaxX, s->MaxY, 0, 0};
            continue;
        }
        box->MinX = std::min(box->MinX, s->MinX);
        box->MinY = std::min(box->MinY, s->MinY);
        box->MaxX = std::max(box->MaxX, s->MaxX);
        box->MaxY = std::max(box->MaxY, s->MaxY);
    }
    return box;
}

TSelectionBox ViewSelectionBox(const TGisSymbols& library, const TGisSelection& selection,
                               const TSelectionBox& previous)
{
    std::optional<TSelectionBox> box = SelectedStrokesBox(library, selection);
    if (!box)
        return previous;
    // Sides 1 and 4 give 1 + Round(1.5) = 3. The subtraction is done in double because the size
    // can exceed the 32-bit range.
    box->CentreX = box->MinX + RoundHalfEven((double(box->MaxX) - box->MinX) / 2.0);
    box->CentreY = box->MinY + RoundHalfEven((double(box->MaxY) - box->MinY) / 2.0);
    return *box;
}

TSelectionBox SelectionBounds(const TGisSymbols& library, const TGisSelection& selection, const TSelectionBox& previous)
{
    TSelectionBox box = SelectedStrokesBox(library, selection).value_or(previous);
    // Here sides 1 and 4 give Round(2.5) = 2, as a half goes to the even number.
    box.CentreX = RoundHalfEven(box.MinX + (double(box.MaxX) - box.MinX) / 2);
    box.CentreY = RoundHalfEven(box.MinY + (double(box.MaxY) - box.MinY) / 2);
    return box;
}
