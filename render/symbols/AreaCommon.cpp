/*
 * Settles how an area index is painted and prepares the outline that both area renderers fill.
 * They draw the hatch or border first, then test for a tile, and only then turn the outline, so
 * the border uses the points as the caller gave them.
 */
#include "render/symbols/AreaCommon.h"

#include "render/geometry/Geometry.h"
#include "render/geometry/Numbers.h"

#include <algorithm>
#include <array>

TBrushStyle AreaHatchStyle(int32_t symbolIndex)
{
    static constexpr std::array<TBrushStyle, FirstTileSymbol> hatches = {
        TBrushStyle::Clear, TBrushStyle::Solid,     TBrushStyle::BDiagonal,  TBrushStyle::FDiagonal,
        TBrushStyle::Cross, TBrushStyle::DiagCross, TBrushStyle::Horizontal, TBrushStyle::Vertical,
    };
    if (symbolIndex < 0 || symbolIndex >= FirstTileSymbol)
        return TBrushStyle::Clear;
    return hatches[std::size_t(symbolIndex)];
}

void DrawHatchOrOutline(TCanvas& canvas, const std::vector<TPoint>& areaPoints, int32_t symbolIndex, TColor color,
                        bool outline)
{
    canvas.SetBrushStyle(AreaHatchStyle(symbolIndex));
    if (!outline && symbolIndex >= FirstTileSymbol)
        return;
    if (!outline)
        canvas.SetPenStyle(TPenStyle::Clear);
    // Index 0 leaves the brush colour alone, since its Clear style fills nothing.
    if (symbolIndex >= 1 && symbolIndex < FirstTileSymbol)
        canvas.SetBrushColor(color);
    // Two points still make a visible outline; fewer draw nothing.
    if (areaPoints.size() >= 2)
        canvas.Polygon(areaPoints);
}

TAreaBox RotateOutline(std::vector<TPoint>& areaPoints, double angleDeg)
{
    TAreaBox box;
    bool first = true;
    for (TPoint& p : areaPoints) {
        if (angleDeg != 0) {
            const TGisPoint3D r = RotatePoint(0, 0, 0, p.X, p.Y, 0, 0, 0, 0, angleDeg);
            p = {RoundHalfEven(r.X), RoundHalfEven(r.Y)};
        }
        // The first point seeds the box, because starting from zeros would pull in the origin: (5,
        // 5) and (9, 7) must give 5, 5, 9, 7.
        if (first) {
            box = {p.X, p.Y, p.X, p.Y};
            first = false;
        } else {
            box.MinX = std::min(box.MinX, p.X);
            box.MinY = std::min(box.MinY, p.Y);
            box.MaxX = std::max(box.MaxX, p.X);
            box.MaxY = std::max(box.MaxY, p.Y);
        }
    }
    return box;
}

bool HasAreaTile(const TGisSymbols& library, int32_t symbolIndex, const std::vector<TPoint>& areaPoints)
{
    // The index is checked before Items is read; widening the size to int64_t keeps the comparison
    // signed.
    if (symbolIndex < FirstTileSymbol || symbolIndex >= int64_t(library.Items.size()) || areaPoints.size() < 3)
        return false;
    const TGisSymbol& symbol = library.Items[std::size_t(symbolIndex)];
    return symbol.Length > 0 && symbol.Height > 0;
}
