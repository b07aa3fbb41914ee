// Colours as the library stores them and the canvas takes them: Windows
// colour values 0x00BBGGRR, and the one pair of conversions to and from Qt.
#pragma once

#include <QColor>

#include <cstdint>

using TColor = int32_t;
constexpr TColor clBlack = 0x000000;
constexpr TColor clWhite = 0xFFFFFF;

// A Windows colour as an opaque QRgb (the pixel value of 32-bit images).
inline QRgb ToQRgb(TColor c)
{
    return qRgb(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

// A Windows colour as an opaque QColor.
inline QColor ToQColor(TColor c)
{
    return QColor(ToQRgb(c));
}

// A QColor as a Windows colour (alpha dropped).
inline TColor FromQColor(const QColor& c)
{
    return TColor(c.red() | (c.green() << 8) | (c.blue() << 16));
}
