// Thumbnails of the symbol list: a symbol scaled, keeping its proportions,
// until the larger side of its nominal frame fills the cell, with its origin
// in the cell's centre.
#pragma once

#include "library/GisMapTypes.h"
#include "render/metafile/Metafile.h"

#include <QImage>

#include <cstdint>

struct TThumbnailLayout {
    bool Valid = false;  // false: nothing to draw
    double Scale = 0;  // logical (0.01 mm) units per symbol unit
    int32_t FrameWidth = 0;  // picture frame in 0.01 mm
    int32_t FrameHeight = 0;
    TPoint Centre;  // placement point in the 0.01-mm mapping (Y up)
};

// Measures the symbol's nominal frame in screen pixels and fits it into a
// cell of cellWidth x cellHeight pixels. A symbol whose frame has no width or
// height on the screen is measured by the extent of its strokes around the
// origin instead (a straight line as a square of its length); a drawing
// finer than a pixel is enlarged to the cell all the same. Only a symbol
// with neither frame nor strokes to measure is not drawn.
TThumbnailLayout ThumbnailLayout(const TGisSymbol& symbol, int cellWidth, int cellHeight);

// The thumbnail picture of symbol `index` (empty for an index that names no
// symbol or a layout that is not valid).
TMetafile RecordThumbnail(const TGisSymbols& library, int32_t index, int cellWidth, int cellHeight);

// The thumbnail as a transparent image of the cell's size.
QImage RenderThumbnail(const TGisSymbols& library, int32_t index, int cellWidth, int cellHeight);
