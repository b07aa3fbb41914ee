// The object commands on the model: each takes the symbol the selection
// names (always the one on the edit view) and the selection, changes the
// symbol and gives the selection that follows. No widgets, so an undo step
// can run them again. Selection entries naming no stroke of the symbol are
// skipped.
#pragma once

#include "library/GisMapTypes.h"
#include "library/GisTypes.h"

#include <vector>

// Empties the selected strokes, then removes every stroke without points,
// keeping the order of the rest. The selection that follows is empty.
TGisSelection DeleteStrokes(TGisSymbol& symbol, const TGisSelection& selection);

// Moves the selected strokes to the top (front) or the bottom (back) of the
// drawing order; among themselves they keep their order, and so do the
// others. The selection that follows is empty.
TGisSelection BringStrokesToFront(TGisSymbol& symbol, const TGisSelection& selection);
TGisSelection SendStrokesToBack(TGisSymbol& symbol, const TGisSelection& selection);

// Deep copies of the selected strokes, in selection order.
std::vector<TGisStroke> CopyStrokes(const TGisSymbol& symbol, const TGisSelection& selection);

// Appends deep copies of the clipboard at their own coordinates; the
// selection that follows names them (symbolIndex is the symbol's index).
TGisSelection PasteStrokes(TGisSymbol& symbol, int32_t symbolIndex, const std::vector<TGisStroke>& clipboard);

// The distance one arrow key moves the selection, in symbol units.
constexpr int32_t kNudgeStep = 10;

// Moves every point of each selected stroke (once, however often it is
// named) by (dx, dy) and updates the strokes' boxes.
void NudgeStrokes(TGisSymbol& symbol, const TGisSelection& selection, int32_t dx, int32_t dy);

enum class TMirrorAxis { Horizontal, Vertical };

// Mirrors the stroke about the centre of its stored box on one axis: the
// centre is min + Round(size / 2), so an odd size moves the stroke by one
// unit. The box is updated.
void MirrorStroke(TGisStroke& stroke, TMirrorAxis axis);
