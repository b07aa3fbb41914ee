// The four renderers of library symbols. Each reads the library it is given
// by symbol index and changes nothing in it.
#pragma once

#include "render/canvas/Canvas.h"
#include "library/GisMapTypes.h"

#include <cstdint>
#include <vector>

// Point signs: the symbol's origin placed on each point (0.01-mm logical
// units, Y up), scaled, and turned clockwise by AngleDeg. Index 0 and
// out-of-range indices draw nothing and leave the canvas untouched.
void DrawPointSymbol(const TGisSymbols& library, TCanvas& canvas, std::vector<TPoint> placePoints, int32_t symbolIndex,
                     TColor color, double scaleX, double scaleY, double angleDeg);

// A line style repeated along a polyline.
void DrawLineSymbol(const TGisSymbols& library, TCanvas& canvas, std::vector<TPoint> linePoints, int32_t symbolIndex,
                    TColor color, int32_t width, double scaleX, double scaleY, double frameWidth, double frameHeight,
                    bool drawAll);

// What the two area renderers take besides the library, the canvas and the
// outline. The frame size and the two frame factors of their full argument
// lists are not read by either (they are there for the callers of the rule's
// signatures), so they have no place here.
struct TAreaFill {
    int32_t SymbolIndex = 0;
    TColor Color = 0;
    double ScaleX = 1;
    double ScaleY = 1;
    double AngleDeg = 0;
    bool Outline = false;
    bool UseColor = false;
    int32_t MaskWidth = 0;  // the first form's mask raster, in pixels
    int32_t MaskHeight = 0;
};

// Area fill, first form: copies of the symbol on a grid, kept where the
// stroke boxes fall inside the outline's mask. maskWidth x maskHeight is the
// mask raster's size in pixels (the editor passes its main window's size).
// areaPoints is rewritten in place (converted from pixels, rotated).
void DrawAreaSymbol(const TGisSymbols& library, TCanvas& canvas, std::vector<TPoint>& areaPoints, int32_t symbolIndex,
                    TColor color, double areaWidth, double areaHeight, double scaleX, double scaleY, double angleDeg,
                    double areaWidthFactor, double areaHeightFactor, bool outline, bool useColor, int32_t maskWidth,
                    int32_t maskHeight);

// Area fill, second form: a pattern brush made from one tile of the symbol,
// combined with the canvas by AND. areaPoints is rotated in place.
void DrawAreaPattern(const TGisSymbols& library, TCanvas& canvas, std::vector<TPoint>& areaPoints, int32_t symbolIndex,
                     TColor color, double areaWidth, double areaHeight, double scaleX, double scaleY, double angleDeg,
                     double areaWidthFactor, double areaHeightFactor, bool outline, bool useColor);

// The same two fills with their settings in one record.
void DrawAreaSymbol(const TGisSymbols& library, TCanvas& canvas, std::vector<TPoint>& areaPoints,
                    const TAreaFill& fill);
void DrawAreaPattern(const TGisSymbols& library, TCanvas& canvas, std::vector<TPoint>& areaPoints,
                     const TAreaFill& fill);
