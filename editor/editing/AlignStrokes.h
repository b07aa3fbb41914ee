// Aligning and spacing the selected strokes against the box of the whole
// selection, and centring the selection on the symbol's origin. Each stroke
// moves as a whole (a translation of its points, rounded halves to even
// where a middle falls on a half), and its box is renewed.
#pragma once

#include "library/GisMapTypes.h"
#include "library/GisTypes.h"

#include <cstdint>

enum class TAlignEdge { Left, Centre, Right, Top, Middle, Bottom };

// Every selected stroke moved so that its box's side (or middle) meets the
// same side (or middle) of the selection's box. Left, Centre and Right act
// across, Top, Middle and Bottom up and down; "top" is the larger Y.
void AlignStrokes(TGisSymbol& symbol, const TGisSelection& selection, TAlignEdge edge);

enum class TSpreadAxis { Across, UpAndDown };

// Equal gaps between the boxes of the selected strokes along one axis: taken
// in the order of their lower sides (selection order among equals), the
// first and the last stay, the others move so that the gaps between
// neighbours are equal. Fewer than three strokes: nothing moves.
void DistributeStrokes(TGisSymbol& symbol, const TGisSelection& selection, TSpreadAxis axis);

// The selection moved as one so that the middle of its box stands on the
// symbol's origin.
void CentreOnOrigin(TGisSymbol& symbol, const TGisSelection& selection);

// Every stroke of the symbol (number symbolIndex), in drawing order.
TGisSelection SelectAllStrokes(const TGisSymbol& symbol, int32_t symbolIndex);
