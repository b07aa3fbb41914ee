// The strokes a selection names and the box around them. The view and the
// mouse tools centre that box by two slightly different rules, kept side by
// side here: the view rounds half the size, the tools the middle itself.
#pragma once

#include "library/GisMapTypes.h"
#include "library/GisTypes.h"

#include <cstdint>
#include <optional>

// The box of the selected strokes with its centre, in symbol units.
struct TSelectionBox {
    int32_t MinX = 0;
    int32_t MinY = 0;
    int32_t MaxX = 0;
    int32_t MaxY = 0;
    int32_t CentreX = 0;
    int32_t CentreY = 0;
};

// The stroke the entry names, or nullptr when it names none.
const TGisStroke* SelectedStroke(const TGisSymbols& library, const TGisSelectItem& item);
TGisStroke* SelectedStroke(TGisSymbols& library, const TGisSelectItem& item);

// Whether the entry names an existing stroke of the library.
bool SelectionItemValid(const TGisSymbols& library, const TGisSelectItem& item);

// The union of the stored boxes of the strokes the selection names (centre
// left 0); nothing when it names none.
std::optional<TSelectionBox> SelectedStrokesBox(const TGisSymbols& library, const TGisSelection& selection);

// The view's box: centre at min + Round(half the size). With no stroke named,
// `previous` is returned unchanged.
TSelectionBox ViewSelectionBox(const TGisSymbols& library, const TGisSelection& selection,
                               const TSelectionBox& previous);

// The tools' box: centre Round(min + (max - min) / 2) on each axis. With no
// stroke named the centre is recomputed over `previous`'s box.
TSelectionBox SelectionBounds(const TGisSymbols& library, const TGisSelection& selection,
                              const TSelectionBox& previous);
