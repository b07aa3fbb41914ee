// Drawing the editing view: the guides around the symbol (axes, size bars,
// frame, dot grid, rulers), its strokes at the view's scale, and the handles
// of the selection. Free functions on any canvas in the 0.01-mm mapping, so
// that the window records them into its picture and tests can watch them.
#pragma once

#include "render/canvas/Canvas.h"
#include "library/GisMapTypes.h"
#include "library/GisTypes.h"
#include "editor/editing/SelectionBox.h"
#include "editor/editing/ViewMapping.h"

#include <QImage>

#include <vector>

// Colours of the view (0x00BBGGRR).
constexpr TColor kViewAxisColor = 0xFFBBBB;  // light blue
constexpr TColor kViewFrameColor = 0x008000;  // green
constexpr TColor kViewDotColor = 0x0000FF;  // red
constexpr TColor kViewSelectedColor = 0xFF0000;  // blue

// Axes through the origin, the size bars in the button-face colour, the green
// nominal frame of length x height, the red dots every centimetre and both
// rulers with their labels.
void DrawViewGuides(TCanvas& canvas, const TViewMapping& mapping, int32_t length, int32_t height, TColor buttonFace);

// The strokes in drawing order, those named by the selection in blue; pens
// are (PenWidth + 10) * ViewScale wide. Ovals and rectangles without exactly
// two points and unknown kinds draw nothing.
void DrawViewStrokes(TCanvas& canvas, const TViewMapping& mapping, const TGisSymbol& symbol,
                     const TGisSelection& selection);

// A stroke's pen width in the view: (PenWidth + 10) * ViewScale.
int32_t PenWidthInView(int32_t penWidth, int32_t viewScale);

// One shape by stroke kind, its points already in view units: an open
// polyline, the ellipse or rectangle of two corners (nothing with another
// number of points), a closed polygon; other kinds nothing.
void DrawViewShape(TCanvas& canvas, uint8_t kind, const std::vector<TPoint>& points);

// The handles of the selection: eight green squares and a cross at the
// centre, or in rotate mode the pictures 6, 4, 2, 0 of mapImages (16 x 16
// pixels) at the corners and a ringed centre.
void DrawSelectionHandles(TCanvas& canvas, const TViewMapping& mapping, const TSelectionBox& box, bool rotateMode,
                          const std::vector<QImage>& mapImages);
