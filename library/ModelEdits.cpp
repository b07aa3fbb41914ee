/*
 * Each function changes the array first and then takes the count afresh from the array's own size,
 * so a count that was wrong before the call is right after it. If the array call throws, the count
 * has not been touched yet.
 */
#include "library/ModelEdits.h"

#include <utility>

void SetPoints(TGisStroke& stroke, std::vector<TPoint> points)
{
    stroke.Points = std::move(points);
    stroke.PointCount = int32_t(stroke.Points.size());
}

void AppendPoint(TGisStroke& stroke, TPoint point)
{
    stroke.Points.push_back(point);
    stroke.PointCount = int32_t(stroke.Points.size());
}

// Shrinking drops points from the end; growing adds value-initialised ones.
void ResizePoints(TGisStroke& stroke, std::size_t count)
{
    stroke.Points.resize(count);
    stroke.PointCount = int32_t(stroke.Points.size());
}

void SetStrokes(TGisSymbol& symbol, std::vector<TGisStroke> strokes)
{
    symbol.Strokes = std::move(strokes);
    symbol.StrokeCount = int32_t(symbol.Strokes.size());
}

int32_t AppendStroke(TGisSymbol& symbol, TGisStroke stroke)
{
    symbol.Strokes.push_back(std::move(stroke));
    symbol.StrokeCount = int32_t(symbol.Strokes.size());
    // The new stroke is last: with 3 strokes before the call, StrokeCount becomes 4 and 3 is
    // returned.
    return symbol.StrokeCount - 1;
}

void ResizeStrokes(TGisSymbol& symbol, std::size_t count)
{
    symbol.Strokes.resize(count);
    symbol.StrokeCount = int32_t(symbol.Strokes.size());
}

TGisSymbol& AppendSymbol(TGisSymbols& library, TGisSymbol symbol)
{
    library.Items.push_back(std::move(symbol));
    library.Count = int32_t(library.Items.size());
    // The reference holds only until Items next reallocates.
    return library.Items.back();
}

// `symbols` must not be library.Items itself: a vector cannot insert a range of its own elements.
void AppendSymbols(TGisSymbols& library, const std::vector<TGisSymbol>& symbols)
{
    library.Items.insert(library.Items.end(), symbols.begin(), symbols.end());
    library.Count = int32_t(library.Items.size());
}

void ResizeSymbols(TGisSymbols& library, std::size_t count)
{
    library.Items.resize(count);
    library.Count = int32_t(library.Items.size());
}
