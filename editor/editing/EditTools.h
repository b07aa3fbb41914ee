// The window's set of edit tools: one object per family, the path and
// two-point tools told which kind of stroke their button draws. One
// instance per family, so a shape under way survives a switch between the
// polygon and the polyline button.
#pragma once

#include "editor/editing/PathTool.h"
#include "editor/editing/PickTool.h"
#include "editor/editing/ToolTable.h"
#include "editor/editing/TwoPointTool.h"
#include "editor/editing/VertexTool.h"

struct TEditTools {
    TPickTool Pick;
    TVertexTool Vertex;
    TPathTool Path;
    TTwoPointTool TwoPoint;

    // The tool object of a family.
    TEditTool& Of(TToolFamily family);
    // Makes the tool of `button` active, with the kind that button draws.
    TEditTool& Activate(TToolButton button);
    TEditTool& Active() const { return *Current; }
    // The cursor number of the active tool's button.
    int32_t ActiveCursor() const { return Cursor; }
    bool PickActive() const { return Current == &Pick; }
    // Forgets every press and the shape under way (another symbol is shown).
    void DropPresses();
    // Drops the shape under way of whichever tool has one, as its cancel
    // does; false when none had one.
    bool CancelUnfinishedShape(const TToolContext& context);
    // Forgets every press and shape as a cancel does (the model under them
    // changed by an undo or redo).
    void CancelAll(const TToolContext& context);

private:
    TEditTool* Current = &Pick;
    int32_t Cursor = kCursorPick;
};
