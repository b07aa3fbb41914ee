// How a line style becomes QGIS line layers that QGIS draws along any line
// as our line renderer does: strokes lying along the symbol's axis become
// simple lines (offset across the line, dashed where they do not run the
// whole repeat), everything else becomes marker lines, one per stroke,
// placed every repeat at the stroke's own place along the line and turned
// with the line there.
#pragma once

#include "library/GisMapTypes.h"

#include <vector>

// A solid or dashed line beside the drawn line.
struct TQgisSimpleLine {
    int32_t Color = 0;  // 0x00BBGGRR
    double WidthMm = 0;
    double OffsetMm = 0;  // QGIS's sign: positive to the right of travel
    bool Dashed = false;
    double DashMm = 0;  // with Dashed: one dash and one gap per repeat,
    double GapMm = 0;  // the pattern entered DashOffsetMm into it at
    double DashOffsetMm = 0;  // the line's start
};

// A marker repeated along the line.
struct TQgisMarkerLine {
    TGisSymbol Sign;  // the stroke alone, moved so that its middle
                      // along the line is the origin
    double IntervalMm = 0;
    double OffsetAlongMm = 0;  // of the first marker from the line's start
};

struct TQgisLineLayer {
    bool IsMarker = false;
    TQgisSimpleLine Line;
    TQgisMarkerLine Marker;
};

// The layers of the line style `symbol`, in the order of its strokes (so
// they overlap as ours do). A symbol without a positive Length has none.
std::vector<TQgisLineLayer> QgisLineLayers(const TGisSymbol& symbol);

// Whether the stroke lies along the symbol's axis: a polyline whose points
// share one Y and that runs some length along X.
bool StrokeAlongAxis(const TGisStroke& stroke);
