// The edit tool buttons, one row each, in their order on the top panel.
// The window's layout builds a button per row, its connections wire each
// one to the one click handler, and the tools are activated by row. A new
// button is a row and its name in TToolButton; a new kind of tool is also
// its class and its family (TToolFamily, TEditTools::Of). Nothing here
// depends on the tools themselves.
#pragma once

#include <cstdint>
#include <span>

// The tool buttons, one per row.
enum class TToolButton { Pick, Edit, Polygon, Line, Section, Ellipse, Rectangle };

// The tool objects of the window's set (EditTools.h); buttons that draw
// different strokes share one.
enum class TToolFamily { Pick, Vertex, Path, TwoPoint };

struct TToolRow {
    TToolButton Button;
    const char* Name;  // the button's designer name; its icon is :/icons/<Name>.svg
    const char* Hint;  // the tooltip, UTF-8
    int32_t Cursor;  // shown over the edit view while the tool is active (CursorNumbers.h)
    TToolFamily Family;  // the tool object that handles the button
    uint8_t Kind;  // the stroke kind the tool draws for this button (0: it draws none)
};

std::span<const TToolRow> ToolTable();
const TToolRow& ToolRowOf(TToolButton button);
