/*
 * Sizes fonts in whole device pixels and measures text with that same font, dividing the result by
 * the transform's scales to get back to logical units.
 */
#include "render/canvas/CanvasText.h"

#include <QFontMetricsF>

#include <algorithm>
#include <cmath>

double FontHeightLogical(const TFontState& font, const TDeviceResolution& resolution)
{
    return font.Size * resolution.FontDpi / 72.0;
}

double DeviceScaleX(const QTransform& t)
{
    // The length of the mapped unit X vector, so turning or mirroring does not change it.
    return std::hypot(t.m11(), t.m12());
}

double DeviceScaleY(const QTransform& t)
{
    return std::hypot(t.m21(), t.m22());
}

QFont MakeDeviceFont(const TFontState& font, const TDeviceResolution& resolution, const QTransform& logicalToDevice)
{
    QFont f;
    if (!font.Name.isEmpty())
        f.setFamily(font.Name);
    const double px = std::abs(FontHeightLogical(font, resolution)) * DeviceScaleY(logicalToDevice);
    // Size 8 at 96 dpi and scale 1 comes to 10.67, so 11 pixels.
    f.setPixelSize(std::max(1, int(std::nearbyint(px))));
    return f;
}

TSize MeasureText(const TCanvas& canvas, const QString& text)
{
    const QTransform t = canvas.LogicalToDevice();
    const QFontMetricsF metrics(MakeDeviceFont(canvas.Font(), canvas.Resolution(), t));
    const double sx = DeviceScaleX(t);
    const double sy = DeviceScaleY(t);
    // A collapsed axis would mean dividing by zero below.
    if (sx <= 0 || sy <= 0)
        return {};
    return {int32_t(std::nearbyint(metrics.horizontalAdvance(text) / sx)),
            int32_t(std::nearbyint(metrics.height() / sy))};
}
