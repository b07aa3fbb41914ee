// Shared GIS types used by the editor: the selection entry.
#pragma once

#include <cstdint>
#include <vector>

#pragma pack(push, 1)
// One entry of the editor's selection.
struct TGisSelectItem {
    int32_t SymbolIndex = 0;
    int32_t StrokeIndex = 0;
    int32_t PointIndex = -1;  // -1 when the entry names no vertex
    uint8_t OnEdge = 0;  // found on a segment of a polyline or polygon
    uint8_t OnVertex = 0;  // found on a vertex
    int32_t X = 0;  // the vertex when OnVertex, else the point under the mouse
    int32_t Y = 0;
};
#pragma pack(pop)
static_assert(sizeof(TGisSelectItem) == 22, "selection entry is packed");

using TGisSelection = std::vector<TGisSelectItem>;
