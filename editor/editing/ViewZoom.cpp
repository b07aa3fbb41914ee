#include "editor/editing/ViewZoom.h"

#include "render/geometry/Numbers.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

constexpr std::array<int32_t, 24> kScaleSteps = {1,  2,  3,  4,  5,  6,   8,   10,  12,  15,  20,  25,
                                                 30, 40, 50, 60, 80, 100, 120, 150, 200, 250, 300, 400};

// Far enough for any symbol at any scale, near enough that origin plus pan
// plus a point at the largest scale stays a 32-bit number.
constexpr int64_t kPanLimit = 100'000'000;

int32_t ClampPan(int64_t v)
{
    return int32_t(std::clamp(v, -kPanLimit, kPanLimit));
}

// Rounded halves to even, bounded well inside 64 bits.
int64_t Round64(double v)
{
    return int64_t(std::nearbyint(std::clamp(v, -1e15, 1e15)));
}

// The view position that keeps `fixed` still when the origin at `origin`
// scales from `from` to `to`.
int64_t ScaledOrigin(int64_t origin, int64_t fixed, int32_t from, int32_t to)
{
    return fixed + Round64(double(origin - fixed) * to / from);
}

}  // namespace

int32_t NextViewScale(int32_t scale, int32_t direction)
{
    if (direction > 0) {
        const auto it = std::upper_bound(kScaleSteps.begin(), kScaleSteps.end(), scale);
        return it == kScaleSteps.end() ? kScaleSteps.back() : *it;
    }
    if (direction < 0) {
        const auto it = std::lower_bound(kScaleSteps.begin(), kScaleSteps.end(), scale);
        return it == kScaleSteps.begin() ? kScaleSteps.front() : *(it - 1);
    }
    return std::clamp(scale, kMinViewScale, kMaxViewScale);
}

TViewZoom ZoomAbout(const TViewZoom& zoom, const TViewMapping& m, int32_t scale, int32_t viewX, int32_t viewY)
{
    scale = std::clamp(scale, kMinViewScale, kMaxViewScale);
    const int32_t from = std::max(m.ViewScale, 1);
    const int64_t dx = ScaledOrigin(m.ViewOriginX, viewX, from, scale) - m.ViewOriginX;
    const int64_t dy = ScaledOrigin(m.ViewOriginY, viewY, from, scale) - m.ViewOriginY;
    TViewZoom result = PanBy(zoom, dx, dy);
    result.Scale = scale;
    return result;
}

TViewZoom PanBy(const TViewZoom& zoom, int64_t dx, int64_t dy)
{
    TViewZoom result = zoom;
    result.PanX = ClampPan(zoom.PanX + dx);
    result.PanY = ClampPan(zoom.PanY + dy);
    return result;
}

TViewZoom FitZoom(int32_t viewWidth, int32_t viewHeight, const TSymbolBox& box, int32_t margin)
{
    const int64_t width = std::max<int64_t>(int64_t(box.MaxX) - box.MinX, 1);
    const int64_t height = std::max<int64_t>(int64_t(box.MaxY) - box.MinY, 1);
    const int64_t roomX = std::max<int64_t>(int64_t(viewWidth) - 2 * int64_t(margin), 1);
    const int64_t roomY = std::max<int64_t>(int64_t(viewHeight) - 2 * int64_t(margin), 1);
    TViewZoom zoom;
    zoom.Scale = kScaleSteps.front();
    for (const int32_t step : kScaleSteps)
        if (width * step <= roomX && height * step <= roomY)
            zoom.Scale = step;
    // The box's middle at the picture's middle: the origin stands that far
    // from it, and the pan is the origin's way from its designed place.
    const TViewMapping designed = MakeViewMapping(viewWidth, viewHeight);
    const double middleX = (double(box.MinX) + box.MaxX) / 2;
    const double middleY = (double(box.MinY) + box.MaxY) / 2;
    const int64_t originX = Round64(viewWidth / 2.0 - middleX * zoom.Scale);
    const int64_t originY = Round64(-viewHeight / 2.0 - middleY * zoom.Scale);
    zoom.PanX = ClampPan(originX - designed.ViewOriginX);
    zoom.PanY = ClampPan(originY - designed.ViewOriginY);
    return zoom;
}

TSymbolBox SymbolExtent(const TGisSymbol& symbol)
{
    // The frame as the view draws it: half the size rounded each way.
    TSymbolBox box{RoundHalfEven(-symbol.Length / 2.0), RoundHalfEven(-symbol.Height / 2.0),
                   RoundHalfEven(symbol.Length / 2.0), RoundHalfEven(symbol.Height / 2.0)};
    for (const TGisStroke& stroke : symbol.Strokes) {
        if (stroke.PointCount <= 0)
            continue;
        box.MinX = std::min(box.MinX, stroke.MinX);
        box.MinY = std::min(box.MinY, stroke.MinY);
        box.MaxX = std::max(box.MaxX, stroke.MaxX);
        box.MaxY = std::max(box.MaxY, stroke.MaxY);
    }
    return box;
}

int32_t RulerStep(int32_t viewScale)
{
    const int64_t scale = std::max(viewScale, 1);
    for (int64_t power = 1;; power *= 10)
        for (const int64_t factor : {1, 2, 5})
            if (factor * power * scale >= 1000)
                return int32_t(factor * power);
}
