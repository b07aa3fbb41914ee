#include "editor/editing/SelectionGeometry.h"

#include "render/geometry/Geometry.h"
#include "render/geometry/Numbers.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <set>
#include <utility>

namespace {

double Distance(double ax, double ay, double bx, double by)
{
    return std::sqrt((ax - bx) * (ax - bx) + (ay - by) * (ay - by));
}

bool InBox(const TGisStroke& s, int32_t x, int32_t y)
{
    return x >= s.MinX && x <= s.MaxX && y >= s.MinY && y <= s.MaxY;
}

std::size_t UsedPoints(const TGisStroke& s)
{
    return std::min<std::size_t>(std::size_t(std::max(s.PointCount, 0)), s.Points.size());
}

// The oval's own test: closer to the box's middle than half its
// diagonal less the vertex reach.
bool NearOvalCentre(const TGisStroke& s, double x, double y, double vertexReach)
{
    const double mx = s.MinX + RoundHalfEven((double(s.MaxX) - s.MinX) / 2);
    const double my = s.MinY + RoundHalfEven((double(s.MaxY) - s.MinY) / 2);
    return Distance(s.MaxX, s.MaxY, mx, my) - Distance(x, y, mx, my) >= vertexReach;
}

// Inside the ellipse inscribed in the stroke's box, as the canvas fills it.
// A flat box is a line, which the box test already limits.
bool InsideOval(const TGisStroke& s, double x, double y)
{
    const double rx = (double(s.MaxX) - s.MinX) / 2;
    const double ry = (double(s.MaxY) - s.MinY) / 2;
    if (rx <= 0 || ry <= 0)
        return true;
    const double ex = (x - (s.MinX + rx)) / rx;
    const double ey = (y - (s.MinY + ry)) / ry;
    return ex * ex + ey * ey <= 1;
}

// Inside the polygon by the alternate (even-odd) rule the canvas fills with.
bool InsidePolygon(const TGisStroke& s, std::size_t n, double x, double y)
{
    if (n < 3)
        return false;
    bool inside = false;
    for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
        const double xi = s.Points[i].X, yi = s.Points[i].Y;
        const double xj = s.Points[j].X, yj = s.Points[j].Y;
        if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi)
            inside = !inside;
    }
    return inside;
}

// The turn from pivot->press to pivot->current. SegmentTurnAngle takes a
// segment that starts exactly at the origin as horizontal, and the pivot of
// a selection centred on the symbol's origin is such a start: the drag would
// not turn at all. A translation changes no direction, so both segments are
// measured one unit off the origin then.
double TurnAboutPivot(double pivotX, double pivotY, TPoint press, TPoint current)
{
    const double off = pivotX == 0 && pivotY == 0 ? 1 : 0;
    return SegmentTurnAngle(pivotX + off, pivotY + off, press.X + off, press.Y + off, pivotX + off, pivotY + off,
                            current.X + off, current.Y + off);
}

}  // namespace

TGisSelectItem HitTestStroke(const TGisSymbol& symbol, int32_t symbolIndex, int32_t x, int32_t y, double reachScale)
{
    const double vertexReach = kVertexReach * reachScale;
    const double edgeSlack = kEdgeSlack * reachScale;
    TGisSelectItem result{-1, -1, -1, 0, 0, 0, 0};
    const double cx = x;
    const double cy = y;
    for (std::size_t i = 0; i < symbol.Strokes.size(); ++i) {
        const TGisStroke& s = symbol.Strokes[i];
        const int32_t strokeIndex = int32_t(i);
        bool found = false;
        // A hit on the stroke's area names it and the click; unless it is
        // on an edge, a later stroke may still replace it.
        auto areaHit = [&] {
            result.SymbolIndex = symbolIndex;
            result.StrokeIndex = strokeIndex;
            result.X = x;
            result.Y = y;
        };
        auto vertexHit = [&](TPoint vertex, std::size_t pointIndex) {
            result.SymbolIndex = symbolIndex;
            result.StrokeIndex = strokeIndex;
            result.PointIndex = int32_t(pointIndex);
            result.X = vertex.X;
            result.Y = vertex.Y;
            result.OnVertex = 1;
            found = true;
        };
        if (s.Kind == skPolyline || s.Kind == skPolygon) {
            const std::size_t n = UsedPoints(s);
            for (std::size_t j = 1; j < n && !found; ++j) {
                const TPoint a = s.Points[j - 1];
                const TPoint b = s.Points[j];
                const double d1 = Distance(a.X, a.Y, cx, cy);
                const double d2 = Distance(b.X, b.Y, cx, cy);
                const double len = Distance(a.X, a.Y, b.X, b.Y);
                if (std::abs(len - (d1 + d2)) < edgeSlack) {
                    areaHit();
                    result.OnEdge = 1;
                    found = true;
                }
                // A vertex beats the edge, and A beats B.
                if (d2 <= vertexReach)
                    vertexHit(b, j);
                if (d1 <= vertexReach)
                    vertexHit(a, j - 1);
            }
            if (!found && s.Kind == skPolygon && InsidePolygon(s, n, cx, cy))
                areaHit();
        } else if (s.Kind == skOval) {
            if (InBox(s, x, y) && (NearOvalCentre(s, cx, cy, vertexReach) || InsideOval(s, cx, cy)))
                areaHit();
        } else if (s.Kind == skRectangle) {
            if (InBox(s, x, y))
                areaHit();
        }
        if (found)
            break;
    }
    return result;
}

int32_t HitTestHandle(const TViewMapping& m, TPoint at, const TSelectionBox& b, bool rotateMode, bool selectionEmpty)
{
    if (selectionEmpty)
        return hcNone;
    const int64_t vx = m.SymbolToViewX(at.X);
    const int64_t vy = m.SymbolToViewY(at.Y);
    auto matches = [&](int32_t hx, int32_t hy, int32_t reach) {
        return std::llabs(vx - m.SymbolToViewX(hx)) <= reach && std::llabs(vy - m.SymbolToViewY(hy)) <= reach;
    };
    struct THandle {
        int32_t Code;
        int32_t X, Y;
    };
    const THandle normal[] = {
        {1, b.MinX, b.MinY}, {8, b.CentreX, b.MinY}, {7, b.MaxX, b.MinY}, {6, b.MaxX, b.CentreY},
        {5, b.MaxX, b.MaxY}, {4, b.CentreX, b.MaxY}, {3, b.MinX, b.MaxY}, {2, b.MinX, b.CentreY},
    };
    int32_t code = hcNone;
    for (const THandle& h : normal) {
        const bool corner = h.Code % 2 == 1;
        if ((!rotateMode || corner) && matches(h.X, h.Y, kHandleReach))
            code = h.Code;
    }
    if (matches(b.CentreX, b.CentreY, kCentreHandleReach))
        code = hcCentre;
    return code;
}

int32_t HandleCursor(int32_t code, bool rotateMode)
{
    if (rotateMode)
        return code == hcCentre ? 24 : 21;
    switch (code) {
    case 1:
    case 5: return -6;  // size NE-SW
    case 2:
    case 6: return -9;  // size W-E
    case 3:
    case 7: return -8;  // size NW-SE
    case 4:
    case 8: return -7;  // size N-S
    case hcCentre: return -22;  // size all
    default: return 0;
    }
}

int32_t FindInSelection(const TGisSelection& selection, int32_t symbolIndex, int32_t strokeIndex)
{
    for (std::size_t i = 0; i < selection.size(); ++i)
        if (selection[i].StrokeIndex == strokeIndex)
            return selection[i].SymbolIndex == symbolIndex ? int32_t(i) : -1;
    return -1;
}

TGisSelection SelectInRect(const TGisSymbol& symbol, int32_t symbolIndex, int32_t x1, int32_t y1, int32_t x2,
                           int32_t y2)
{
    const int32_t left = std::min(x1, x2);
    const int32_t right = std::max(x1, x2);
    const int32_t bottom = std::min(y1, y2);
    const int32_t top = std::max(y1, y2);
    TGisSelection selection;
    for (std::size_t i = 0; i < symbol.Strokes.size(); ++i) {
        const TGisStroke& s = symbol.Strokes[i];
        const bool boxInBand = s.MinX >= left && s.MaxX <= right && s.MinY >= bottom && s.MaxY <= top;
        const bool bandInBox = left >= s.MinX && right <= s.MaxX && bottom >= s.MinY && top <= s.MaxY;
        if (boxInBand || bandInBox)
            selection.push_back(TGisSelectItem{symbolIndex, int32_t(i), -1, 0, 0, 0, 0});
    }
    return selection;
}

TPoint DragTransformPoint(int32_t x, int32_t y, TPoint press, TPoint current, const TDragFrame& f)
{
    const TSelectionBox& b = f.Box;
    if (f.RotateMode && f.DragMode >= 1 && f.DragMode <= 8) {
        const double angle = TurnAboutPivot(f.PivotX, f.PivotY, press, current);
        const TGisPoint3D r = RotatePoint(f.PivotX, f.PivotY, 0, x, y, 0, 0, 0, 0, angle);
        return {RoundHalfEven(r.X), RoundHalfEven(r.Y)};
    }
    // Press minus current: the mouse went the other way.
    const double dx = double(press.X) - current.X;
    const double dy = double(press.Y) - current.Y;
    if (f.RotateMode || f.DragMode < 1 || f.DragMode > 8)
        return {RoundHalfEven(x - dx), RoundHalfEven(y - dy)};

    // Each factor moves one side with the mouse and keeps the opposite one;
    // past the opposite side it turns negative and mirrors.
    const double w = double(b.MaxX) - b.MinX;
    const double h = double(b.MaxY) - b.MinY;
    const double kLeft = w != 0 ? (w + dx) / w : 1;
    const double kRight = w != 0 ? (w - dx) / w : 1;
    const double kBottom = h != 0 ? (h + dy) / h : 1;
    const double kTop = h != 0 ? (h - dy) / h : 1;
    const int32_t left = RoundHalfEven(b.MaxX - (b.MaxX - double(x)) * kLeft);
    const int32_t right = RoundHalfEven(b.MinX - (b.MinX - double(x)) * kRight);
    const int32_t bottom = RoundHalfEven(b.MaxY - (b.MaxY - double(y)) * kBottom);
    const int32_t top = RoundHalfEven(b.MinY - (b.MinY - double(y)) * kTop);
    switch (f.DragMode) {
    case 1: return {left, bottom};
    case 2: return {left, y};
    case 3: return {left, top};
    case 4: return {x, top};
    case 5: return {right, top};
    case 6: return {right, y};
    case 7: return {right, bottom};
    default: return {x, bottom};  // 8
    }
}

void TransformSelection(TGisSymbols& library, const TGisSelection& selection, TPoint press, TPoint current,
                        const TDragFrame& frame)
{
    std::set<std::pair<int32_t, int32_t>> done;
    for (const TGisSelectItem& item : selection) {
        TGisStroke* s = SelectedStroke(library, item);
        if (!s || !done.insert({item.SymbolIndex, item.StrokeIndex}).second)
            continue;
        for (TPoint& p : s->Points)
            p = DragTransformPoint(p.X, p.Y, press, current, frame);
        UpdateStrokeBounds(*s);
    }
}
