#include "editor/editing/ViewMapping.h"

#include "render/geometry/Numbers.h"

namespace {

// The multiple of 100 * scale nearest to v (halves to even).
int32_t SnapToGrid(int32_t v, int32_t scale)
{
    return scale * RoundHalfEven(double(v) / (double(scale) * 100.0)) * 100;
}

}  // namespace

TViewMapping MakeViewMapping(int32_t viewWidth, int32_t viewHeight, const TViewZoom& zoom)
{
    TViewMapping m;
    m.ViewScale = zoom.Scale;
    m.ViewWidth = viewWidth;
    m.ViewHeight = viewHeight;
    // The designed place of the origin does not depend on the zoom, so a
    // pan stays where the user left it whatever the scale.
    m.ViewOriginX = WrapToInt32(int64_t(SnapToGrid(RoundHalfEven(viewWidth / 2.0), kDesignedViewScale)) + zoom.PanX);
    m.ViewOriginY = WrapToInt32(int64_t(SnapToGrid(-RoundHalfEven(viewHeight / 2.0), kDesignedViewScale)) + zoom.PanY);
    return m;
}

TPoint ScreenToSymbolPoint(const TViewMapping& mapping, int32_t px, int32_t py, int32_t imageWidthPx,
                           int32_t imageHeightPx, int32_t frameWidth, int32_t frameHeight)
{
    TPoint p;
    const double scale = mapping.ViewScale;
    if (frameWidth != 0 && imageWidthPx != 0) {
        const double pixelsPerUnit = double(imageWidthPx) / frameWidth;
        p.X = RoundHalfEven(double(px - mapping.OriginPixel.X) / pixelsPerUnit / scale);
    }
    if (frameHeight != 0 && imageHeightPx != 0) {
        const double pixelsPerUnit = double(imageHeightPx) / frameHeight;
        p.Y = RoundHalfEven(double(mapping.OriginPixel.Y - py) / pixelsPerUnit / scale);
    }
    return p;
}
