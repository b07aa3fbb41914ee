#include "NewStroke.h"

#include <utility>

bool AddNewStroke(const TToolContext& c, TBoxRule rule, uint8_t kind, std::vector<TPoint> points)
{
    TGisSymbol* symbol = c.Symbol();
    if (!symbol)
        return false;
    symbol->Strokes.push_back(MakeStroke(kind, std::move(points)));
    symbol->StrokeCount = int32_t(symbol->Strokes.size());
    const int32_t index = symbol->StrokeCount - 1;
    c.Selection.SelectStroke(c.SymbolIndex, index);
    UpdateStrokeBounds(c.Library, c.SymbolIndex, index);
    c.Selection.Fit(c.Library, rule);
    return true;
}
