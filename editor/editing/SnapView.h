// What the view adds for precise editing: the dots of the snapping grid and
// the vertex tool's marks. Free functions on any canvas in the 0.01-mm
// mapping, like the rest of the view's drawing.
#pragma once

#include "render/canvas/Canvas.h"
#include "editor/editing/SnapGrid.h"
#include "editor/editing/VertexMarks.h"
#include "editor/editing/ViewMapping.h"

constexpr TColor clSnapDot = 0x808080;  // grey, beside the red dots of the rulers
constexpr TColor clVertexMark = 0xFF0000;  // blue, as the selected stroke

// A grey dot at every node of the grid the view can show at this zoom
// (GridDotStep), inside the picture; nothing while the grid is off.
void DrawSnapGrid(TCanvas& canvas, const TViewMapping& mapping, const TSnapGrid& grid);

// A small white square with a blue outline on each vertex, the hovered one
// larger and filled blue. The canvas's pen and brush are restored.
void DrawVertexMarks(TCanvas& canvas, const TViewMapping& mapping, const TVertexMarks& marks);
