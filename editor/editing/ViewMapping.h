// The mapping of the editing view between symbol units, view units (0.01 mm
// on the screen, Y up) and pixels of the image.
#pragma once

#include "library/GisMapTypes.h"
#include "render/geometry/Numbers.h"

#include <cstdint>

// View units per symbol unit at the designed view (ten times the real size).
constexpr int32_t kDesignedViewScale = 10;

// The zoom and pan the user chose, kept for the session: the scale, and how
// far (view units) the symbol origin stands from its place at the designed
// view.
struct TViewZoom {
    int32_t Scale = kDesignedViewScale;
    int32_t PanX = 0;
    int32_t PanY = 0;

    bool operator==(const TViewZoom&) const = default;
};

struct TViewMapping {
    int32_t ViewScale = 10;  // view units per symbol unit
    int32_t ViewWidth = 0;  // picture size in view units
    int32_t ViewHeight = 0;
    int32_t ViewOriginX = 0;  // view-unit position of the symbol origin
    int32_t ViewOriginY = 0;
    TPoint OriginPixel;  // pixel position of the symbol origin

    // Integer arithmetic, wrapping as 32-bit integers do.
    int32_t SymbolToViewX(int32_t x) const { return WrapToInt32(int64_t(x) * ViewScale + ViewOriginX); }
    int32_t SymbolToViewY(int32_t y) const { return WrapToInt32(int64_t(y) * ViewScale + ViewOriginY); }
};

// A mapping for a picture of viewWidth x viewHeight view units. At the
// designed view (scale 10, no pan) the origin is on the multiple of 1000 view
// units (1 cm) nearest the centre; the zoom's pan moves it from there.
// OriginPixel is left for the caller, who knows the surface.
TViewMapping MakeViewMapping(int32_t viewWidth, int32_t viewHeight, const TViewZoom& zoom = {});

// The symbol point under pixel (px, py), rounded: the pixel's offset from the
// origin pixel, over the pixels per view unit of the picture now shown (its
// frame in view units against the image's size in pixels), over the scale.
// An axis whose frame or image size is 0 gives 0.
TPoint ScreenToSymbolPoint(const TViewMapping& mapping, int32_t px, int32_t py, int32_t imageWidthPx,
                           int32_t imageHeightPx, int32_t frameWidth, int32_t frameHeight);
