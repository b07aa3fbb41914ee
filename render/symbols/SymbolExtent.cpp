#include "render/symbols/SymbolExtent.h"

#include <algorithm>
#include <cstdlib>

namespace {

// An empty symbol still exports as a 1-mm square.
constexpr int32_t EmptyHalfSide = 50;

}  // namespace

int32_t ExportHalfSide(const TGisSymbol& symbol)
{
    int64_t reach = std::max(std::abs(int64_t(symbol.Length)), std::abs(int64_t(symbol.Height))) / 2;
    for (const TGisStroke& stroke : symbol.Strokes) {
        if (stroke.Kind > skPolygon)
            continue;
        // The renderers never draw a pen thinner than 10.
        const int64_t halfPen = (std::max(stroke.PenWidth, 10) + 1) / 2;
        for (const TPoint& p : stroke.Points)
            reach = std::max({reach, std::abs(int64_t(p.X)) + halfPen, std::abs(int64_t(p.Y)) + halfPen});
    }
    if (reach == 0)
        return EmptyHalfSide;
    // A margin of 5 %, and room for antialiasing at the very edge.
    const int64_t half = reach + (reach + 19) / 20 + 1;
    return int32_t(std::min<int64_t>(half, 1 << 29));
}
