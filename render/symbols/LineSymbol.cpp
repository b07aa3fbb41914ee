// The line symbol renderer: copies of a symbol laid end to end along a
// polyline, each turned to its segment and cut where it leaves the segment,
// so that the pattern flows around corners without a gap or a restart.
#include "render/symbols/Symbols.h"

#include "render/geometry/Geometry.h"
#include "render/symbols/LineGeometry.h"
#include "render/geometry/Numbers.h"
#include "render/symbols/StrokeDrawing.h"
#include "platform/TaskControl.h"

#include <cmath>
#include <limits>

namespace {

// Rounds an extended value directly: going through double first could turn
// a value just off a half into the half and round it the other way.
int32_t RoundExt(long double v)
{
    if (std::isnan(v))
        return 0;
    const long double r = std::nearbyint(v);
    if (r >= std::numeric_limits<int32_t>::max())
        return std::numeric_limits<int32_t>::max();
    if (r <= std::numeric_limits<int32_t>::min())
        return std::numeric_limits<int32_t>::min();
    return int32_t(r);
}

// Index 0 draws nothing, 1 only the base line, 33 nothing, 34 the base line
// and then the symbol.
constexpr int32_t NoLine = 0;
constexpr int32_t BaseLineOnly = 1;
constexpr int32_t NoLineEither = 33;
constexpr int32_t BaseLineAndSymbol = 34;

// Everything that stays fixed for one call.
struct TLineWalk {
    const TGisSymbol& Symbol;
    TColor Color;
    int32_t Width;
    bool DrawAll;
    long double SX, SY;  // scales enlarged by the line width
    long double L;  // the repeat step
    long double Half;  // half a copy along the line
    long double WinLeft, WinRight, WinBottom, WinTop;
};

// Where the copy currently placed sits on its segment.
struct TCopyPlace {
    TRealPoint Centre;
    long double Angle;
    long double SegLen;
    int32_t Dist;
    long double Rem;
};

bool CopyVisible(const TLineWalk& w, const TRealPoint& c)
{
    const long double halfHeight = (w.Symbol.Height / 2.0L) * w.SY;
    return c.X - w.Half >= w.WinLeft && c.X + w.Half <= w.WinRight && c.Y + halfHeight >= w.WinBottom &&
           c.Y - halfHeight <= w.WinTop;
}

bool IsWhole(const TLineWalk& w, const TGisStroke& stroke, const TCopyPlace& at, long double room)
{
    if (at.SegLen >= w.L + at.Dist || room >= stroke.MaxX * w.SX + w.Half)
        return true;
    // An oval whose middle lies past the vertex belongs wholly to this segment.
    if (stroke.Kind == skOval && at.Rem > 0) {
        const long double mid = stroke.MinX + WrapSub(stroke.MaxX, stroke.MinX) / 2.0L;
        const long double m = (w.Symbol.Length / 2.0L + mid) * w.SX - at.Rem;
        return m > 0 && m <= room;
    }
    return false;
}

// The crossing of the edge p -> q with the cut at run position `cut`,
// appended to `out` when there is one.
void AppendCut(std::vector<TPoint>& out, const TLineWalk& w, TPoint p, TPoint q, long double cut)
{
    const long double x = cut - w.Half;
    const long double reach = 2.0L * w.Symbol.Height * w.SY;
    const TRealPoint from{static_cast<long double>(p.X), static_cast<long double>(p.Y)};
    const TRealPoint to{static_cast<long double>(q.X), static_cast<long double>(q.Y)};
    const auto crossing = SegmentCrossing(from, to, {x, -reach}, {x, reach});
    if (crossing)
        out.push_back({RoundHalfEven(double(crossing->X)), RoundHalfEven(double(crossing->Y))});
}

// Keeps the part of the copy's stroke that lies on this segment: from the
// start cut (what earlier segments already drew) to the end cut (the
// segment's end), adding the points where edges cross the cuts. The list is
// an open chain; a polygon's closing edge is not cut.
std::vector<TPoint> CutStroke(const TLineWalk& w, const std::vector<TPoint>& q, bool whole, const TCopyPlace& at,
                              long double room)
{
    const bool startCut = at.Rem > 0;
    const bool endCut = !whole;
    if (!startCut && !endCut)
        return q;
    const long double c = at.Rem;
    const long double e = startCut ? at.Rem + room : room;
    const auto u = [&](TPoint p) { return w.Half + p.X; };
    const auto stays = [&](TPoint p) {
        const long double up = u(p);
        return (!startCut || c <= up) && (!endCut || up <= e);
    };

    std::vector<TPoint> r;
    r.reserve(q.size() + 2);
    for (std::size_t i = 0; i < q.size(); ++i) {
        if (i > 0) {
            const long double up = u(q[i - 1]);
            const long double uq = u(q[i]);
            if (startCut && ((up < c && c <= uq) || (uq < c && c <= up)))
                AppendCut(r, w, q[i - 1], q[i], c);
            if (endCut) {
                const bool crosses =
                    startCut ? (up < e && e <= uq) || (uq < e && e <= up) : (uq <= e && e < up) || (up <= e && e < uq);
                if (crosses)
                    AppendCut(r, w, q[i - 1], q[i], e);
            }
        }
        if (stays(q[i]))
            r.push_back(q[i]);
    }
    return r;
}

TPoint Turned(const TCopyPlace& at, double x, double y)
{
    // The turned point is summed with the extended centre, then handed over.
    const TGisPoint3D p = RotatePoint(double(at.Centre.X), double(at.Centre.Y), 0, double(at.Centre.X + x),
                                      double(at.Centre.Y + y), 0, 0, 0, 0, double(at.Angle));
    return {RoundHalfEven(p.X), RoundHalfEven(p.Y)};
}

// Moves the cut points from the copy's own coordinates onto the line. An
// oval follows the line with its middle only and keeps its upright box.
void PlaceOnLine(std::vector<TPoint>& r, uint8_t kind, const TCopyPlace& at)
{
    if (kind != skOval) {
        for (TPoint& p : r)
            p = Turned(at, p.X, p.Y);
        return;
    }
    if (r.size() != 2)
        return;
    const TPoint m{WrapAdd(r[0].X, RoundHalfEven(WrapSub(r[1].X, r[0].X) / 2.0)),
                   WrapAdd(r[0].Y, RoundHalfEven(WrapSub(r[1].Y, r[0].Y) / 2.0))};
    const TGisPoint3D o = RotatePoint(double(at.Centre.X), double(at.Centre.Y), 0, double(at.Centre.X + m.X),
                                      double(at.Centre.Y + m.Y), 0, 0, 0, 0, double(at.Angle));
    const int32_t dx = RoundHalfEven(o.X - m.X);
    const int32_t dy = RoundHalfEven(o.Y - m.Y);
    for (TPoint& p : r)
        p = {WrapAdd(p.X, dx), WrapAdd(p.Y, dy)};
}

void SelectCopyPenBrush(TCanvas& canvas, const TLineWalk& w, const TGisStroke& stroke)
{
    // A coloured or widened line recolours and rewidens every stroke pen.
    TGisStroke pen;
    static_cast<TGisStrokeRecord&>(pen) = stroke;
    if (w.Color > 0 || w.Width > 1) {
        pen.PenColor = w.Color;
        pen.PenWidth = w.Width;
    }
    TStrokeDrawing how;
    how.ColorOverride = w.Color;
    how.PenScale = double(w.SX);
    SelectStrokePenBrush(canvas, pen, how);
    // The width scales by the extended SX, not by its double.
    canvas.SetPenWidth(RoundExt((pen.PenWidth < 10 ? 10 : pen.PenWidth) * w.SX));
    if (w.DrawAll) {
        canvas.SetPenColor(w.Color);
        canvas.SetPenWidth(w.Width);
    }
}

void DrawCopy(TCanvas& canvas, const TLineWalk& w, const TCopyPlace& at)
{
    const long double room = at.SegLen - at.Dist;
    std::vector<TPoint> q;
    for (const TGisStroke& stroke : w.Symbol.Strokes) {
        if (stroke.Points.empty())
            continue;
        const bool whole = IsWhole(w, stroke, at, room);
        if (!whole && (stroke.Kind == skOval || room < stroke.MinX * w.SX - w.Half))
            continue;

        q.clear();
        for (const TPoint& p : stroke.Points)
            q.push_back({RoundExt(p.X * w.SX), RoundExt(p.Y * w.SY)});
        q = ExpandRectangle(stroke.Kind, std::move(q));

        std::vector<TPoint> r = CutStroke(w, q, whole, at, room);
        if (r.empty())
            continue;
        PlaceOnLine(r, stroke.Kind, at);
        SelectCopyPenBrush(canvas, w, stroke);
        DrawStrokeShape(canvas, stroke.Kind, r, true);
    }
}

// The walk along every segment. The part of a copy drawn so far (Rem) is
// carried over the vertices; Dist restarts at each segment.
void WalkLine(TCanvas& canvas, const TLineWalk& w, const std::vector<TPoint>& pts)
{
    const int32_t step = RoundExt(w.L);
    // A step that does not advance would never reach the line's end.
    if (step <= 0)
        return;
    TCopyPlace at;
    at.Rem = 0;
    for (std::size_t s = 1; s < pts.size(); ++s) {
        const TPoint p0 = pts[s - 1];
        const TPoint p1 = pts[s];
        const long double dx = static_cast<long double>(p0.X) - p1.X;
        const long double dy = static_cast<long double>(p0.Y) - p1.Y;
        at.SegLen = std::sqrt(dx * dx + dy * dy);
        at.Angle = DirectionAngle(p0.X, p0.Y, p1.X, p1.Y);
        const TDirection direction = DirectionOf(at.Angle);
        at.Dist = 0;
        while (at.SegLen >= at.Dist) {
            CheckCancel();
            at.Centre = PolarOffset(p0.X, p0.Y, direction, at.Dist + w.Half - at.Rem);
            if (w.DrawAll || CopyVisible(w, at.Centre))
                DrawCopy(canvas, w, at);
            if (at.Rem > 0) {
                at.Dist += RoundExt(w.L - at.Rem);
                at.Rem = 0;
            } else {
                at.Dist += step;
            }
        }
        at.Rem = at.SegLen - (at.Dist - step);
    }
}

}  // namespace

void DrawLineSymbol(const TGisSymbols& library, TCanvas& canvas, std::vector<TPoint> linePoints, int32_t symbolIndex,
                    TColor color, int32_t width, double scaleX, double scaleY, double frameWidth, double frameHeight,
                    bool drawAll)
{
    if (symbolIndex < 0 || symbolIndex >= int64_t(library.Items.size()))
        return;
    const TPenState savedPen = canvas.Pen();
    const TBrushState savedBrush = canvas.Brush();
    const TMapMode savedMapMode = canvas.MapMode();

    if (symbolIndex == NoLine)
        canvas.SetPenStyle(TPenStyle::Clear);

    if (symbolIndex == BaseLineOnly || symbolIndex == BaseLineAndSymbol) {
        canvas.SetPenColor(color);
        canvas.SetPenWidth(width);
        canvas.SetPenStyle(TPenStyle::Solid);
        if (linePoints.size() >= 2)
            canvas.Polyline(linePoints);
    }

    if (symbolIndex != NoLine && symbolIndex != BaseLineOnly) {
        canvas.SetPenStyle(TPenStyle::Solid);
        const TGisSymbol& symbol = library.Items[std::size_t(symbolIndex)];
        const long double k = width / 100.0L * 2 + 1;
        const long double sx = scaleX * k;
        TLineWalk w{symbol,
                    color,
                    width,
                    drawAll,
                    sx,
                    scaleY * k,
                    symbol.Length * sx,
                    (symbol.Length / 2.0L) * sx,
                    -2000 * sx,
                    frameWidth + 2000 * sx,
                    -(long double)frameHeight,
                    0};

        // A step that does not advance is caught by the walk itself; a
        // symbol of height 0 is still drawn.
        if (symbolIndex != NoLineEither) {
            const bool fromPixels = canvas.MapMode() == TMapMode::Text;
            canvas.SetMapMode(TMapMode::HiMetric);
            if (fromPixels)
                canvas.DPtoLP(linePoints);
            WalkLine(canvas, w, linePoints);
            canvas.SetMapMode(savedMapMode);
        }
    }

    canvas.SetBrush(savedBrush);
    canvas.SetPen(savedPen);
}
