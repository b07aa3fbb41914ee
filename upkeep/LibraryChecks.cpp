/*
 * Looks through a library sign by sign and appends the problems it finds to one list. CheckLibrary
 * handles what takes several signs, repeated codes and names, and calls CheckSign for the rest;
 * that asks MinimumsFor for the sign's limits, goes through the strokes in drawing order and
 * compares parallel lines last. Coordinates and pens are in hundredths of a millimetre, so the
 * limits, kept in millimetres, are multiplied by 100 before they are compared. A stroke that
 * CheckShape turns down skips the rest of the loop, which reads its points without testing for an
 * empty list.
 */
#include "upkeep/LibraryChecks.h"

#include "library/SymbolLists.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <string>
#include <unordered_map>

namespace {

constexpr int32_t White = 0xFFFFFF;
// The renderers draw no pen thinner than this (0.1 mm at the sign's size).
constexpr int32_t DrawnMinimumPen = 10;
// Segments within this angle of each other count as parallel (sin 3°).
constexpr double ParallelSine = 0.0523;

const char* KindName(uint8_t kind)
{
    switch (kind) {
    case skPolyline: return "line";
    case skOval: return "oval";
    case skRectangle: return "rectangle";
    case skPolygon: return "polygon";
    }
    return "stroke";
}

// With this floor a pen is never thinner than 0.1 mm here, so thin-pen speaks up only under a
// minimum above that: at 0.15 mm a pen of 0 is told as 0.1 mm, and at the default of 0.1 mm
// nothing is.
int32_t DrawnPen(const TGisStroke& s)
{
    return std::max(s.PenWidth, DrawnMinimumPen);
}

QString Mm(double hundredths)
{
    return QString::number(hundredths / 100.0, 'g', 4) + " mm";
}

// Edges belong to the box, so two boxes that only touch meet. 64 bits leave room for padding and
// for differences of 32-bit coordinates.
struct TBox {
    int64_t MinX, MinY, MaxX, MaxY;
    bool Meets(const TBox& o) const { return MinX <= o.MaxX && o.MinX <= MaxX && MinY <= o.MaxY && o.MinY <= MaxY; }
};

// Needs at least one point. `pad` widens the box on all four sides; half the pen gives the inked
// area.
TBox PointsBox(const TGisStroke& s, int64_t pad = 0)
{
    TBox b{s.Points[0].X, s.Points[0].Y, s.Points[0].X, s.Points[0].Y};
    for (const TPoint& p : s.Points) {
        b.MinX = std::min<int64_t>(b.MinX, p.X);
        b.MinY = std::min<int64_t>(b.MinY, p.Y);
        b.MaxX = std::max<int64_t>(b.MaxX, p.X);
        b.MaxY = std::max<int64_t>(b.MaxY, p.Y);
    }
    return {b.MinX - pad, b.MinY - pad, b.MaxX + pad, b.MaxY + pad};
}

// The shoelace sum, closed from the last point back to the first; its sign depends on the
// direction of travel. A square of side 10 gives 200 or -200, and points on one line give 0.
double TwiceArea(const std::vector<TPoint>& pts)
{
    double sum = 0;
    for (std::size_t i = 0; i < pts.size(); ++i) {
        const TPoint& a = pts[i];
        const TPoint& b = pts[(i + 1) % pts.size()];
        sum += double(a.X) * b.Y - double(b.X) * a.Y;
    }
    return sum;
}

// Carries the sign's index, so a check names only the stroke, or -1 for the sign as a whole. It
// refers to the caller's list and must not outlive it.
struct TReporter {
    std::vector<TProblem>& Out;
    int32_t Index;
    void operator()(int32_t stroke, const char* rule, const QString& text) const
    {
        Out.push_back({Index, stroke, rule, text});
    }
};

// Returns whether the stroke has a shape at all (later geometric checks skip
// it otherwise).
bool CheckShape(const TGisStroke& s, int32_t k, const TReporter& report)
{
    // The counts are tested before anything reads a point. A stroke of a known kind with too few
    // points but at least one still returns true and goes on to the later checks; one with none
    // must not, as PointsBox reads the first point.
    const auto n = s.Points.size();
    if (s.Kind > skPolygon) {
        report(k, "unknown-kind", QString("Stroke kind %1 is none the renderers know; it draws nothing.").arg(s.Kind));
        return false;
    }
    if ((s.Kind == skOval || s.Kind == skRectangle) && n != 2) {
        report(k, "degenerate",
               QString("The %1 has %2 point(s), not two opposite corners; it is drawn as a polygon or not at all.")
                   .arg(KindName(s.Kind))
                   .arg(n));
        return n > 0;
    }
    if (s.Kind == skPolygon && n < 3) {
        report(k, "degenerate", QString("The polygon has %1 point(s), fewer than three.").arg(n));
        return n > 0;
    }
    if (s.Kind == skPolyline && n < 2) {
        report(k, "degenerate", QString("The line has %1 point(s), fewer than two.").arg(n));
        return n > 0;
    }
    // Consecutive equal points; a polygon closed by repeating its first
    // point is told too (it closes itself).
    for (std::size_t i = 1; i < n; ++i)
        if (s.Points[i] == s.Points[i - 1]) {
            report(k, "degenerate",
                   QString("Point %1 repeats point %2 at (%3, %4).")
                       .arg(i)
                       .arg(i - 1)
                       .arg(s.Points[i].X)
                       .arg(s.Points[i].Y));
            break;
        }
    // What counts as flat depends on the kind: an oval or rectangle needs both extents, a line
    // only one. Polygons are tested by area, which also catches points along a slant, where
    // neither extent is 0.
    const TBox b = PointsBox(s);
    const bool flat = b.MinX == b.MaxX || b.MinY == b.MaxY;
    if ((s.Kind == skOval || s.Kind == skRectangle) && flat)
        report(k, "degenerate", QString("The %1 has zero area (its corners share a side).").arg(KindName(s.Kind)));
    else if (s.Kind == skPolygon && TwiceArea(s.Points) == 0)
        report(k, "degenerate", "The polygon has zero area (its points lie on one line).");
    else if (s.Kind == skPolyline && b.MinX == b.MaxX && b.MinY == b.MaxY)
        report(k, "degenerate", "The line has zero length (all its points are one).");
    return true;
}

// A line has no inside, so its pen decides alone; the other kinds must have a white brush as well.
bool DrawsWhite(const TGisStroke& s)
{
    if (s.PenColor != White)
        return false;
    return s.Kind == skPolyline || s.BrushColor == White;
}

struct TSegment {
    double X0, Y0, Dx, Dy;
    int32_t Stroke;
    int32_t Pen;
};

// A direction (dx, dy) as a number that grows with its angle, in [0, 2) for
// the half turn [0, pi) (a line has no sense), without trigonometry: the
// "diamond angle". It changes at most as fast as the angle in radians, so
// directions within an angle a of each other lie within a of each other here.
double DiamondAngle(double dx, double dy)
{
    // Turning the vector into the upper half makes both senses of a line equal: (1, 1) and (-1,
    // -1) both give 0.5, while (0, 1) gives 1 and (-1, 1) gives 1.5. The vector must not be (0,
    // 0), which would divide 0 by 0.
    if (dy < 0 || (dy == 0 && dx < 0)) {
        dx = -dx;
        dy = -dy;
    }
    return dx >= 0 ? dy / (dx + dy) : 1 + -dx / (-dx + dy);
}

// The gap between two segments of different strokes when they run side by
// side (within the parallel angle and overlapping along their length), edge
// to edge with the drawn pens; nothing when they do not.
std::optional<double> SideBySideGap(const TSegment& a, const TSegment& b)
{
    // Both lengths must be above 0, as a's is divided by; CheckGaps drops segments without length.
    // The cross product equals la * lb times the sine of the angle, so the test needs no
    // trigonometry.
    const double la = std::sqrt(a.Dx * a.Dx + a.Dy * a.Dy);
    const double lb = std::sqrt(b.Dx * b.Dx + b.Dy * b.Dy);
    if (std::abs(a.Dx * b.Dy - a.Dy * b.Dx) > ParallelSine * la * lb)
        return std::nullopt;
    const double ux = a.Dx / la, uy = a.Dy / la;
    const double bx1 = b.X0 + b.Dx, by1 = b.Y0 + b.Dy;
    // The ends of b are projected on a, as distances from a's start. Segments that only follow one
    // another, 0..50 and 50..100, overlap by 0 and are not side by side.
    const double t0 = (b.X0 - a.X0) * ux + (b.Y0 - a.Y0) * uy;
    const double t1 = (bx1 - a.X0) * ux + (by1 - a.Y0) * uy;
    const double overlap = std::min(la, std::max(t0, t1)) - std::max(0.0, std::min(t0, t1));
    if (overlap <= 0)
        return std::nullopt;
    const double d0 = std::abs((b.X0 - a.X0) * uy - (b.Y0 - a.Y0) * ux);
    const double d1 = std::abs((bx1 - a.X0) * uy - (by1 - a.Y0) * ux);
    return (d0 + d1) / 2 - (a.Pen + b.Pen) / 2.0;
}

void CheckGaps(const TGisSymbol& sign, double minGap, const TReporter& report)
{
    // Kept between calls: a library is checked sign after sign.
    thread_local std::vector<TSegment> segments;
    // Holds positions in `segments`, which sorting leaves valid. Both lists must be emptied on
    // entry, or segments of the sign before would be compared too.
    thread_local std::vector<std::pair<double, int32_t>> byAngle;
    segments.clear();
    byAngle.clear();
    for (std::size_t k = 0; k < sign.Strokes.size(); ++k) {
        const TGisStroke& s = sign.Strokes[k];
        if (s.Kind != skPolyline)
            continue;
        for (std::size_t i = 1; i < s.Points.size(); ++i) {
            const TSegment g{double(s.Points[i - 1].X),
                             double(s.Points[i - 1].Y),
                             double(s.Points[i].X) - s.Points[i - 1].X,
                             double(s.Points[i].Y) - s.Points[i - 1].Y,
                             int32_t(k),
                             DrawnPen(s)};
            if (g.Dx == 0 && g.Dy == 0)
                continue;
            byAngle.push_back({DiamondAngle(g.Dx, g.Dy), int32_t(segments.size())});
            segments.push_back(g);
        }
    }
    // Only segments of nearly the same direction can run side by side: in
    // the order of their directions each is compared with those within the
    // angle, also across the half turn back to 0.
    std::sort(byAngle.begin(), byAngle.end());
    // The small extra absorbs rounding, so that a pair right at the limit is still compared. The
    // window only narrows the candidates; SideBySideGap makes the exact test.
    const double window = std::asin(ParallelSine) + 1e-9;
    std::vector<std::pair<int32_t, int32_t>> told;
    const auto compare = [&](const TSegment& a, const TSegment& b) {
        if (a.Stroke == b.Stroke)
            return;
        const std::optional<double> gap = SideBySideGap(a, b);
        // A gap of 0 or less means the drawn edges touch or overlap, which leaves no white between
        // them to measure.
        if (!gap || *gap <= 0 || *gap >= minGap)
            return;
        // Ordered, so that a pair is the same whichever segment comes first. The first narrow
        // place found is told, which need not be the narrowest.
        const std::pair<int32_t, int32_t> key{std::min(a.Stroke, b.Stroke), std::max(a.Stroke, b.Stroke)};
        if (std::find(told.begin(), told.end(), key) != told.end())
            return;
        told.push_back(key);
        report(key.second, "narrow-gap",
               QString("The gap to the parallel stroke %1 is %2, below the minimum %3.")
                   .arg(key.first)
                   .arg(Mm(*gap))
                   .arg(Mm(minGap)));
    };
    const std::size_t n = byAngle.size();
    for (std::size_t i = 0; i < n; ++i) {
        const auto& [angle, at] = byAngle[i];
        for (std::size_t j = i + 1; j < n && byAngle[j].first - angle <= window; ++j)
            compare(segments[size_t(at)], segments[size_t(byAngle[j].second)]);
        // Directions just under 2 are neighbours of those just over 0: 0.01 + 2 - 1.99 = 0.02 lies
        // within the window of about 0.052.
        for (std::size_t j = 0; j < i && byAngle[j].first + 2 - angle <= window; ++j)
            compare(segments[size_t(at)], segments[size_t(byAngle[j].second)]);
    }
}

}  // namespace

// The ids must be spelled as the checks below and above report them; they are plain strings, so
// the compiler does not notice a rule missing here.
const std::vector<QString>& CheckRuleIds()
{
    static const std::vector<QString> ids = {"duplicate-code", "duplicate-name",   "no-strokes",  "unknown-kind",
                                             "degenerate",     "outside-frame",    "thin-pen",    "small-dot",
                                             "narrow-gap",     "white-on-nothing", "scale-range", "line-no-length",
                                             "area-no-height", "stale-box"};
    return ids;
}

void CheckSign(const TGisSymbol& sign, int32_t index, const TCheckRules& rules, std::vector<TProblem>& out)
{
    const TReporter report{out, index};
    const TMinimums min = MinimumsFor(rules, sign);
    if (sign.Strokes.empty())
        report(-1, "no-strokes", "The sign has no strokes; it draws nothing.");
    std::vector<TBox> visible;  // boxes of the strokes drawn so far that are not white
    for (std::size_t i = 0; i < sign.Strokes.size(); ++i) {
        const TGisStroke& s = sign.Strokes[i];
        const int32_t k = int32_t(i);
        if (!CheckShape(s, k, report))
            continue;
        const TBox box = PointsBox(s);
        if (sign.Length > 0 && sign.Height > 0) {
            // Doubled, in 64 bits: the frame's half of an odd length is exact
            // and a frame of nearly 2^31 units does not wrap.
            const int64_t l = sign.Length, h = sign.Height;
            // For a length of 5, X = 2 gives 4 and is inside, X = 3 gives 6 and is outside. The
            // points count here, not the width of the pen.
            if (2 * box.MinX < -l || 2 * box.MaxX > l || 2 * box.MinY < -h || 2 * box.MaxY > h)
                report(k, "outside-frame",
                       QString("The stroke reaches (%1, %2)..(%3, %4), outside the sign's frame of %5 × %6.")
                           .arg(box.MinX)
                           .arg(box.MinY)
                           .arg(box.MaxX)
                           .arg(box.MaxY)
                           .arg(sign.Length)
                           .arg(sign.Height));
        }
        const double pen = DrawnPen(s);
        // The tiny allowance is for limits that do not multiply exactly: 0.14 * 100 can come out
        // just above 14, and a pen of exactly 14 must still pass.
        if (pen < min.LineWidthMm * 100 - 1e-9)
            report(k, "thin-pen",
                   QString("The pen prints %1 wide, thinner than the minimum %2.")
                       .arg(Mm(pen))
                       .arg(Mm(min.LineWidthMm * 100)));
        if (s.Kind == skOval && s.Points.size() == 2) {
            // The narrower side decides, plus half a pen at each edge: 18 by 30 units with a pen
            // of 10 prints 28, or 0.28 mm, below the default 0.3.
            const double diameter = double(std::min(box.MaxX - box.MinX, box.MaxY - box.MinY)) + pen;
            if (diameter < min.DotMm * 100 - 1e-9)
                report(k, "small-dot",
                       QString("The dot prints %1 across, smaller than the minimum %2.")
                           .arg(Mm(diameter))
                           .arg(Mm(min.DotMm * 100)));
        }
        const TBox inked = PointsBox(s, DrawnPen(s) / 2);
        // Order matters: only strokes before this one count as ground. White strokes are not added
        // to it, so white on white is told as well. Boxes are compared, not outlines.
        if (DrawsWhite(s)) {
            const bool onSomething =
                std::any_of(visible.begin(), visible.end(), [&](const TBox& b) { return b.Meets(inked); });
            if (!onSomething)
                report(k, "white-on-nothing",
                       "The stroke is white and nothing drawn before it lies under it; on paper it does not show.");
        } else {
            visible.push_back(inked);
        }
        // The stored box is compared with that of the bare points, without the pen.
        if (!s.Points.empty() && (s.MinX != box.MinX || s.MinY != box.MinY || s.MaxX != box.MaxX || s.MaxY != box.MaxY))
            report(k, "stale-box",
                   QString("The stored box (%1, %2)..(%3, %4) is not the points' box (%5, %6)..(%7, %8).")
                       .arg(s.MinX)
                       .arg(s.MinY)
                       .arg(s.MaxX)
                       .arg(s.MaxY)
                       .arg(box.MinX)
                       .arg(box.MinY)
                       .arg(box.MaxX)
                       .arg(box.MaxY));
    }
    CheckGaps(sign, min.GapMm * 100, report);
    // Tested first, so 500..0 is told as empty and not also as inverted.
    if (sign.ScaleTo <= 0)
        report(-1, "scale-range",
               QString("The scale range %1..%2 is empty (no upper scale).").arg(sign.ScaleFrom).arg(sign.ScaleTo));
    else if (sign.ScaleFrom > sign.ScaleTo)
        report(-1, "scale-range", QString("The scale range %1..%2 is inverted.").arg(sign.ScaleFrom).arg(sign.ScaleTo));
    if (sign.Kind == 2 && sign.Length <= 0)
        report(-1, "line-no-length",
               QString("A line sign needs a Length to repeat along the line; it has %1.").arg(sign.Length));
    if (sign.Kind == 0 && sign.Height <= 0)
        report(-1, "area-no-height",
               QString("An area sign's pattern needs a Height to repeat; it has %1.").arg(sign.Height));
}

std::vector<TProblem> CheckLibrary(const TGisSymbols& library, const TCheckRules& rules)
{
    std::vector<TProblem> out;
    std::unordered_map<int32_t, int32_t> firstWithCode;
    std::unordered_map<std::string, int32_t> firstWithName;
    firstWithCode.reserve(library.Items.size());
    firstWithName.reserve(library.Items.size());
    for (std::size_t i = 0; i < library.Items.size(); ++i) {
        const TGisSymbol& sign = library.Items[i];
        const int32_t index = int32_t(i);
        // emplace keeps the first sign with a code, so when signs 0, 4 and 9 share one, 4 and 9
        // both point to 0.
        const auto [code, newCode] = firstWithCode.emplace(sign.Code, index);
        if (!newCode)
            out.push_back({index, -1, "duplicate-code",
                           QString("Code %1 is also the code of sign %2.").arg(sign.Code).arg(code->second)});
        // A name that fills its array may have no closing zero, so the length is bounded by the
        // array's size. Names are compared byte by byte, and empty ones are left out of the
        // comparison.
        const std::string name(sign.Name, strnlen(sign.Name, sizeof sign.Name));
        if (!name.empty()) {
            const auto [named, newName] = firstWithName.emplace(name, index);
            if (!newName)
                out.push_back(
                    {index, -1, "duplicate-name", QString("The name is also that of sign %1.").arg(named->second)});
        }
        CheckSign(sign, index, rules, out);
    }
    return out;
}
