#include "editor/editing/ObjectPanel.h"

#include "library/ModelEdits.h"
#include "render/geometry/Numbers.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

namespace {

QString Text(int64_t v)
{
    return QString::number(v);
}

// Half the extent, rounded as every centre of the editor is.
int32_t HalfOf(int32_t min, int32_t max)
{
    return RoundHalfEven((double(max) - double(min)) / 2.0);
}

bool Complete(const TPointGridRow& row)
{
    return !row.X.isEmpty() && !row.Y.isEmpty();
}

// The rows the grid walk visits: from row 1 up to the first incomplete one.
std::size_t WalkLength(const TPointGridTexts& grid)
{
    std::size_t n = 0;
    while (n < grid.size() && Complete(grid[n]))
        ++n;
    return n;
}

// The walk's cells as numbers. Every cell is converted before a shift or
// scale rewrites any: a bad cell half-way used to leave the rows above it
// rewritten while the box stayed put, and the next apply, with the cell
// mended, moved those rows a second time.
std::vector<TPoint> WalkPoints(const TPointGridTexts& grid)
{
    std::vector<TPoint> points(WalkLength(grid));
    for (std::size_t r = 0; r < points.size(); ++r)
        points[r] = {StrToIntStrict(grid[r].X), StrToIntStrict(grid[r].Y)};
    return points;
}

// Moves the grid's rows and the box by (dx, dy). A move that would take a
// point or a side of the box beyond the 32-bit range is refused before
// anything moves, with the conversion error of the first such value: the box
// used to wrap round while the grid kept the value its text could not hold,
// and the saved stroke's box no longer held its points.
void MoveStroke(TGisStroke& s, TPointGridTexts& grid, int64_t dx, int64_t dy)
{
    const auto check = [](int64_t v) {
        if (v < INT32_MIN || v > INT32_MAX)
            StrToIntStrict(Text(v));  // throws
    };
    const std::vector<TPoint> points = WalkPoints(grid);
    for (const TPoint& p : points) {
        check(p.X + dx);
        check(p.Y + dy);
    }
    for (const int32_t x : {s.MinX, s.MaxX})
        check(x + dx);
    for (const int32_t y : {s.MinY, s.MaxY})
        check(y + dy);

    for (std::size_t r = 0; r < points.size(); ++r) {
        grid[r].X = Text(int64_t(points[r].X) + dx);
        grid[r].Y = Text(int64_t(points[r].Y) + dy);
    }
    s.MinX = WrapToInt32(s.MinX + dx);
    s.MaxX = WrapToInt32(s.MaxX + dx);
    s.MinY = WrapToInt32(s.MinY + dy);
    s.MaxY = WrapToInt32(s.MaxY + dy);
}

int64_t Scaled(int64_t v, int64_t centre, double factor)
{
    return centre + RoundHalfEven(double(v - centre) * factor);
}

// Rebuilds the points from the grid walk. The count follows the array as it
// grows, so that a conversion error half-way leaves a consistent stroke.
void CommitGrid(TGisStroke& s, const TPointGridTexts& grid)
{
    const std::size_t rows = WalkLength(grid);
    std::size_t committed = 0;
    try {
        for (; committed < rows; ++committed) {
            const TPoint p{StrToIntStrict(grid[committed].X), StrToIntStrict(grid[committed].Y)};
            if (committed < s.Points.size()) {
                s.Points[committed] = p;
            } else {
                AppendPoint(s, p);
            }
            if (committed == 0 || p.X < s.MinX)
                s.MinX = p.X;
            if (committed == 0 || p.Y < s.MinY)
                s.MinY = p.Y;
            if (committed == 0 || p.X > s.MaxX)
                s.MaxX = p.X;
            if (committed == 0 || p.Y > s.MaxY)
                s.MaxY = p.Y;
        }
    } catch (...) {
        // The points beyond the bad row are still the old ones: the box
        // covers them too.
        UpdateStrokeBounds(s);
        throw;
    }
    ResizePoints(s, committed);
}

}  // namespace

TObjectPanelValues ObjectPanelValues(const TGisStroke& s)
{
    TObjectPanelValues v;
    const std::size_t n = s.Points.size();
    if (s.Kind == skPolyline)
        v.KindName = QString::fromUtf8("Линия");
    else if (s.Kind == skOval && n == 2)
        v.KindName = QString::fromUtf8("Овал");
    else if (s.Kind == skRectangle && n == 2)
        v.KindName = QString::fromUtf8("Прямоуголик");
    else if (s.Kind == skPolygon)
        v.KindName = QString::fromUtf8("Полигон");

    v.MinX = Text(s.MinX);
    v.MinY = Text(s.MinY);
    v.MaxX = Text(s.MaxX);
    v.MaxY = Text(s.MaxY);
    if (n >= 2) {
        const double dx = double(s.Points[0].X) - s.Points[1].X;
        const double dy = double(s.Points[0].Y) - s.Points[1].Y;
        v.Length = Text(RoundHalfEven(std::hypot(dx, dy)));
    }
    v.Width = Text(int64_t(s.MaxX) - s.MinX);
    v.Height = Text(int64_t(s.MaxY) - s.MinY);
    v.Left = Text(int64_t(s.MinX) + HalfOf(s.MinX, s.MaxX));
    v.Top = Text(int64_t(s.MinY) + HalfOf(s.MinY, s.MaxY));
    v.PenColor = Text(s.PenColor);
    v.PenWidth = Text(s.PenWidth);
    v.BrushColor = Text(s.BrushColor);
    v.BrushStyleIndex = s.BrushStyle <= 7 ? int(s.BrushStyle) : -1;
    return v;
}

TPointGridTexts PointGridTexts(const TGisStroke& s)
{
    TPointGridTexts grid(std::max<std::size_t>(kMinPointGridRows, s.Points.size() + 1));
    for (std::size_t i = 0; i < s.Points.size(); ++i)
        grid[i] = {Text(s.Points[i].X), Text(s.Points[i].Y)};
    return grid;
}

void ApplyObjectPanel(TGisStroke& s, const TObjectPanelTexts& t, TPointGridTexts& grid)
{
    // Direct fields, each stored as soon as it is read.
    s.PenColor = StrToIntStrict(t.PenColor);
    s.PenWidth = StrToIntStrict(t.PenWidth);
    s.BrushColor = StrToIntStrict(t.BrushColor);
    // No item chosen: the list has none for the stroke's style (another
    // program's value beyond 0..7), which stays as it is stored.
    if (t.BrushStyleIndex >= 0)
        s.BrushStyle = uint8_t(t.BrushStyleIndex);

    // Box edits move the stroke; a MaxX or MaxY edit replaces a MinX or MinY one.
    int64_t dx = 0;
    int64_t dy = 0;
    if (const int32_t v = StrToIntStrict(t.MinX); v != s.MinX)
        dx = int64_t(v) - s.MinX;
    if (const int32_t v = StrToIntStrict(t.MinY); v != s.MinY)
        dy = int64_t(v) - s.MinY;
    if (const int32_t v = StrToIntStrict(t.MaxX); v != s.MaxX)
        dx = int64_t(v) - s.MaxX;
    if (const int32_t v = StrToIntStrict(t.MaxY); v != s.MaxY)
        dy = int64_t(v) - s.MaxY;
    if (dx != 0 || dy != 0) {
        MoveStroke(s, grid, dx, dy);
    } else {
        // Centre edits, only without a box edit.
        const int64_t cx = int64_t(s.MinX) + HalfOf(s.MinX, s.MaxX);
        const int64_t cy = int64_t(s.MinY) + HalfOf(s.MinY, s.MaxY);
        const int32_t left = StrToIntStrict(t.Left);
        const int32_t top = StrToIntStrict(t.Top);
        if (left != cx || top != cy) {
            MoveStroke(s, grid, left - cx, top - cy);
        }
    }

    // Size edits scale the grid about the box centre.
    const int64_t w = int64_t(s.MaxX) - s.MinX;
    const int64_t h = int64_t(s.MaxY) - s.MinY;
    const int32_t width = StrToIntStrict(t.Width);
    const int32_t height = StrToIntStrict(t.Height);
    if (width != w || height != h) {
        const int64_t cx = int64_t(s.MinX) + HalfOf(s.MinX, s.MaxX);
        const int64_t cy = int64_t(s.MinY) + HalfOf(s.MinY, s.MaxY);
        const double fx = w == 0 ? 1.0 : double(width) / double(w);
        const double fy = h == 0 ? 1.0 : double(height) / double(h);
        const std::vector<TPoint> points = WalkPoints(grid);
        for (std::size_t r = 0; r < points.size(); ++r) {
            grid[r].X = Text(Scaled(points[r].X, cx, fx));
            grid[r].Y = Text(Scaled(points[r].Y, cy, fy));
        }
    }

    CommitGrid(s, grid);
}
