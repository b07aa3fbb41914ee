// What the two area renderers share: the standard hatches, the opening
// hatch-or-outline polygon, and the turning of the outline.
#pragma once

#include "render/canvas/Canvas.h"
#include "library/GisMapTypes.h"

#include <cstdint>
#include <vector>

// Indices below this are the standard hatches; from it on an index names the
// library symbol used as the tile.
constexpr int32_t FirstTileSymbol = 8;

// The brush style of a standard hatch index 0..7; Clear for tile indices.
TBrushStyle AreaHatchStyle(int32_t symbolIndex);

// Sets the brush from the hatch table and, when an outline is asked for or
// the index is a hatch, draws the outline as a polygon: filled with the hatch
// in `color` (indices 1..7), bordered with the caller's pen only when
// `outline` is set.
void DrawHatchOrOutline(TCanvas& canvas, const std::vector<TPoint>& areaPoints, int32_t symbolIndex, TColor color,
                        bool outline);

// Puts the whole canvas state back however the drawing ends.
class TCanvasStateGuard {
public:
    explicit TCanvasStateGuard(TCanvas& canvas) : Canvas(canvas), Saved(canvas.Save()) {}
    ~TCanvasStateGuard() { Canvas.Restore(Saved); }
    TCanvasStateGuard(const TCanvasStateGuard&) = delete;
    TCanvasStateGuard& operator=(const TCanvasStateGuard&) = delete;

private:
    TCanvas& Canvas;
    TCanvasState Saved;
};

struct TAreaBox {
    int32_t MinX = 0;
    int32_t MinY = 0;
    int32_t MaxX = 0;
    int32_t MaxY = 0;
};

// Turns every point in place by angleDeg about the logical origin (nothing
// when the angle is 0) and returns the box of the result. Needs at least one
// point.
TAreaBox RotateOutline(std::vector<TPoint>& areaPoints, double angleDeg);

// Whether the outline is filled from a library symbol: a tile index inside
// the library, at least three outline points, and a symbol with a positive
// size (a size of 0 or less has nothing to repeat).
bool HasAreaTile(const TGisSymbols& library, int32_t symbolIndex, const std::vector<TPoint>& areaPoints);
