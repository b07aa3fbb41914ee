/*
 * Counts the distinct strokes the selection names and sets the command flags from that; without a
 * symbol every flag stays false.
 */
#include "editor/editing/SelectionCommands.h"

#include "editor/editing/SelectedStrokes.h"

TSelectionCommands SelectionCommandsFor(const TGisSymbol* symbol, const TGisSelection& selection)
{
    TSelectionCommands c;
    if (!symbol)
        return c;
    const std::size_t n = SelectedStrokeIndices(*symbol, selection).size();
    c.Delete = n >= 1;
    c.Align = n >= 2;
    c.Distribute = n >= 3;
    c.SelectAll = !symbol->Strokes.empty();
    return c;
}
