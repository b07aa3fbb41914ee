// The strokes of a symbol that a selection names, each once, and their box:
// the common ground of the commands that act on the selection as a whole.
#pragma once

#include "library/GisMapTypes.h"
#include "library/GisTypes.h"
#include "editor/editing/SelectionBox.h"

#include <cstddef>
#include <optional>
#include <vector>

// The indices of the strokes of `symbol` the selection names, in selection
// order, each once; entries naming no stroke are skipped.
std::vector<std::size_t> SelectedStrokeIndices(const TGisSymbol& symbol, const TGisSelection& selection);

// The union of the stored boxes of those strokes (centre left 0); nothing
// when the selection names none.
std::optional<TSelectionBox> SelectedBox(const TGisSymbol& symbol, const TGisSelection& selection);

// Every point of the stroke moved by (dx, dy), wrapping as 32-bit integers
// do, and its box renewed.
void TranslateStroke(TGisStroke& stroke, int32_t dx, int32_t dy);
