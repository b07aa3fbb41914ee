/*
 * Answers the tools' questions about a point: what lies under it and where it snaps to.
 * SnapToVertex and Snap build on HitTest, and Symbol guards the lookups against an index that
 * names no symbol. TEditTool::Cancel is the default way to end a press early.
 */
#include "editor/editing/EditTool.h"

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
    // At half the designed scale reachScale is 2, so the reach doubles in symbol units.
    return HitTestStroke(*symbol, SymbolIndex, p.X, p.Y, reachScale);
}

TPoint TToolContext::SnapToVertex(TPoint p) const
{
    const TGisSelectItem hit = HitTest(p);
    return hit.OnVertex == 1 ? TPoint{hit.X, hit.Y} : p;
}

TPoint TToolContext::Snap(TPoint p) const
{
    const TGisSelectItem hit = HitTest(p);
    std::vector<TPoint> vertices;
    if (hit.OnVertex == 1)
        vertices.push_back(TPoint{hit.X, hit.Y});
    const TGisSymbol* symbol = Symbol();
    const TSnapFrame frame = symbol ? TSnapFrame{symbol->Length, symbol->Height} : TSnapFrame{};
    TSnapResult snapped = SnapPoint(p, Grid, View.ViewScale, vertices, frame);
    // The hit test's own reach decides the vertex, as it always did.
    if (hit.OnVertex == 1)
        snapped.At = vertices.front();
    return snapped.At;
}

TPoint TToolContext::SnapMove(TPoint press, TPoint current, const TSelectionBox& box) const
{
    // A click moves nothing, grid or not.
    if (!Grid.Enabled || current == press)
        return current;
    const TGisSymbol* symbol = Symbol();
    const TSnapFrame frame = symbol ? TSnapFrame{symbol->Length, symbol->Height} : TSnapFrame{};
    // The corner is snapped, then its shift is applied to the press point: with press 10, current
    // 17 and MinX 3 the corner comes to 10; snapped to 12, the move ends at 10 + (12 - 3) = 19.
    const TPoint corner{WrapAdd(box.MinX, WrapSub(current.X, press.X)), WrapAdd(box.MinY, WrapSub(current.Y, press.Y))};
    const TPoint snapped = SnapPoint(corner, Grid, View.ViewScale, {}, frame).At;
    return TPoint{WrapAdd(press.X, WrapSub(snapped.X, box.MinX)), WrapAdd(press.Y, WrapSub(snapped.Y, box.MinY))};
}

TToolEffects TEditTool::Cancel(const TToolContext&)
{
    // Saved before the flag is cleared, as only a press under way calls for a redraw.
    const bool wasPressed = Pressed;
    Pressed = false;
    Cancelled = true;
    // The feedback of the drag goes with a redraw.
    return TToolEffects{false, wasPressed};
}
