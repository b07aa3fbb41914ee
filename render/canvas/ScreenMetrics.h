// ScreenMetrics: the one source of the screen's resolution. The editor asks
// for the primary screen's logical DPI at start-up (UseApplicationScreen);
// tests and glbtool get 96 DPI unless they set another.
#pragma once

#include "render/canvas/Canvas.h"

// A resolution of dpiX by dpiY device pixels per inch; fonts use dpiY.
TDeviceResolution ResolutionForDpi(double dpiX, double dpiY);

// The resolution every screen picture is made for.
TDeviceResolution ScreenResolution();
// Overrides it (tools, tests); ResetScreenResolution returns to 96 DPI.
void SetScreenResolution(const TDeviceResolution& resolution);
void ResetScreenResolution();
// Takes the primary screen's logical DPI; needs a QGuiApplication. Returns
// false, leaving the resolution unchanged, when there is no screen.
bool UseApplicationScreen();

// Screen pixels <-> 0.01 mm, rounded halves to even.
int32_t ScreenPixelsToHmmX(int32_t pixels);
int32_t ScreenPixelsToHmmY(int32_t pixels);
int32_t ScreenHmmToPixelsX(int32_t hmm);
int32_t ScreenHmmToPixelsY(int32_t hmm);
