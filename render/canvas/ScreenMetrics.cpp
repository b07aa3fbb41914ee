/*
 * Holds one resolution shared by the whole process, 96 DPI until it is replaced; the conversions
 * read it at the time of the call, so lengths computed before a change keep the old scale.
 */
#include "render/canvas/ScreenMetrics.h"

#include "render/geometry/Numbers.h"

#include <QGuiApplication>
#include <QScreen>

namespace {

TDeviceResolution& Current()
{
    static TDeviceResolution resolution = ResolutionForDpi(96.0, 96.0);
    return resolution;
}

}  // namespace

TDeviceResolution ResolutionForDpi(double dpiX, double dpiY)
{
    TDeviceResolution r;
    // An inch is 2540 units of 0.01 mm, so 96 DPI gives about 0.0378 pixels per unit.
    r.PixelsPerHmmX = dpiX / 2540.0;
    r.PixelsPerHmmY = dpiY / 2540.0;
    r.FontDpi = dpiY;
    return r;
}

TDeviceResolution ScreenResolution()
{
    return Current();
}

void SetScreenResolution(const TDeviceResolution& resolution)
{
    Current() = resolution;
}

void ResetScreenResolution()
{
    Current() = ResolutionForDpi(96.0, 96.0);
}

bool UseApplicationScreen()
{
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return false;
    const QScreen* screen = QGuiApplication::primaryScreen();
    // A DPI of zero would make the pixel-to-length conversions divide by zero.
    if (!screen || screen->logicalDotsPerInchX() <= 0 || screen->logicalDotsPerInchY() <= 0)
        return false;
    Current() = ResolutionForDpi(screen->logicalDotsPerInchX(), screen->logicalDotsPerInchY());
    return true;
}

int32_t ScreenPixelsToHmmX(int32_t pixels)
{
    // At 96 DPI one pixel is 26.46 units and gives 26.
    return RoundHalfEven(pixels / Current().PixelsPerHmmX);
}

int32_t ScreenPixelsToHmmY(int32_t pixels)
{
    return RoundHalfEven(pixels / Current().PixelsPerHmmY);
}

int32_t ScreenHmmToPixelsX(int32_t hmm)
{
    return RoundHalfEven(hmm * Current().PixelsPerHmmX);
}

int32_t ScreenHmmToPixelsY(int32_t hmm)
{
    return RoundHalfEven(hmm * Current().PixelsPerHmmY);
}
