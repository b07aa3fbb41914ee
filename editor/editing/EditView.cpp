/*
 * Draws the edit view in three independent passes: guides, strokes and selection handles. Each
 * maps symbol coordinates through TViewMapping and then works in view units, where the visible
 * picture runs from 0 to ViewWidth across and from 0 down to -ViewHeight. The passes set the pens
 * and brushes they need and do not restore them, so a caller cannot rely on the canvas state
 * afterwards.
 */
#include "editor/editing/EditView.h"

#include "editor/editing/SelectionGeometry.h"
#include "editor/editing/ViewZoom.h"

#include "render/geometry/Numbers.h"

#include <QString>

#include <algorithm>
#include <limits>

namespace {

constexpr int32_t kRulerFontSize = 200;

int32_t HalfDown(int32_t v)
{
    // Dividing by 2.0 keeps the half of an odd length for the rounding to settle: 5 gives -2.5
    // here and 2.5 in HalfUp, where an integer division would have cut it off first.
    return RoundHalfEven(-v / 2.0);
}
int32_t HalfUp(int32_t v)
{
    return RoundHalfEven(v / 2.0);
}

void Line(TCanvas& canvas, int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    canvas.Polyline({{x1, y1}, {x2, y2}});
}

// A rectangle drawn while the brush is clear: its outline only.
void OutlineRect(TCanvas& canvas, int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    canvas.Rectangle(x1, y1, x2, y2);
}

void RulerPen(TCanvas& canvas)
{
    canvas.SetPenColor(clBlack);
    canvas.SetFontColor(clBlack);
    canvas.SetFontSize(kRulerFontSize);
}

// The view positions origin + k * stepView strictly between low and high,
// ascending.
std::vector<int64_t> GridLines(int64_t origin, int64_t stepView, int64_t low, int64_t high)
{
    std::vector<int64_t> lines;
    // With a zero step the loop below would never reach high, and the division would fail.
    if (stepView <= 0)
        return lines;
    // The first k with origin + k * stepView > low (floor division).
    const int64_t offset = low - origin;
    // C++ division truncates towards zero, so a negative offset needs its own branch. With origin
    // 1000, step 300 and low 0 the offset is -1000 and k is -3, which starts at 100.
    int64_t k = offset >= 0 ? offset / stepView + 1 : -((-offset) / stepView);
    // A line exactly on low is excluded: with origin 1000 and step 250, k is -4 and lands on 0, so
    // it moves on to -3 and starts at 250.
    if (origin + k * stepView <= low)
        ++k;
    for (int64_t v = origin + k * stepView; v < high; v += stepView)
        lines.push_back(v);
    return lines;
}

// A ruler's label: symbol units as millimetres, with the decimals the step
// needs.
QString RulerLabel(int64_t units, int32_t step)
{
    // A millimetre is 100 units. A step of 200 gives whole numbers, a step of 50 turns 150 into
    // "1.5", and a step of 25 turns 125 into "1.25". The integer division loses nothing, because
    // each labelled position is a multiple of the step.
    if (step % 100 == 0)
        return QString::number(units / 100);
    return QString::number(double(units) / 100.0, 'f', step % 10 == 0 ? 1 : 2);
}

bool IsSelected(const TGisSelection& selection, int32_t strokeIndex)
{
    // Only the stroke index is compared, not the item's symbol, so the selection passed in must
    // belong to the symbol being drawn.
    return std::any_of(selection.begin(), selection.end(),
                       [&](const TGisSelectItem& item) { return item.StrokeIndex == strokeIndex; });
}

}  // namespace

void DrawViewGuides(TCanvas& canvas, const TViewMapping& m, int32_t length, int32_t height, TColor buttonFace)
{
    // Axes.
    canvas.SetBrushStyle(TBrushStyle::Clear);
    canvas.SetPenColor(kViewAxisColor);
    Line(canvas, 0, m.ViewOriginY, m.ViewWidth, m.ViewOriginY);
    Line(canvas, m.ViewOriginX, 0, m.ViewOriginX, -m.ViewHeight);

    // Size bars at the left and top edges, then the nominal frame.
    const int32_t left = m.SymbolToViewX(HalfDown(length));
    const int32_t right = m.SymbolToViewX(HalfUp(length));
    const int32_t bottom = m.SymbolToViewY(HalfDown(height));
    const int32_t top = m.SymbolToViewY(HalfUp(height));
    canvas.SetPenColor(buttonFace);
    OutlineRect(canvas, 50, bottom, 200, top);
    OutlineRect(canvas, left, -50, right, -200);
    canvas.SetPenColor(kViewFrameColor);
    OutlineRect(canvas, left, bottom, right, top);

    // A red dot at every ruler step both ways (each millimetre of the symbol,
    // a centimetre apart, at the designed view).
    const int32_t step = RulerStep(m.ViewScale);
    // Widened before multiplying, so that a large step at a large scale does not overflow 32 bits.
    const int64_t stepView = int64_t(step) * m.ViewScale;
    // The limits are exclusive, so no dot falls on the edge of the picture. The rows lie between
    // -ViewHeight and 0 and come out bottom first, which is why the loops below walk them in
    // reverse to go from top to bottom.
    const std::vector<int64_t> columns = GridLines(m.ViewOriginX, stepView, 0, m.ViewWidth);
    const std::vector<int64_t> rows = GridLines(m.ViewOriginY, stepView, -int64_t(m.ViewHeight), 0);
    for (const int64_t gx : columns)
        for (auto gy = rows.rbegin(); gy != rows.rend(); ++gy)
            canvas.SetPixel(int32_t(gx), int32_t(*gy), kViewDotColor);

    // Top ruler: a tick every step, labelled in millimetres of the symbol
    // from the origin. The designed view records ticks up to the origin's
    // distance past the right edge; a view panned far to the right stops a
    // picture's width past it.
    const int64_t rightEnd = int64_t(m.ViewWidth) + std::clamp(m.ViewOriginX, 0, std::max(m.ViewWidth, 0));
    for (const int64_t x : GridLines(m.ViewOriginX, stepView, 0, rightEnd)) {
        RulerPen(canvas);
        Line(canvas, int32_t(x), -550, int32_t(x), -750);
        // The distance is a whole number of steps times ViewScale, so the division is exact. Ticks
        // left of the origin get negative labels.
        const QString s = RulerLabel((x - m.ViewOriginX) / m.ViewScale, step);
        const TSize extent = canvas.TextExtent(s);
        canvas.TextOut(int32_t(x) - RoundHalfEven(extent.cx / 2.0), -200, s);
    }

    // Left ruler, counting downwards from the origin.
    for (auto y = rows.rbegin(); y != rows.rend(); ++y) {
        RulerPen(canvas);
        Line(canvas, 650, int32_t(*y), 850, int32_t(*y));
        const QString s = RulerLabel((m.ViewOriginY - *y) / m.ViewScale, step);
        const TSize extent = canvas.TextExtent(s);
        canvas.TextOut(300, RoundHalfEven(extent.cy / 2.0) + int32_t(*y), s);
    }
}

void DrawViewStrokes(TCanvas& canvas, const TViewMapping& m, const TGisSymbol& symbol, const TGisSelection& selection)
{
    canvas.SetPenColor(clBlack);
    canvas.SetPenWidth(0);
    canvas.SetPenMode(TPenMode::Copy);

    std::vector<TPoint> pts;
    for (std::size_t i = 0; i < symbol.Strokes.size(); ++i) {
        const TGisStroke& stroke = symbol.Strokes[i];
        canvas.SetPenColor(IsSelected(selection, int32_t(i)) ? kViewSelectedColor : stroke.PenColor);
        canvas.SetPenWidth(PenWidthInView(stroke.PenWidth, m.ViewScale));
        canvas.SetBrushStyle(BrushStyleFromCode(stroke.BrushStyle));
        canvas.SetBrushColor(stroke.BrushColor);

        // PointCount and the vector can disagree: a negative count draws no points, and one beyond
        // the vector stops at its end.
        const std::size_t count = std::min<std::size_t>(std::max(stroke.PointCount, 0), stroke.Points.size());
        pts.resize(count);
        for (std::size_t k = 0; k < count; ++k)
            pts[k] = {m.SymbolToViewX(stroke.Points[k].X), m.SymbolToViewY(stroke.Points[k].Y)};

        DrawViewShape(canvas, stroke.Kind, pts);
    }
}

int32_t PenWidthInView(int32_t penWidth, int32_t viewScale)
{
    // A pen of width 0 at scale 20 becomes 200. Widths of -10 or less come out as 0 for a positive
    // scale, and the 64-bit product is capped before it is narrowed.
    const int64_t w = (int64_t(penWidth) + 10) * viewScale;
    return int32_t(std::clamp<int64_t>(w, 0, std::numeric_limits<int32_t>::max()));
}

void DrawViewShape(TCanvas& canvas, uint8_t kind, const std::vector<TPoint>& points)
{
    switch (kind) {
    case skPolyline: canvas.Polyline(points); break;
    case skOval:
        // The count comes from the stroke's data, so it is checked before both corners are read.
        if (points.size() == 2)
            canvas.Ellipse(points[0].X, points[0].Y, points[1].X, points[1].Y);
        break;
    case skRectangle:
        if (points.size() == 2)
            canvas.Rectangle(points[0].X, points[0].Y, points[1].X, points[1].Y);
        break;
    case skPolygon: canvas.Polygon(points); break;
    default: break;
    }
}

void DrawSelectionHandles(TCanvas& canvas, const TViewMapping& m, const TSelectionBox& b, bool rotateMode,
                          const std::vector<QImage>& mapImages)
{
    canvas.SetPenWidth(0);
    canvas.SetPenMode(TPenMode::Copy);
    canvas.SetPenColor(kViewFrameColor);
    canvas.SetBrushStyle(TBrushStyle::Solid);
    canvas.SetBrushColor(kViewFrameColor);
    const int32_t cx = m.SymbolToViewX(b.CentreX);
    const int32_t cy = m.SymbolToViewY(b.CentreY);

    if (!rotateMode) {
        // The four corners, followed by the middles of the right, bottom, top and left edges.
        const TPoint handles[] = {{b.MinX, b.MinY},    {b.MaxX, b.MinY},    {b.MaxX, b.MaxY},    {b.MinX, b.MaxY},
                                  {b.MaxX, b.CentreY}, {b.CentreX, b.MinY}, {b.CentreX, b.MaxY}, {b.MinX, b.CentreY}};
        // The reach is added after the mapping, so the squares keep the same size in view units at
        // every zoom.
        for (const TPoint& h : handles) {
            const int32_t x = m.SymbolToViewX(h.X);
            const int32_t y = m.SymbolToViewY(h.Y);
            // The squares and the cross are the hit test's own reach.
            canvas.Rectangle(x - kHandleReach, y - kHandleReach, x + kHandleReach, y + kHandleReach);
        }
        const int32_t r = kCentreHandleReach;
        canvas.SetPenWidth(50);
        Line(canvas, cx - r, cy - r, cx + r, cy + r);
        Line(canvas, cx - r, cy + r, cx + r, cy - r);
        return;
    }

    // Rotate marks: pictures placed in pixels beside each corner.
    struct TMark {
        TPoint Corner;
        int Picture;
        int Dx, Dy;
    };
    const TMark marks[] = {{{b.MinX, b.MinY}, 6, -5, -10},
                           {{b.MaxX, b.MinY}, 4, -10, -10},
                           {{b.MaxX, b.MaxY}, 2, -10, -5},
                           {{b.MinX, b.MaxY}, 0, -5, -5}};
    for (const TMark& mark : marks) {
        // The corner is converted to pixels while the logical mapping is still set; after the
        // switch to Text mode below, the conversion would give another point.
        const TPoint p = canvas.LPtoDP(TPoint{m.SymbolToViewX(mark.Corner.X), m.SymbolToViewY(mark.Corner.Y)});
        // A picture that is absent or null leaves its corner without a mark. Skipping here, before
        // the map mode changes, means there is nothing to restore.
        if (mark.Picture >= int(mapImages.size()) || mapImages[std::size_t(mark.Picture)].isNull())
            continue;
        const TMapMode mode = canvas.MapMode();
        canvas.SetMapMode(TMapMode::Text);
        // The offsets place the 16-pixel picture around the corner: -5 and -10 make it span x - 5
        // to x + 11 and y - 10 to y + 6.
        const int32_t x = p.X + mark.Dx;
        const int32_t y = p.Y + mark.Dy;
        canvas.DrawImage(TRect{x, y, x + 16, y + 16}, mapImages[std::size_t(mark.Picture)]);
        // The next corner's LPtoDP and the centre ring below both need the logical mapping back.
        canvas.SetMapMode(mode);
    }

    // The ring is drawn twice on the same ellipse: a wide band that inverts what lies under it,
    // then a thin line in plain green. The clear brush keeps the inside unfilled until the small
    // centre square is drawn.
    canvas.SetPenWidth(50);
    canvas.SetPenMode(TPenMode::Xor);
    canvas.SetBrushStyle(TBrushStyle::Clear);
    canvas.Ellipse(cx - 150, cy - 150, cx + 150, cy + 150);
    canvas.SetPenMode(TPenMode::Copy);
    canvas.SetPenColor(kViewFrameColor);
    canvas.SetPenWidth(1);
    canvas.Ellipse(cx - 150, cy - 150, cx + 150, cy + 150);
    canvas.SetBrushStyle(TBrushStyle::Solid);
    canvas.SetBrushColor(kViewFrameColor);
    canvas.Rectangle(cx - 40, cy - 40, cx + 40, cy + 40);
}
