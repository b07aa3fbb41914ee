// Zooming and panning the editing view: the scales the user steps through,
// a zoom that keeps one point of the view still, the zoom that fits a box
// and the pan of a drag. Pure arithmetic on TViewZoom and the mapping it
// made, so that the window only turns keys, wheel and mouse into calls.
#pragma once

#include "library/GisMapTypes.h"
#include "editor/editing/ViewMapping.h"

#include <cstdint>

// The smallest and largest scale: real size to 400 times real size.
constexpr int32_t kMinViewScale = 1;
constexpr int32_t kMaxViewScale = 400;

// A box in symbol units, Y up.
struct TSymbolBox {
    int32_t MinX = 0;
    int32_t MinY = 0;
    int32_t MaxX = 0;
    int32_t MaxY = 0;
};

// The next scale of the steps up (direction > 0) or down from `scale`; a
// scale between steps goes to the neighbouring step, the ends stay.
int32_t NextViewScale(int32_t scale, int32_t direction);

// The zoom at `scale` that keeps the point at view position (viewX, viewY)
// of `mapping` (made from `zoom`) where it is.
TViewZoom ZoomAbout(const TViewZoom& zoom, const TViewMapping& mapping, int32_t scale, int32_t viewX, int32_t viewY);

// The zoom moved by (dx, dy) view units; the pan is bounded so that the
// origin stays within reach of 32-bit arithmetic.
TViewZoom PanBy(const TViewZoom& zoom, int64_t dx, int64_t dy);

// The largest step scale at which the box (symbol units) fits into a
// viewWidth x viewHeight picture with `margin` view units kept free on each
// side, and the pan that puts the box's middle at the picture's middle.
TViewZoom FitZoom(int32_t viewWidth, int32_t viewHeight, const TSymbolBox& box, int32_t margin);

// The symbol's frame (length x height about the origin, as the view draws
// it) together with the boxes of its strokes.
TSymbolBox SymbolExtent(const TGisSymbol& symbol);

// Symbol units between the rulers' ticks and the dots: 1, 2 or 5 times a
// power of ten, the least that is at least 1 cm (1000 view units) on the
// screen (100, one millimetre, at the designed view).
int32_t RulerStep(int32_t viewScale);
