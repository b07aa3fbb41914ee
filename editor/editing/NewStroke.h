// Appending a stroke drawn by a tool.
#pragma once

#include "editor/editing/EditTool.h"

#include <vector>

// Appends a stroke of `kind` through `points` (black pen of width 0, solid
// white fill) to the symbol on the edit view and selects it; false when no
// symbol is shown.
bool AddNewStroke(const TToolContext& context, TBoxRule rule, uint8_t kind, std::vector<TPoint> points);
