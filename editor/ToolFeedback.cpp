/*
 * Maps points from symbol units to view units and draws them on a canvas by stroke kind. Dragged
 * strokes and tool shapes both end in DrawShape, so a kind looks alike in either case, while the
 * rubber band maps its two corners itself. The drag and rubber-band functions set pen and brush
 * and put the canvas state back at the end; the tool shape leaves both to the caller.
 */
#include "ToolFeedback.h"

#include "EditView.h"

#include <algorithm>
#include <limits>

namespace {

std::vector<TPoint> ToView(const TViewMapping& m, std::vector<TPoint> points)
{
    for (TPoint& p : points)
        p = {m.SymbolToViewX(p.X), m.SymbolToViewY(p.Y)};
    return points;
}

// Kind by kind as the view draws strokes; the points are in view units.
void DrawShape(TCanvas& canvas, uint8_t kind, const std::vector<TPoint>& v)
{
    switch (kind) {
    case skPolyline:
        if (!v.empty())
            canvas.Polyline(v);
        break;
    case skOval:
        if (v.size() == 2)
            canvas.Ellipse(v[0].X, v[0].Y, v[1].X, v[1].Y);
        break;
    case skRectangle:
        if (v.size() == 2)
            canvas.Rectangle(v[0].X, v[0].Y, v[1].X, v[1].Y);
        break;
    case skPolygon:
        if (!v.empty())
            canvas.Polygon(v);
        break;
    default:
        break;
    }
}

}  // namespace

void DrawDragShapes(TCanvas& canvas, const TViewMapping& m, const TGisSymbol& symbol, const TGisSelection& selection,
                    TPoint press, TPoint current, const TDragFrame& frame)
{
    const TCanvasState saved = canvas.Save();
    std::vector<TPoint> points;
    for (const TGisSelectItem& item : selection) {
        // An index that names no stroke, negative or past the end, is passed over, and the other
        // items are still drawn.
        if (item.StrokeIndex < 0 || std::size_t(item.StrokeIndex) >= symbol.Strokes.size())
            continue;
        const TGisStroke& s = symbol.Strokes[std::size_t(item.StrokeIndex)];
        canvas.SetPenMode(TPenMode::Xor);
        canvas.SetPenColor(clViewSelected);
        // Widened to 64 bits first, so the sum cannot overflow; the clamp then brings the width
        // into the int32_t range. PenWidth 5 at ViewScale 2 gives (5 + 10) * 2 = 30.
        const int64_t width = (int64_t(s.PenWidth) + 10) * m.ViewScale;
        canvas.SetPenWidth(int32_t(std::clamp<int64_t>(width, 0, std::numeric_limits<int32_t>::max())));
        // Style first, then colour: a colour makes a clear brush solid.
        canvas.SetBrushStyle(BrushStyleFromCode(s.BrushStyle));
        canvas.SetBrushColor(s.BrushColor);
        // One buffer serves all strokes; without the clear, the points of the stroke before would
        // be joined to this one.
        points.clear();
        for (const TPoint& p : s.Points) {
            // The drag is worked out in symbol units, as press and current are, and only its
            // result is mapped to the view.
            const TPoint t = DragTransformPoint(p.X, p.Y, press, current, frame);
            points.push_back({m.SymbolToViewX(t.X), m.SymbolToViewY(t.Y)});
        }
        DrawShape(canvas, s.Kind, points);
    }
    canvas.Restore(saved);
}

void DrawRubberBand(TCanvas& canvas, const TViewMapping& m, TPoint from, TPoint to)
{
    const TCanvasState saved = canvas.Save();
    canvas.SetPenColor(clViewSelected);
    canvas.SetBrushStyle(TBrushStyle::Clear);
    canvas.Rectangle(m.SymbolToViewX(from.X), m.SymbolToViewY(from.Y), m.SymbolToViewX(to.X), m.SymbolToViewY(to.Y));
    canvas.Restore(saved);
}

void DrawToolShape(TCanvas& canvas, const TViewMapping& m, uint8_t kind, const std::vector<TPoint>& points)
{
    DrawShape(canvas, kind, ToView(m, points));
}
