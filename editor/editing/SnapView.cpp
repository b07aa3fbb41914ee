/*
 * Draws the editing aids in view coordinates. DrawSnapGrid nests two ForEachLine passes, the outer
 * over columns and the inner over rows, and sets one pixel at each crossing; DrawVertexMarks
 * paints squares through Mark, which converts a symbol point to the view and spans it by a half
 * side given in view units, so marks keep their size at any zoom.
 */
#include "editor/editing/SnapView.h"

#include <cstdint>

namespace {

// The view positions of the grid lines of `stepView` through the origin at
// `origin` that fall within [from, to).
template <typename F> void ForEachLine(int64_t origin, int64_t stepView, int64_t from, int64_t to, F&& f)
{
    // Division truncates toward zero, so the first line may fall before the range but none inside
    // is missed: origin -500 and step 200 start at -100, which is skipped, then 100.
    int64_t k = (from - origin) / stepView;
    for (int64_t v = origin + k * stepView; v < to; v += stepView)
        if (v >= from)
            f(v);
}

void Mark(TCanvas& canvas, const TViewMapping& m, TPoint p, int32_t half)
{
    const int64_t x = m.SymbolToViewX(p.X);
    const int64_t y = m.SymbolToViewY(p.Y);
    canvas.Rectangle(int32_t(x - half), int32_t(y - half), int32_t(x + half), int32_t(y + half));
}

}  // namespace

void DrawSnapGrid(TCanvas& canvas, const TViewMapping& m, const TSnapGrid& grid)
{
    if (!grid.Enabled || m.ViewScale <= 0)
        return;
    const int64_t stepView = int64_t(GridDotStep(grid, m.ViewScale)) * m.ViewScale;
    ForEachLine(m.ViewOriginX, stepView, 0, m.ViewWidth, [&](int64_t x) {
        // View Y grows upward, so the picture's rows run from -ViewHeight up to 0.
        ForEachLine(m.ViewOriginY, stepView, -int64_t(m.ViewHeight), 0,
                    [&](int64_t y) { canvas.SetPixel(int32_t(x), int32_t(y), clSnapDot); });
    });
}

void DrawVertexMarks(TCanvas& canvas, const TViewMapping& m, const TVertexMarks& marks)
{
    const TCanvasState saved = canvas.Save();
    canvas.SetPenWidth(0);
    canvas.SetPenMode(TPenMode::Copy);
    canvas.SetPenColor(clVertexMark);
    canvas.SetPenStyle(TPenStyle::Solid);
    canvas.SetBrushStyle(TBrushStyle::Solid);
    canvas.SetBrushColor(clWhite);
    for (std::size_t i = 0; i < marks.Points.size(); ++i)
        if (int32_t(i) != marks.Hovered)
            Mark(canvas, m, marks.Points[i], kVertexMarkHalf);
    // Drawn last so that the larger mark covers its neighbours; an index outside the points leaves
    // every mark small.
    if (marks.Hovered >= 0 && std::size_t(marks.Hovered) < marks.Points.size()) {
        canvas.SetBrushColor(clVertexMark);
        Mark(canvas, m, marks.Points[std::size_t(marks.Hovered)], kHoveredMarkHalf);
    }
    canvas.Restore(saved);
}
