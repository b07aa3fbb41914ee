// The model's mutators for its arrays. Each changes an array together with
// the count stored beside it (`Count`, `StrokeCount`, `PointCount`), so the
// invariants of GisMapTypes.h hold after every edit and no caller sets a
// count by hand. Reading a file sets the counts from the file and checks
// them against what follows; everything else goes through these.
#pragma once

#include "library/GisMapTypes.h"

#include <cstddef>
#include <vector>

void SetPoints(TGisStroke& stroke, std::vector<TPoint> points);
void AppendPoint(TGisStroke& stroke, TPoint point);
void ResizePoints(TGisStroke& stroke, std::size_t count);

void SetStrokes(TGisSymbol& symbol, std::vector<TGisStroke> strokes);
// Returns the index of the appended stroke.
int32_t AppendStroke(TGisSymbol& symbol, TGisStroke stroke);
void ResizeStrokes(TGisSymbol& symbol, std::size_t count);

// Returns the new symbol.
TGisSymbol& AppendSymbol(TGisSymbols& library, TGisSymbol symbol = {});
void AppendSymbols(TGisSymbols& library, const std::vector<TGisSymbol>& symbols);
void ResizeSymbols(TGisSymbols& library, std::size_t count);
