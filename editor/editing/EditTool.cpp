#include "EditTool.h"

TGisSymbol* TToolContext::Symbol() const
{
    if (SymbolIndex < 0 || std::size_t(SymbolIndex) >= Library.Items.size())
        return nullptr;
    return &Library.Items[std::size_t(SymbolIndex)];
}

TGisSelectItem TToolContext::HitTest(TPoint p) const
{
    const TGisSymbol* symbol = Symbol();
    if (!symbol)
        return TGisSelectItem{-1, -1, -1, 0, 0, 0, 0};
    // The reaches are screen distances of the designed view.
    const double reachScale = View.ViewScale > 0 ? double(kDesignedViewScale) / View.ViewScale : 1.0;
    return HitTestStroke(*symbol, SymbolIndex, p.X, p.Y, reachScale);
}

TPoint TToolContext::SnapToVertex(TPoint p) const
{
    const TGisSelectItem hit = HitTest(p);
    return hit.OnVertex == 1 ? TPoint{hit.X, hit.Y} : p;
}

TToolEffects TEditTool::Cancel(const TToolContext&)
{
    const bool wasPressed = Pressed;
    Pressed = false;
    Cancelled = true;
    // The feedback of the drag goes with a redraw.
    return TToolEffects{false, wasPressed};
}
