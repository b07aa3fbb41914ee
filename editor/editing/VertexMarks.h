// What the vertex tool shows of the selected stroke: a small mark on each
// vertex it can drag, and the one a press would take highlighted. The view
// draws the marks; this only says where they are.
#pragma once

#include "editor/editing/EditSelection.h"
#include "library/GisMapTypes.h"
#include "library/GisTypes.h"

#include <cstdint>
#include <vector>

// Half the side of a vertex mark, and of the hovered one, in view units
// (0.01 mm on the screen); smaller than the selection's handles.
constexpr int32_t kVertexMarkHalf = 40;
constexpr int32_t kHoveredMarkHalf = 60;

struct TVertexMarks {
    std::vector<TPoint> Points;  // symbol units, in point order
    int32_t Hovered = -1;  // index into Points, -1: none
};

// The vertices of the stroke the selection's first entry names, when the
// vertex tool can drag them (a polyline or polygon); none otherwise. `hit`
// is the hit test at the mouse: when it is a vertex of that stroke, that
// vertex is the hovered one (a press there takes it).
TVertexMarks VertexMarksOf(const TGisSymbols& library, const TEditSelection& selection,
                           const TGisSelectItem& hit = TGisSelectItem{-1, -1, -1, 0, 0, 0, 0});
