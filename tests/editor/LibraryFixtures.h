// Small libraries built in memory for the editor tests.
#pragma once

#include "library/GisMapTypes.h"

#include <cstring>
#include <string>
#include <vector>

// The library's MakeStroke with the pen and fill given; with only a kind and
// points the library's own (black pen of width 0, solid white fill) is called.
inline TGisStroke MakeStroke(uint8_t kind, std::vector<TPoint> points, int32_t penColor, int32_t penWidth = 0,
                             uint8_t brushStyle = 0, int32_t brushColor = 0xFFFFFF)
{
    TGisStroke s = MakeStroke(kind, std::move(points));
    s.PenColor = penColor;
    s.PenWidth = penWidth;
    s.BrushStyle = brushStyle;
    s.BrushColor = brushColor;
    return s;
}

inline TGisSymbol MakeSymbol(const std::string& name, int32_t length, int32_t height, int32_t code,
                             std::vector<TGisStroke> strokes = {})
{
    TGisSymbol sym;
    std::memcpy(sym.Name, name.data(), std::min<std::size_t>(name.size(), sizeof sym.Name));
    sym.Kind = 1;
    sym.Length = length;
    sym.Height = height;
    sym.Code = code;
    sym.Number = code;
    sym.Group = 1;
    sym.Strokes = std::move(strokes);
    sym.StrokeCount = int32_t(sym.Strokes.size());
    return sym;
}

// A filled square of side `size` centred on the origin, in `color`.
inline TGisStroke SquareStroke(int32_t size, int32_t color)
{
    const int32_t h = size / 2;
    return MakeStroke(skRectangle, {{-h, -h}, {h, h}}, color, 0, 0, color);
}

// Symbols with codes 101, 102, ...: each a square of its own colour.
inline TGisSymbols MakeLibrary(int count)
{
    TGisSymbols lib;
    std::memcpy(lib.Signature, "GISSYMBOL6", 10);
    for (int i = 0; i < count; ++i)
        lib.Items.push_back(
            MakeSymbol("sym" + std::to_string(i), 200, 200, 101 + i, {SquareStroke(100, 0x10 * (i + 1))}));
    lib.Count = int32_t(lib.Items.size());
    return lib;
}
