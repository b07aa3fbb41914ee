// The selection of the edit view in one place: the strokes it names,
// the box around them with its centre, the pivot a rotation turns about and
// whether the pick tool's handles rotate. The window and the tools share one
// of these; nothing else keeps a copy of the box.
#pragma once

#include "library/GisMapTypes.h"
#include "library/GisTypes.h"
#include "editor/editing/SelectionBox.h"

#include <cstdint>

// The two ways the box's centre is rounded (see SelectionBox.h): the view's,
// which the pick tool's handles stand on, and the other tools'.
enum class TBoxRule { View, Tools };

struct TEditSelection {
    TGisSelection Items;
    TSelectionBox Box;
    int32_t PivotX = 0;
    int32_t PivotY = 0;
    // Kept across selections: a new stroke picked by a click turns it off,
    // a band or an empty click leaves it as it was.
    bool RotateMode = false;

    bool Empty() const { return Items.empty(); }

    // Forgets the strokes; the box, the pivot and the mode stay until the
    // next fit, as the handles are drawn only for a selection.
    void Clear() { Items.clear(); }

    // Names one stroke (no vertex) of symbol `symbolIndex`.
    void SelectStroke(int32_t symbolIndex, int32_t strokeIndex);

    // The box renewed from the strokes the items name by `rule`; the pivot
    // follows the centre.
    void Fit(const TGisSymbols& library, TBoxRule rule);
};
