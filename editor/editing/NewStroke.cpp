/*
 * Appends a tool's shape to the shown symbol. The stroke goes in first, because selecting it and
 * updating its bounds need its index.
 */
#include "editor/editing/NewStroke.h"

#include "library/ModelEdits.h"

#include <utility>

bool AddNewStroke(const TToolContext& c, TBoxRule rule, uint8_t kind, std::vector<TPoint> points)
{
    TGisSymbol* symbol = c.Symbol();
    if (!symbol)
        return false;
    const int32_t index = AppendStroke(*symbol, MakeStroke(kind, std::move(points)));
    c.Selection.SelectStroke(c.SymbolIndex, index);
    UpdateStrokeBounds(c.Library, c.SymbolIndex, index);
    c.Selection.Fit(c.Library, rule);
    return true;
}
