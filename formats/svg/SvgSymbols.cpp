/*
 * Turns an SVG drawing into a library of symbols whose strokes hold whole hundredths of a
 * millimetre. The bytes become a tree, CollectShapes draws the shapes of each source element from
 * it, and a TSymbolBuilder maps them to integer points centred on the symbol's frame, with y
 * turned upwards. The frame must be settled before a builder is made, since it gives both the
 * scale and the centre. Measuring and building spend one point budget across all symbols of a
 * read. A TSvgError thrown on the way ends the whole read, while smaller departures are gathered
 * as notes and end in the loss report.
 */
#include "formats/svg/SvgSymbols.h"

#include "formats/svg/SvgDrawing.h"
#include "formats/svg/SvgTree.h"

#include "library/Cp1251.h"
#include "formats/GlbFormat.h"
#include "library/ModelEdits.h"
#include "render/geometry/Numbers.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

struct TFrame {
    bool Known = false;
    double X = 0, Y = 0, W = 0, H = 0;
};

// The frame stays unknown unless there are exactly four numbers with a positive width and height.
// RootScale divides by W and H and relies on this.
TFrame ViewBox(const TSvgNode& node)
{
    TFrame f;
    const std::vector<double> v = ParseNumberList(node.Attributes.value("viewBox"));
    if (v.size() == 4 && v[2] > 0 && v[3] > 0)
        f = {true, v[0], v[1], v[2], v[3]};
    return f;
}

// The root's size in millimetres per user unit, and its frame in user units.
double RootScale(const TSvgNode& root, TFrame& frame)
{
    frame = ViewBox(root);
    const std::optional<TLength> w = ParseLength(root.Attributes.value("width"));
    const std::optional<TLength> h = ParseLength(root.Attributes.value("height"));
    // A length that is missing, not positive or without a positive MmPerUnit counts as absent.
    const bool haveW = w && w->MmPerUnit > 0 && w->Value > 0;
    const bool haveH = h && h->MmPerUnit > 0 && h->Value > 0;
    const double pxMm = 25.4 / 96.0;
    // The physical size is divided by the viewBox size, and the smaller ratio wins so that the
    // whole box fits. With 100 mm over 200 units and 30 mm over 100 units the ratios are 0.5 and
    // 0.3, and the result is 0.3. With no usable length a unit is one CSS pixel, 25.4 / 96 mm.
    if (frame.Known) {
        double s = 0;
        if (haveW)
            s = w->Value * w->MmPerUnit / frame.W;
        if (haveH)
            s = s > 0 ? std::min(s, h->Value * h->MmPerUnit / frame.H) : h->Value * h->MmPerUnit / frame.H;
        return s > 0 ? s : pxMm;
    }
    const double unit = haveW ? w->MmPerUnit : haveH ? h->MmPerUnit : pxMm;
    if (haveW && haveH)
        frame = {true, 0, 0, w->Value * w->MmPerUnit / unit, h->Value * h->MmPerUnit / unit};
    return unit;
}

// Starts inside out, so the first point added sets all four sides; a single point gives a box of
// no size that is not Empty. The held value comes first in std::min and std::max, so a NaN
// coordinate leaves the box as it was.
struct TBox {
    double X0 = INFINITY, Y0 = INFINITY, X1 = -INFINITY, Y1 = -INFINITY;
    void Add(QPointF p)
    {
        X0 = std::min(X0, p.x());
        Y0 = std::min(Y0, p.y());
        X1 = std::max(X1, p.x());
        Y1 = std::max(Y1, p.y());
    }
    bool Empty() const { return !(X1 >= X0 && Y1 >= Y0); }
};

// Red goes in the low byte, as in a Windows COLORREF: red 255, green 128, blue 0 gives 255 + 128 *
// 256 = 33023.
int32_t WindowsColor(const QColor& c)
{
    return int32_t(c.red() | (c.green() << 8) | (c.blue() << 16));
}

// One set serves all shapes of a symbol. The flags only ever turn on, so each loss is reported
// once per symbol however many shapes cause it.
struct TBuildNotes {
    bool Flattened = false;  // curves were flattened
    bool HolesJoined = false;  // rings joined into one outline
    bool HolesFilled = false;  // rings drawn each filled
};

// Winding number of `ring` about `p`.
int Winding(const std::vector<TPoint>& ring, TPoint p)
{
    int w = 0;
    for (std::size_t i = 0; i < ring.size(); ++i) {
        const TPoint a = ring[i], b = ring[(i + 1) % ring.size()];
        const double cross = double(b.X - a.X) * (p.Y - a.Y) - double(p.X - a.X) * (b.Y - a.Y);
        // An edge includes its lower end but not its upper one, so a corner level with p is not
        // counted twice. Only edges to the right of p count, upward as +1 and downward as -1. For
        // the square (0,0), (10,0), (10,10), (0,10) about (5,5) only the right side counts, giving
        // 1.
        if (a.Y <= p.Y) {
            if (b.Y > p.Y && cross > 0)
                ++w;
        } else if (b.Y <= p.Y && cross < 0) {
            --w;
        }
    }
    return w;
}

// The shoelace sum, positive for the turn that Winding counts as +1. EvenOddAgrees depends on the
// two signs matching.
double SignedArea(const std::vector<TPoint>& ring)
{
    double a = 0;
    for (std::size_t i = 0; i < ring.size(); ++i) {
        const TPoint p = ring[i], q = ring[(i + 1) % ring.size()];
        a += double(p.X) * q.Y - double(q.X) * p.Y;
    }
    return a / 2;
}

// Whether the non-zero rule fills the rings as the even-odd rule does: on
// both sides of every ring, judged at a point of it (rings that cross each
// other are not looked into). Large drawings are not tried.
bool EvenOddAgrees(const std::vector<std::vector<TPoint>>& rings)
{
    std::size_t points = 0;
    for (const auto& r : rings)
        points += r.size();
    // Each ring is tested against all the others, so the work grows as points times rings. Giving
    // up counts as disagreement, which makes AddRings draw the rings separately.
    if (rings.size() > 200 || points * rings.size() > 4000000)
        return false;
    for (std::size_t i = 0; i < rings.size(); ++i) {
        // Needs a ring with at least one point; TSymbolBuilder::Add collects only rings of three
        // or more.
        const TPoint probe = rings[i].front();
        int winding = 0;
        int inside = 0;
        for (std::size_t j = 0; j < rings.size(); ++j) {
            if (j == i)
                continue;
            const int w = Winding(rings[j], probe);
            winding += w;
            inside += w != 0;
        }
        // Crossing into ring i adds its own turn to the winding. For a hole turning against its
        // outer ring, the outside has winding 1 and one ring around it, both filled; the inside
        // has winding 0 and two rings, both empty, so the rules agree. If the hole turned the same
        // way its inside would have winding 2, filled by non-zero but empty by even-odd.
        const int own = SignedArea(rings[i]) > 0 ? 1 : -1;
        // Just outside ring i, and just inside it.
        if ((winding != 0) != (inside % 2 == 1) || ((winding + own) != 0) != (inside % 2 == 0))
            return false;
    }
    return true;
}

// One outline through every ring: each ring entered from the point of the
// outline so far that is nearest to it and left back to that point; the
// even-odd rule cancels the two passes of each join.
std::vector<TPoint> JoinRings(const std::vector<std::vector<TPoint>>& rings)
{
    // The first ring is closed explicitly, because the polygon's own closing edge must not cut
    // across the loops inserted later. An outer ring and a hole of four points each give 5 + 6 =
    // 11 points.
    std::vector<TPoint> out = rings.front();
    out.push_back(rings.front().front());
    for (std::size_t k = 1; k < rings.size(); ++k) {
        const std::vector<TPoint>& ring = rings[k];
        // Sampled, so that joining stays quick on large rings.
        const std::size_t strideOut = std::max<std::size_t>(1, out.size() / 512);
        const std::size_t strideRing = std::max<std::size_t>(1, ring.size() / 512);
        std::size_t bestOut = 0, bestRing = 0;
        double best = INFINITY;
        for (std::size_t i = 0; i < out.size(); i += strideOut)
            for (std::size_t j = 0; j < ring.size(); j += strideRing) {
                const double d = std::hypot(double(out[i].X) - ring[j].X, double(out[i].Y) - ring[j].Y);
                if (d < best) {
                    best = d;
                    bestOut = i;
                    bestRing = j;
                }
            }
        std::vector<TPoint> loop;
        // Runs one step past the ring's size so that the entry point is repeated and the ring
        // closes before the way back.
        for (std::size_t n = 0; n <= ring.size(); ++n)
            loop.push_back(ring[(bestRing + n) % ring.size()]);
        loop.push_back(out[bestOut]);
        // Placed right after the point it left from, which the loop repeats at its end, so the
        // rest of the outline carries on unchanged.
        out.insert(out.begin() + std::ptrdiff_t(bestOut) + 1, loop.begin(), loop.end());
    }
    return out;
}

// Declared ahead because AddRings is a template and this call does not depend on its parameters,
// so the name must be known where the template is written.
bool IsAxisBox(const std::vector<TPoint>& p);

// The filled rings of one shape as polygons. Our polygons fill by the
// even-odd rule: an outer ring joined with the holes directly inside it
// keeps them open wherever that rule and the drawing's agree (the joins are
// drawn by the pen); rings side by side stay polygons of their own.
template <class TStyleStroke> void AddRings(const std::vector<std::vector<TPoint>>& rings, bool evenOdd,
                                            TGisSymbol& symbol, TBuildNotes& notes, const TStyleStroke& styled)
{
    auto single = [&](const std::vector<TPoint>& ring) {
        if (IsAxisBox(ring))
            AppendStroke(symbol, styled(MakeStroke(skRectangle, {ring[0], ring[2]})));
        else
            AppendStroke(symbol, styled(MakeStroke(skPolygon, ring)));
    };
    const bool agree = evenOdd || EvenOddAgrees(rings);
    // The depth is how many other rings surround a ring's first point, and an odd depth marks a
    // hole. For an outer ring, a hole in it and an island in the hole the depths are 0, 1 and 2;
    // the hole's parent is the outer ring, and the island begins a polygon of its own.
    std::vector<int> depth(rings.size(), 0);
    std::vector<int> parent(rings.size(), -1);
    // Outside these limits every depth stays 0 and no ring gets a parent, so each ring is drawn
    // alone.
    if (rings.size() > 1 && rings.size() <= 200) {
        for (std::size_t i = 0; i < rings.size(); ++i)
            for (std::size_t j = 0; j < rings.size(); ++j)
                if (j != i && Winding(rings[j], rings[i].front()) != 0)
                    ++depth[i];
        // Only odd depths look for a parent: a surrounding ring exactly one level shallower, not
        // just any ring around it.
        for (std::size_t i = 0; i < rings.size(); ++i)
            for (std::size_t j = 0; j < rings.size() && depth[i] % 2 == 1; ++j)
                if (j != i && depth[j] == depth[i] - 1 && Winding(rings[j], rings[i].front()) != 0)
                    parent[i] = int(j);
    }
    const bool nested = std::any_of(parent.begin(), parent.end(), [](int p) { return p >= 0; });
    if (!nested || !agree) {
        for (const std::vector<TPoint>& ring : rings)
            single(ring);
        // Rings that all turn one way fill alike under either rule.
        bool oneWay = true;
        for (const std::vector<TPoint>& ring : rings)
            oneWay = oneWay && (SignedArea(ring) > 0) == (SignedArea(rings.front()) > 0);
        // Nested rings that turn one way are solid under the non-zero rule, so filling each of
        // them loses nothing and needs no note. A nested ring turning the other way would have
        // been a hole.
        notes.HolesFilled = notes.HolesFilled || (nested && !(oneWay && !evenOdd));
        return;
    }
    for (std::size_t i = 0; i < rings.size(); ++i) {
        // This ring is a hole and goes out with its parent's group. A ring of odd depth that found
        // no parent is still drawn by itself.
        if (depth[i] % 2 == 1 && parent[i] >= 0)
            continue;
        // The outer ring must come first, since JoinRings starts its outline from the front ring.
        std::vector<std::vector<TPoint>> group{rings[i]};
        for (std::size_t k = 0; k < rings.size(); ++k)
            if (parent[k] == int(i))
                group.push_back(rings[k]);
        if (group.size() == 1) {
            single(rings[i]);
        } else {
            AppendStroke(symbol, styled(MakeStroke(skPolygon, JoinRings(group))));
            notes.HolesJoined = true;
        }
    }
}

// Four corners of an axis-parallel box, in either turn: a rectangle.
bool IsAxisBox(const std::vector<TPoint>& p)
{
    // Expects the start not to be repeated; five points are never a box. For (0,0), (10,0),
    // (10,5), (0,5) the first edge is horizontal and `across` holds. The opposite corners must
    // differ in both coordinates, which rules out boxes flattened to a line.
    if (p.size() != 4)
        return false;
    const bool across = p[0].Y == p[1].Y && p[1].X == p[2].X && p[2].Y == p[3].Y && p[3].X == p[0].X;
    const bool down = p[0].X == p[1].X && p[1].Y == p[2].Y && p[2].X == p[3].X && p[3].Y == p[0].Y;
    return (across || down) && p[0].X != p[2].X && p[0].Y != p[2].Y;
}

// Converts the shapes of one symbol. Scale is hundredths of a millimetre per user unit, and Cx, Cy
// is the point in user units that lands on the symbol's origin.
class TSymbolBuilder {
public:
    TSymbolBuilder(double scale, double cx, double cy, long long& budget, const QString& name)
        : Scale(scale), Cx(cx), Cy(cy), Budget(budget), Name(name)
    {
    }

    // SVG's y grows downwards, hence the minus. With scale 10 and centre (50,50), the point
    // (60,40) becomes (100,100).
    TPoint Map(QPointF p) const { return {Coord((p.x() - Cx) * Scale), Coord(-(p.y() - Cy) * Scale)}; }

    int32_t Coord(double v) const
    {
        // NaN would pass the size comparison, so finiteness is tested first. Throwing here keeps a
        // value that does not fit from being converted to int32_t.
        if (!std::isfinite(v) || std::abs(v) > 2147483647.0)
            throw TSvgError(QString("%1: a coordinate lies beyond the 32-bit range at this size").arg(Name));
        return RoundHalfEven(v);
    }

    void Add(const TSvgShape& shape, TGisSymbol& symbol, TBuildNotes& notes)
    {
        const int32_t pen = Coord(shape.StrokeWidth * Scale);
        const int32_t fill = shape.Fill ? WindowsColor(*shape.Fill) : 0;
        const int32_t stroke = shape.Stroke ? WindowsColor(*shape.Stroke) : fill;
        // Without a stroke the pen takes the fill colour at width 0, so the edge shows no colour
        // of its own.
        auto styled = [&](TGisStroke s, bool filled, bool stroked) {
            s.BrushStyle = 0;
            s.BrushColor = filled ? fill : 0xFFFFFF;
            s.PenColor = stroked ? stroke : fill;
            s.PenWidth = stroked ? pen : 0;
            return s;
        };
        // A filled ellipse or box is kept whole as an oval or rectangle and never flattened. If
        // rounding brings its corners onto one row or column it falls through to the outline
        // below.
        if (shape.Fill && (shape.IsEllipse || shape.IsBox)) {
            // Top left, then bottom right, as the drawing tools make them.
            const TPoint a = Map({shape.X0, shape.Y0});
            const TPoint b = Map({shape.X1, shape.Y1});
            if (a.X != b.X && a.Y != b.Y) {
                AppendStroke(symbol, styled(MakeStroke(shape.IsEllipse ? skOval : skRectangle, {a, b}), true,
                                            bool(shape.Stroke)));
                return;
            }
        }
        // The tolerance is wanted in user units because flattening runs before scaling: at scale
        // 10 it is 0.5 / 10 = 0.05.
        const double tolerance = SvgFlatteningHmm / Scale;
        std::vector<std::vector<TPoint>> rings;  // the filled closed rings
        for (const TSvgSubpath& path : shape.Outline) {
            notes.Flattened = notes.Flattened || path.HasCurves();
            std::vector<TPoint> points;
            for (const QPointF& p : FlattenSubpath(path, tolerance, Budget)) {
                const TPoint q = Map(p);
                // Neighbours that round to the same point are merged, so that the tests for
                // closure and for a box see distinct corners.
                if (points.empty() || !(points.back() == q))
                    points.push_back(q);
            }
            // FlattenSubpath stops adding points when the budget runs out, so going on would give
            // a shape cut short.
            if (Budget <= 0)
                throw TSvgError("the drawing flattens to more points than may be read");
            // A path that ends where it began is closed, written with or
            // without Z (our own export writes none).
            const bool closed = path.Closed || (points.size() > 3 && points.back() == points.front());
            // Rounding can bring the last point onto the first even in a closed subpath; polygons
            // and IsAxisBox want the start once.
            if (closed && points.size() > 1 && points.back() == points.front())
                points.pop_back();
            if (points.size() < 2)
                continue;
            const bool polygon = shape.Fill && points.size() >= 3;
            // Rings of a shape with several subpaths wait until all are known, since only their
            // nesting tells holes from outer rings.
            if (polygon && shape.Outline.size() > 1) {
                rings.push_back(points);
                if (!closed)
                    rings.back().push_back(points.front());
            } else if (polygon && closed && IsAxisBox(points)) {
                AppendStroke(symbol, styled(MakeStroke(skRectangle, {points[0], points[2]}), true, bool(shape.Stroke)));
            } else if (polygon) {
                // A fill closes an open subpath but its stroke must not. The pen is therefore off
                // here, and the polyline below draws the stroke without the closing edge.
                AppendStroke(symbol, styled(MakeStroke(skPolygon, points), true, shape.Stroke && closed));
            }
            // A closed filled shape already has its stroke from the pen. Anything else is stroked
            // as a polyline, which needs its start repeated to close.
            if (shape.Stroke && !(polygon && closed)) {
                if (closed)
                    points.push_back(points.front());
                AppendStroke(symbol, styled(MakeStroke(skPolyline, points), false, true));
            }
        }
        if (!rings.empty())
            AddRings(rings, shape.EvenOdd, symbol, notes,
                     [&](TGisStroke stroke) { return styled(std::move(stroke), true, bool(shape.Stroke)); });
    }

private:
    double Scale, Cx, Cy;
    long long& Budget;
    QString Name;
};

// Measures the outlines alone, without stroke widths. The points it makes are charged to the same
// budget that building spends from later.
TBox InkBox(const TSvgDrawing& drawing, long long& budget)
{
    // A first, coarse pass: only the extent matters, within a millionth.
    TBox control;
    for (const TSvgShape& s : drawing.Shapes)
        for (const TSvgSubpath& p : s.Outline) {
            // Uses end points only, which is enough to choose a tolerance; curves may bulge beyond
            // them, so this box is not the result.
            control.Add(p.Start);
            for (const TSvgSegment& seg : p.Segments)
                control.Add(seg.End);
        }
    // A drawing 1000 units across is measured within about 0.001. The tiny addend keeps the
    // tolerance above zero when all end points coincide.
    const double tolerance =
        control.Empty() ? 1 : std::max(control.X1 - control.X0, control.Y1 - control.Y0) * 1e-6 + 1e-12;
    TBox box;
    for (const TSvgShape& s : drawing.Shapes)
        for (const TSvgSubpath& p : s.Outline)
            for (const QPointF& q : FlattenSubpath(p, tolerance, budget))
                box.Add(q);
    if (budget <= 0)
        throw TSvgError("the drawing flattens to more points than may be read");
    return box;
}

// One symbol to be made: the tree node its shapes come from, its name, and its viewBox frame,
// which is measured from the ink later if unknown.
struct TSource {
    int Node = 0;
    QString Name;
    TFrame Frame;
};

// Looks at direct children only, so the title of a nested group is not taken. The first title
// decides even when it is empty.
QString TitleOf(const TSvgTree& tree, int node)
{
    for (int c : tree.Nodes[std::size_t(node)].Children)
        if (tree.Nodes[std::size_t(c)].Name == "title")
            return tree.Nodes[std::size_t(c)].Text.simplified();
    return {};
}

}  // namespace

void SetSymbolName(TGisSymbol& symbol, const QString& name, TSymbolLosses& losses)
{
    std::size_t unmappable = 0;
    std::string bytes = Utf8ToCp1251(name.toStdString(), &unmappable);
    if (unmappable > 0)
        losses.Add("name",
                   QString("%1 character(s) of the name have no Windows-1251 form and became '?'").arg(unmappable));
    // Windows-1251 has one byte per character, so the cut cannot split one. A name that fills the
    // field has no terminating zero.
    if (bytes.size() > sizeof symbol.Name) {
        losses.Add("name", QString("the name was cut to %1 bytes").arg(sizeof symbol.Name));
        bytes.resize(sizeof symbol.Name);
    }
    // Clears the whole field so that a shorter name is padded with zeros.
    std::memset(symbol.Name, 0, sizeof symbol.Name);
    std::memcpy(symbol.Name, bytes.data(), bytes.size());
}

TImportResult ReadSvgBytes(const QByteArray& bytes, const QString& source, const QString& fallbackName,
                           const TImportOptions& options, std::vector<QRectF>* frames, TSvgBudget* shared)
{
    TSvgBudget own;
    TSvgBudget& spend = shared ? *shared : own;
    TImportResult result;
    TSvgTree tree;
    QString error;
    if (!ParseSvgTree(bytes, tree, &error)) {
        result.Error = QString("cannot read %1: %2").arg(source, error);
        return result;
    }
    TFrame rootFrame;
    const double mmPerUnit = RootScale(tree.Root(), rootFrame);
    std::vector<TSource> sources;
    for (int i = 0; i < int(tree.Nodes.size()); ++i) {
        if (tree.Nodes[std::size_t(i)].Name != "symbol")
            continue;
        TSource s{i, TitleOf(tree, i), ViewBox(tree.Nodes[std::size_t(i)])};
        // The name falls back from title to id to a number counted from 1 among the symbols found.
        if (s.Name.isEmpty())
            s.Name = tree.Nodes[std::size_t(i)].Attributes.value("id");
        if (s.Name.isEmpty())
            s.Name = QString("symbol %1").arg(sources.size() + 1);
        sources.push_back(s);
    }
    if (sources.empty()) {
        QString name = TitleOf(tree, 0);
        sources.push_back({0, name.isEmpty() ? fallbackName : name, rootFrame});
    }
    result.Losses.Source = source;
    const int32_t kind = options.Kind.value_or(1);
    const bool styleSheet =
        std::any_of(tree.Nodes.begin(), tree.Nodes.end(), [](const TSvgNode& n) { return n.Name == "style"; });
    try {
        for (const TSource& src : sources) {
            const TSvgDrawing drawing = CollectShapes(tree, src.Node, spend);
            TFrame frame = src.Frame;
            if (!frame.Known) {
                // A frame with no viewBox is taken from the ink. With no ink either it stays all
                // zero, so the symbol has no size and the drawing's own scale is used.
                const TBox ink = InkBox(drawing, spend.Points);
                if (!ink.Empty())
                    frame = {true, ink.X0, ink.Y0, ink.X1 - ink.X0, ink.Y1 - ink.Y0};
            }
            if (frames)
                frames->push_back(QRectF(frame.X, frame.Y, frame.W, frame.H));
            const double side = std::max(frame.W, frame.H);
            // A requested size applies to the longer side: a frame of 20 by 10 at 5 mm gives 500 /
            // 20 = 25 per unit, so a length of 500 and a height of 250.
            const double scale = options.SizeMm > 0 && side > 0 ? options.SizeMm * 100 / side : mmPerUnit * 100;
            TSymbolBuilder builder(scale, frame.X + frame.W / 2, frame.Y + frame.H / 2, spend.Points, src.Name);
            TGisSymbol symbol;
            TSymbolLosses entry;
            // Codes run from 1 in the order of the sources; the count is read before this symbol
            // is appended.
            entry.Code = QString::number(result.Library.Items.size() + 1);
            entry.Name = src.Name;
            entry.Type = SymbolTypeName(kind);
            SetSymbolName(symbol, src.Name, entry);
            symbol.Kind = uint8_t(kind);
            symbol.Code = int32_t(result.Library.Items.size() + 1);
            symbol.Number = symbol.Code;
            symbol.Length = builder.Coord(frame.W * scale);
            symbol.Height = builder.Coord(frame.H * scale);
            TBuildNotes notes;
            for (const TSvgShape& shape : drawing.Shapes)
                builder.Add(shape, symbol, notes);
            if (notes.Flattened)
                entry.Add("curves", "curves and arcs flattened into segments within 0.005 mm");
            if (notes.HolesJoined)
                entry.Add("holes", "a shape of several rings joined into one outline, so that its holes stay open; "
                                   "the joins show as hairlines of its outline colour");
            if (notes.HolesFilled)
                entry.Add("holes", "a shape of several rings whose fill rule differs from ours: each ring drawn "
                                   "filled, holes filled too");
            for (const TLoss& loss : drawing.Losses)
                entry.Add(loss.Tag, loss.Detail);
            if (styleSheet)
                entry.Add("colour", "a style sheet (<style>) is not applied: elements keep the colours of their "
                                    "attributes and style=\"\"");
            result.Losses.Symbols.push_back(entry);
            AppendSymbol(result.Library, std::move(symbol));
        }
    } catch (const TSvgError& e) {
        // Starts from a fresh result so that symbols finished before the error are not handed out,
        // and empties `frames` to match.
        TImportResult failed;
        failed.Error = QString("cannot read %1: %2").arg(source, e.Text);
        if (frames)
            frames->clear();
        return failed;
    }
    result.Ok = true;
    return result;
}

TImportResult ReadSvgFile(const QString& path, const TImportOptions& options)
{
    TImportResult result;
    QFile file(path);
    // isFile turns away directories before any attempt to open them.
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly)) {
        result.Error =
            QString("cannot open %1: %2").arg(path, QFileInfo::exists(path) ? "not a readable file" : "no such file");
        return result;
    }
    const TSvgLimits limits;
    // Checked before readAll, so that an oversized file is never loaded into memory.
    if (file.size() > limits.MaxBytes) {
        result.Error =
            QString("cannot read %1: the drawing is larger than %2 MB").arg(path).arg(limits.MaxBytes / (1024 * 1024));
        return result;
    }
    // Only the last suffix is dropped for the fallback name: "map.v2.svg" gives "map.v2".
    return ReadSvgBytes(file.readAll(), path, QFileInfo(path).completeBaseName(), options);
}
