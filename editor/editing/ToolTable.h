// The edit tool buttons, one row each, in their order on the top panel.
// The window's layout builds a button per row, its connections wire each
// one to the one click handler, and the tools are activated by row: a new
// tool is its class and a row here.
#pragma once

#include "EditTools.h"

#include <cstdint>
#include <span>

struct TToolRow {
    TToolButton Button;
    const char* Name;  // the button's designer name; its icon is :/icons/<Name>.svg
    const char* Hint;  // the tooltip, UTF-8
    int32_t Cursor;  // shown over the edit view while the tool is active (CursorNumbers.h)
    // The tool object that handles the button, of the window's set.
    TEditTool& (*Tool)(TEditTools& tools);
    uint8_t Kind;  // the stroke kind the tool draws for this button (0: it draws none)
};

std::span<const TToolRow> ToolTable();
const TToolRow& ToolRowOf(TToolButton button);
