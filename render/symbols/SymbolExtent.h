// How far a symbol reaches from its origin: the square that every picture of
// it alone (exports, the catalogue's cells, thumbnails) is drawn in.
#pragma once

#include "library/GisMapTypes.h"

#include <cstdint>

// Half the side of the exported square in symbol units: the farthest reach of
// the strokes from the origin (pens included) or of the nominal frame,
// whichever is larger, plus a small margin.
int32_t ExportHalfSide(const TGisSymbol& symbol);
