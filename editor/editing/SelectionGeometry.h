// Selection geometry of the edit view: the box of the selection, the
// hit tests of strokes and handles, the rubber band and the transform of a
// drag. Pure arithmetic on the model and plain values, so that the window's
// mouse handlers stay thin and all of this is tested without a window.
//
// Coordinates are symbol units (Y up) unless a name says otherwise; every
// real -> integer step rounds halves to even.
#pragma once

#include "editor/editing/SelectionBox.h"
#include "library/GisMapTypes.h"
#include "library/GisTypes.h"
#include "editor/editing/ViewMapping.h"

#include <cstdint>

// Handle codes: 0 none, 1 lower left, 2 left side, 3 upper left, 4 top side,
// 5 upper right, 6 right side, 7 lower right, 8 bottom side, 9 centre.
enum : int32_t { hcNone = 0, hcCentre = 9 };

// Half the side of a handle's hit square, in view units; the centre's is
// larger.
constexpr int32_t kHandleReach = 70;
constexpr int32_t kCentreHandleReach = 80;

// A vertex is hit within this distance; an edge when the detour through the
// point is shorter than this. Symbol units at the designed view: the hit
// test scales both so that they keep their size on the screen.
constexpr double kVertexReach = 15;
constexpr double kEdgeSlack = 2;

// What a drag is measured against: the selection box and pivot as they
// stood when the press was made, the handle pressed and the mode.
struct TDragFrame {
    TSelectionBox Box;
    int32_t PivotX = 0;
    int32_t PivotY = 0;
    int32_t DragMode = hcNone;
    bool RotateMode = false;
};

// The stroke, edge or vertex of `symbol` (number symbolIndex) at (x, y).
// Strokes are scanned in order; an edge or vertex hit ends the scan, an area
// hit (inside a rectangle, an oval or a polygon) is kept only until a later
// stroke is hit. Nothing hit: SymbolIndex and StrokeIndex are -1. The vertex
// reach and the edge slack are multiplied by `reachScale` (designed scale
// over the view's scale).
TGisSelectItem HitTestStroke(const TGisSymbol& symbol, int32_t symbolIndex, int32_t x, int32_t y,
                             double reachScale = 1.0);

// The handle code at symbol point `at` (the point under the mouse), compared
// in view units. The later handle of the test order wins, the centre over all.
int32_t HitTestHandle(const TViewMapping& mapping, TPoint at, const TSelectionBox& box, bool rotateMode,
                      bool selectionEmpty);

// The cursor number over a handle code other than 0.
int32_t HandleCursor(int32_t code, bool rotateMode);

// The position of that stroke in the selection, or -1. Only the first entry
// with that stroke index counts.
int32_t FindInSelection(const TGisSelection& selection, int32_t symbolIndex, int32_t strokeIndex);

// The strokes of `symbol` whose box lies inside the band between the two
// points, or that hold the whole band in their box (bounds included).
TGisSelection SelectInRect(const TGisSymbol& symbol, int32_t symbolIndex, int32_t x1, int32_t y1, int32_t x2,
                           int32_t y2);

// Point (x, y) moved, resized or rotated for a drag from `press` to
// `current`: handles 1..8 move their sides (mirroring past the opposite
// side), or in rotate mode turn about the pivot; anything else translates.
TPoint DragTransformPoint(int32_t x, int32_t y, TPoint press, TPoint current, const TDragFrame& frame);

// Every point of every selected stroke of the library transformed, and the
// strokes' boxes renewed. A stroke named twice moves once.
void TransformSelection(TGisSymbols& library, const TGisSelection& selection, TPoint press, TPoint current,
                        const TDragFrame& frame);
