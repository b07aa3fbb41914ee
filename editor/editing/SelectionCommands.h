// Which commands on the selection apply now: the object commands work on
// every selected stroke whichever tool is active, so only the selection
// decides. The window enables its buttons and menu entries from this.
#pragma once

#include "library/GisMapTypes.h"
#include "library/GisTypes.h"

#include <cstddef>

struct TSelectionCommands {
    bool Delete = false;  // delete, front, back, mirror, transform, centre
    bool Align = false;  // two strokes or more
    bool Distribute = false;  // three strokes or more
    bool SelectAll = false;  // the symbol has a stroke
};

// For the symbol on the canvas (nullptr: none) and its selection; a stroke
// named twice counts once.
TSelectionCommands SelectionCommandsFor(const TGisSymbol* symbol, const TGisSelection& selection);
