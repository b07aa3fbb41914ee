// Mapper point symbols to strokes: line elements become polylines, area
// elements polygons (joined with an outline of the same path when one
// follows), dots and rings ovals.
#include "formats/mapper/MapperReadContext.h"

#include "formats/mapper/MapperNames.h"
#include "formats/mapper/MapperUnits.h"

#include "render/geometry/Numbers.h"

#include <QList>
#include <QStringView>

#include <algorithm>
#include <cmath>
#include <limits>

// Keeps one loss for each tag: the first detail noted stays and later ones with the same tag are
// dropped. Callers can therefore note inside loops without filling the list.
void TReadContext::Note(const char* tag, const QString& detail) const
{
    for (const TLoss& loss : Entry->Losses)
        if (loss.Tag == QLatin1String(tag))
            return;
    Entry->Add(tag, detail);
}

// Null means no colour, which covers both the -1 that callers use for a missing attribute and an
// index past the list. Callers must test the result before reading it.
const TMapperColour* TReadContext::Colour(int index) const
{
    if (index < 0 || std::size_t(index) >= Colours.size())
        return nullptr;
    return &Colours[std::size_t(index)];
}

// Every length and coordinate that becomes ours here goes through this conversion, so rounding is
// reported from one place.
int32_t TReadContext::Unit(int64_t mapper) const
{
    bool offGrid = false;
    const int32_t ours = FromMapperUnits(mapper, &offGrid);
    if (offGrid)
        Note("grid", "coordinates or widths finer than 0.01 mm, rounded to it");
    return ours;
}

// The fallback serves a missing attribute; one that is present but does not parse throws with its
// line, so a damaged file is refused instead of being read with a default.
int IntAttr(const TXmlNode& node, const char* name, int fallback)
{
    if (!node.Has(name))
        return fallback;
    bool ok = false;
    const int value = node.Attr(name).toInt(&ok);
    if (!ok)
        throw TMapperError(
            QString("line %1: %2=\"%3\" is not a whole number").arg(node.Line).arg(name, node.Attr(name)));
    return value;
}

double RealAttr(const TXmlNode& node, const char* name, double fallback)
{
    if (!node.Has(name))
        return fallback;
    bool ok = false;
    const double value = node.Attr(name).toDouble(&ok);
    if (!ok || !std::isfinite(value))
        throw TMapperError(QString("line %1: %2=\"%3\" is not a number").arg(node.Line).arg(name, node.Attr(name)));
    return value;
}

bool BoolAttr(const TXmlNode& node, const char* name)
{
    // The match is exact: "1" or "TRUE" counts as false, and so does a missing attribute.
    return node.Attr(name) == QLatin1String("true");
}

namespace {

int64_t CoordValue(QStringView text, const TXmlNode& at)
{
    bool ok = false;
    // Parsed as 64 bits first, so that a whole number too large for 32 bits gets its own message
    // below.
    const qlonglong v = text.toLongLong(&ok);
    if (!ok)
        throw TMapperError(
            QString("line %1: coordinate \"%2\" is not a whole number").arg(at.Line).arg(text.toString()));
    if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max())
        throw TMapperError(QString("line %1: coordinate %2 is beyond 32 bits").arg(at.Line).arg(v));
    return v;
}

}  // namespace

// Reads either of two forms: text such as "100 -200 1;300 0;" or child elements with x, y and
// flags. Non-empty text wins and the children are then not looked at. An object without coords
// gives an empty list, which callers must expect.
std::vector<TMapperCoord> ReadCoords(const TXmlNode& object)
{
    std::vector<TMapperCoord> coords;
    const TXmlNode* node = object.Child("coords");
    if (!node)
        return coords;
    const int count = IntAttr(*node, "count", -1);
    if (!node->Text.isEmpty()) {
        for (QStringView item : QStringView(node->Text).split(u';', Qt::SkipEmptyParts)) {
            item = item.trimmed();
            // An item of nothing but white space, such as a line break after the last semicolon,
            // is not a coordinate.
            if (item.isEmpty())
                continue;
            const auto fields = item.split(u' ', Qt::SkipEmptyParts);
            if (fields.size() < 2 || fields.size() > 3)
                throw TMapperError(
                    QString("line %1: coordinate \"%2\" is not \"x y flags\"").arg(node->Line).arg(item.toString()));
            // The flags may be left out, and then stay 0: a plain point.
            TMapperCoord c{CoordValue(fields[0], *node), CoordValue(fields[1], *node), 0};
            if (fields.size() == 3)
                c.Flags = int(CoordValue(fields[2], *node));
            coords.push_back(c);
        }
    } else {
        for (const TXmlNode& child : node->Children)
            if (!child.Ours && child.Name == QLatin1String("coord"))
                coords.push_back(
                    {CoordValue(child.Attr("x"), child), CoordValue(child.Attr("y"), child), IntAttr(child, "flags")});
    }
    // A missing or negative count turns this check off; otherwise a mismatch means that the list
    // was cut or damaged.
    if (count >= 0 && std::size_t(count) != coords.size())
        throw TMapperError(
            QString("line %1: %2 coordinates counted, %3 given").arg(node->Line).arg(count).arg(coords.size()));
    return coords;
}

namespace {

// A shift and a rotation, the rotation applied first, about the element's own origin. The defaults
// leave a point where it is. With Cos 0 and Sin 1, the point (100, 0) lands at (Dx, Dy + 100),
// which is further down Mapper's page.
struct TPlace {
    double Dx = 0;
    double Dy = 0;
    double Cos = 1;
    double Sin = 0;

    // A point of an element, in Mapper units, where the sign puts it.
    void Apply(double x, double y, double& ox, double& oy) const
    {
        ox = Dx + x * Cos - y * Sin;
        oy = Dy + x * Sin + y * Cos;
    }
};

// Mapper's units (Y down) to ours (Y up).
TPoint OurPoint(double x, double y, const TReadContext& context)
{
    // The sign of Y turns here and nowhere else on the way to strokes, so all placing before this
    // call must stay in Mapper's Y-down numbers. The point (1000, 500) becomes (100, -50).
    return {context.Unit(std::llround(x)), -context.Unit(std::llround(y))};
}

// The rings of a path (more than one when it has holes), curves flattened.
std::vector<std::vector<TPoint>> Rings(const std::vector<TMapperCoord>& coords, const TPlace& place,
                                       const TReadContext& context, bool* closed)
{
    // Starts with one open ring to push into. The closed flag is shared: one closing point in the
    // path marks all its rings as closed.
    std::vector<std::vector<TPoint>> rings(1);
    *closed = false;
    for (std::size_t i = 0; i < coords.size(); ++i) {
        const TMapperCoord& c = coords[i];
        double x = 0;
        double y = 0;
        place.Apply(double(c.X), double(c.Y), x, y);
        rings.back().push_back(OurPoint(x, y, context));
        // A curve needs this point and three more. If the list ends sooner, the flag is passed
        // over and the point is kept as a plain corner.
        if ((c.Flags & mfCurveStart) && i + 3 < coords.size()) {
            context.Note("curves", "Bezier curves flattened into 8 straight pieces each");
            double px[4];
            double py[4];
            for (int k = 0; k < 4; ++k)
                place.Apply(double(coords[i + k].X), double(coords[i + k].Y), px[k], py[k]);
            // Adds the seven inner points, at t = 1/8 to 7/8. The start was pushed above, and the
            // end is pushed on its own turn, so neither is doubled.
            for (int s = 1; s < 8; ++s) {
                const double t = s / 8.0;
                const double u = 1 - t;
                const double bx = u * u * u * px[0] + 3 * u * u * t * px[1] + 3 * u * t * t * px[2] + t * t * t * px[3];
                const double by = u * u * u * py[0] + 3 * u * u * t * py[1] + 3 * u * t * t * py[2] + t * t * t * py[3];
                rings.back().push_back(OurPoint(bx, by, context));
            }
            // With the loop's own step this lands on the end point, whose flags are then handled
            // as usual; it may start the next curve.
            i += 2;  // the two control points; the end point comes next
            continue;
        }
        if (c.Flags & mfClosePoint)
            *closed = true;
        // The flagged point is the last of its ring. At the end of the list no new ring is opened,
        // so no empty one is left behind.
        if ((c.Flags & mfHolePoint) && i + 1 < coords.size())
            rings.emplace_back();
    }
    // Happens for an empty coordinate list, which then gives no rings and so no pieces.
    if (rings.back().empty())
        rings.pop_back();
    return rings;
}

int PriorityOf(const TMapperColour* colour)
{
    // A missing colour counts as 0, the smallest priority, so it does not win when the larger of
    // two is taken.
    return colour ? colour->Priority : 0;
}

void NoteColour(const TMapperColour* colour, const TReadContext& context)
{
    if (colour && !colour->Exact)
        context.Note("colour",
                     QString("\"%1\" is defined for print (spot or CMYK) or not opaque; its screen RGB is kept")
                         .arg(colour->Name));
}

TGisStroke NewStroke(uint8_t kind, std::vector<TPoint> points)
{
    return MakeStroke(kind, std::move(points));
}

// A circle as a closed polyline of 32 pieces: a ring without a fill, which
// our ovals (always filled) cannot draw.
std::vector<TPoint> CirclePoints(double cx, double cy, double r, const TReadContext& context)
{
    std::vector<TPoint> points;
    // Gives 33 points, the last coming back to the first to close the circle.
    for (int i = 0; i <= 32; ++i) {
        const double a = 2 * M_PI * i / 32;
        points.push_back(OurPoint(cx + r * std::cos(a), cy + r * std::sin(a), context));
    }
    return points;
}

// Draws the centre of a point symbol in one of three ways: a ring alone as a polyline, a dot alone
// as an oval, or a dot with its ring as one oval whose pen is the ring. A zero radius or width
// removes that part, and with both gone no piece is added.
void ReadDot(const TXmlNode& pointSymbol, const TReadContext& context, const TPlace& place, std::vector<TPiece>& pieces)
{
    const TMapperColour* inner = context.Colour(IntAttr(pointSymbol, "inner_color", -1));
    const TMapperColour* outer = context.Colour(IntAttr(pointSymbol, "outer_color", -1));
    const int64_t r = std::max(0, IntAttr(pointSymbol, "inner_radius"));
    const int64_t w = std::max(0, IntAttr(pointSymbol, "outer_width"));
    if (w == 0)
        outer = nullptr;
    if (r == 0)
        inner = nullptr;
    if (!inner && !outer)
        return;
    NoteColour(inner, context);
    NoteColour(outer, context);
    double cx = 0;
    double cy = 0;
    place.Apply(0, 0, cx, cy);
    if (!inner) {
        // A ring alone: a circle of its middle line, drawn with its width.
        TPiece piece;
        // The radius goes to the middle of the ring: an inner radius of 500 and a width of 200
        // give 600, and the pen covers 500 to 700.
        piece.Stroke = NewStroke(skPolyline, CirclePoints(cx, cy, double(r) + double(w) / 2, context));
        piece.Stroke.PenColor = outer->Rgb;
        piece.Stroke.PenWidth = context.Unit(w);
        piece.Priority = outer->Priority;
        piece.Line = true;
        context.Note("curves", "a ring without a fill drawn as a polyline of 32 pieces");
        pieces.push_back(piece);
        return;
    }
    // An oval's pen lies on its edge: the ring's middle line is the edge
    // and its width the pen; a dot alone gets a pen of the smallest width
    // drawn (0.1 mm) inside its edge.
    const int64_t penMapper = outer ? w : 100;
    // This is a diameter. Radius 500 with a ring of 200 gives 1200; a dot alone gives 900, and
    // half the pen of 100 on each side brings it back to the full 1000.
    const double edge = outer ? double(2 * r + w) : double(2 * r - penMapper);  // the pen's middle, across
    const TPoint corner0 = OurPoint(cx - edge / 2, cy - edge / 2, context);
    const TPoint corner1 = OurPoint(cx + edge / 2, cy + edge / 2, context);
    TPiece piece;
    piece.Stroke = NewStroke(skOval, {corner0, corner1});
    piece.Stroke.BrushStyle = 0;
    piece.Stroke.BrushColor = inner->Rgb;
    piece.Stroke.PenColor = outer ? outer->Rgb : inner->Rgb;
    piece.Stroke.PenWidth = context.Unit(penMapper);
    // One stroke can hold one priority, so it takes the larger number, the lower of the two
    // colours: a piece with a priority between them is drawn over the whole oval.
    piece.Priority = std::max(PriorityOf(inner), PriorityOf(outer));
    pieces.push_back(piece);
}

// Whether an area's line patterns are one of our hatches (our writer's
// form): the brush style, or -1.
}  // namespace

// Declared ahead because ReadAreaElement needs it before its definition.
int HatchStyleOf(const TXmlNode& area, const TReadContext& context, int32_t* colour, int* priority);

namespace {

// Turns each ring of the path into a polyline piece of its own. What a single stroke cannot show
// is noted as a loss, and the notes about symbols and borders come before the early return so that
// they are kept even when the line itself draws nothing.
void ReadLineElement(const TXmlNode& line, const std::vector<TMapperCoord>& coords, const TReadContext& context,
                     const TPlace& place, std::vector<TPiece>& pieces)
{
    const TMapperColour* colour = context.Colour(IntAttr(line, "color", -1));
    const int width = IntAttr(line, "line_width");
    if (line.Child("mid_symbol") || line.Child("start_symbol") || line.Child("end_symbol") || line.Child("dash_symbol"))
        context.Note("mid-symbols", "symbols along a line inside a sign are left out");
    if (line.Child("borders"))
        context.Note("borders", "the borders of a line inside a sign are left out");
    if (!colour || width <= 0)
        return;
    NoteColour(colour, context);
    bool closed = false;
    const auto rings = Rings(coords, place, context, &closed);
    if (BoolAttr(line, "dashed"))
        context.Note("dashes", "a dashed line inside a sign drawn solid");
    for (const auto& ring : rings) {
        // Caps show at the ends of an open path, so a closed one has nothing to report.
        if (!closed && IntAttr(line, "cap_style") != 1)
            context.Note("caps", "flat, square or pointed caps drawn round");
        // Two points have no corner between them, hence no join to lose.
        if (ring.size() > 2 && IntAttr(line, "join_style") != 2)
            context.Note("joins", "miter or bevel joins drawn round");
        TPiece piece;
        piece.Stroke = NewStroke(skPolyline, ring);
        piece.Stroke.PenColor = colour->Rgb;
        piece.Stroke.PenWidth = context.Unit(width);
        piece.Priority = colour->Priority;
        piece.Line = true;
        pieces.push_back(piece);
    }
    if (rings.size() > 1)
        context.Note("holes", "the parts of a line drawn as lines of their own");
}

// Finds a fill in this order: the inner colour, one of our hatches, then the colour of the first
// pattern drawn solid. If none gives a colour the area is left out. Each ring becomes a polygon
// that waits for PiecesToStrokes to settle its outline.
void ReadAreaElement(const TXmlNode& area, const std::vector<TMapperCoord>& coords, const TReadContext& context,
                     const TPlace& place, std::vector<TPiece>& pieces)
{
    const TMapperColour* colour = context.Colour(IntAttr(area, "inner_color", -1));
    uint8_t brushStyle = 0;
    int32_t rgb = colour ? colour->Rgb : 0;
    int priority = PriorityOf(colour);
    if (!colour) {
        int32_t hatchColour = 0;
        const int hatch = HatchStyleOf(area, context, &hatchColour, &priority);
        if (hatch < 0) {
            // Some other pattern: its first line or point colour, solid.
            const TXmlNode* pattern = area.Child("pattern");
            const TMapperColour* patternColour = pattern ? context.Colour(IntAttr(*pattern, "color", -1)) : nullptr;
            if (!patternColour)
                return;
            context.Note("pattern", "a pattern inside a sign drawn as a solid colour");
            rgb = patternColour->Rgb;
            priority = patternColour->Priority;
            colour = patternColour;
        } else {
            // HatchStyleOf has already set the priority. The colour pointer stays null here, so
            // NoteColour below reports nothing for a hatch.
            brushStyle = uint8_t(hatch);
            rgb = hatchColour;
        }
    } else if (area.Child("pattern")) {
        context.Note("pattern", "the patterns over an area's fill inside a sign are left out");
    }
    NoteColour(colour, context);
    bool closed = false;
    const auto rings = Rings(coords, place, context, &closed);
    if (rings.size() > 1)
        context.Note("holes", "the holes of an area drawn as areas of their own");
    for (const auto& ring : rings) {
        TPiece piece;
        piece.Stroke = NewStroke(skPolygon, ring);
        piece.Stroke.BrushStyle = brushStyle;
        piece.Stroke.BrushColor = rgb;
        piece.Stroke.PenColor = rgb;
        piece.Stroke.PenWidth = 0;
        piece.Priority = priority;
        // Marks the polygon as lacking an outline; the zero pen width above holds until
        // PiecesToStrokes finds a matching line.
        piece.OpenArea = true;
        pieces.push_back(piece);
    }
}

}  // namespace

// Recognises a hatch when every pattern has the expected spacing, width and offset and all share
// one colour. A single pattern that differs gives -1. The colour and priority are written only on
// success, so the caller's values survive a failure.
int HatchStyleOf(const TXmlNode& area, const TReadContext& context, int32_t* colour, int* priority)
{
    // Our writer's hatches: line patterns 2117 apart and 265 wide (our
    // hatch period and one pixel of a 96-dpi screen) at these angles.
    std::vector<int> angles;
    // -2 stands for no pattern seen yet, apart from the -1 of a pattern without a colour. Colour
    // returns null for both, so an area without patterns ends in -1 as well.
    int index = -2;
    for (const TXmlNode& p : area.Children) {
        if (p.Ours || p.Name != QLatin1String("pattern"))
            continue;
        if (IntAttr(p, "type") != 1 || IntAttr(p, "line_spacing") != 2117 || IntAttr(p, "line_width") != 265 ||
            IntAttr(p, "line_offset") != 0)
            return -1;
        const int c = IntAttr(p, "color", -1);
        if (index != -2 && c != index)
            return -1;
        index = c;
        // The file holds radians; rounding to whole degrees absorbs their cut decimals, so
        // 0.785398 becomes 45. Angles are not folded, so 180 does not count as 0.
        angles.push_back(int(std::lround(RealAttr(p, "angle") * 180 / M_PI)));
    }
    const TMapperColour* found = context.Colour(index);
    if (!found)
        return -1;
    // Sorted so that 135 before 45 still matches the pair {45, 135}.
    std::sort(angles.begin(), angles.end());
    int style = -1;
    if (angles == std::vector<int>{0})
        style = 2;
    else if (angles == std::vector<int>{90})
        style = 3;
    else if (angles == std::vector<int>{135})
        style = 4;
    else if (angles == std::vector<int>{45})
        style = 5;
    else if (angles == std::vector<int>{0, 90})
        style = 6;
    else if (angles == std::vector<int>{45, 135})
        style = 7;
    if (style >= 0) {
        *colour = found->Rgb;
        *priority = found->Priority;
    }
    return style;
}

// Appends the symbol's dot and then its elements, in file order, to the caller's list. That order
// matters, since it decides what lies on top among pieces of equal priority. Nested point symbols
// recurse with the position and rotation added up, so their pieces land in the same list already
// placed.
void ReadPointSymbol(const TXmlNode& pointSymbol, const TReadContext& context, double dx, double dy, double rotation,
                     std::vector<TPiece>& pieces, int depth)
{
    // Bounds the recursion, so a deeply nested file ends in an error instead of using up the
    // stack.
    if (depth > 8)
        throw TMapperError(QString("line %1: point symbols nested deeper than 8").arg(pointSymbol.Line));
    TPlace place{dx, dy, std::cos(rotation), std::sin(rotation)};
    if (rotation == 0) {
        place.Cos = 1;
        place.Sin = 0;
    }
    ReadDot(pointSymbol, context, place, pieces);
    int elements = 0;
    for (const TXmlNode& element : pointSymbol.Children) {
        if (element.Ours || element.Name != QLatin1String("element"))
            continue;
        // Counted before the parts are checked, so that an element skipped below still agrees with
        // the count in the file.
        ++elements;
        const TXmlNode* symbol = element.Child("symbol");
        const TXmlNode* object = element.Child("object");
        if (!symbol || !object)
            continue;
        const std::vector<TMapperCoord> coords = ReadCoords(*object);
        const int type = IntAttr(*symbol, "type");
        if (type == mtPoint) {
            const TXmlNode* inner = symbol->Child("point_symbol");
            if (!inner || coords.empty())
                continue;
            double x = 0;
            double y = 0;
            // The nested symbol's origin is the object's first coordinate, moved by the outer
            // place. An object rotation of 90 degrees passes on -90, which turns (100, 0) into (0,
            // -100): up the page, as a counter-clockwise turn should.
            place.Apply(double(coords[0].X), double(coords[0].Y), x, y);
            // Mapper's object rotation turns counter-clockwise on the page,
            // which is clockwise in its Y-down numbers.
            ReadPointSymbol(*inner, context, x, y, rotation - RealAttr(*object, "rotation"), pieces, depth + 1);
        } else if (type == mtLine) {
            if (const TXmlNode* line = symbol->Child("line_symbol"))
                ReadLineElement(*line, coords, context, place, pieces);
        } else if (type == mtArea) {
            if (const TXmlNode* area = symbol->Child("area_symbol"))
                ReadAreaElement(*area, coords, context, place, pieces);
        }
    }
    // Checked when the attribute is present; a difference means that elements were lost or added,
    // and the file is refused.
    if (pointSymbol.Has("elements") && IntAttr(pointSymbol, "elements") != elements)
        throw TMapperError(QString("line %1: %2 elements counted, %3 given")
                               .arg(pointSymbol.Line)
                               .arg(IntAttr(pointSymbol, "elements"))
                               .arg(elements));
}

namespace {

// Whether a line's points go once round the ring (the ring closed by
// repeating its first point, or not).
bool SameOutline(const std::vector<TPoint>& ring, const std::vector<TPoint>& line)
{
    // The line must hold at least one point, because its front is read without a test. Pieces
    // marked Line meet this: they are built from an axis stroke, a circle or a non-empty ring.
    if (ring.empty())
        return false;
    std::vector<TPoint> a = ring;
    if (a.front() != a.back())
        a.push_back(a.front());
    // Both lists are closed before comparing, so A B C matches A B C A. The start and direction
    // must agree too: B C A closes to B C A B and does not match.
    std::vector<TPoint> b = line;
    if (b.front() != b.back())
        b.push_back(b.front());
    return a == b;
}

}  // namespace

// Sorts the pieces into drawing order, then joins each area with the line that follows it when
// both have the same outline, since one polygon of ours carries both fill and pen. An area left
// alone keeps its own pen settings.
std::vector<TGisStroke> PiecesToStrokes(std::vector<TPiece> pieces, const TReadContext& context)
{
    // Mapper draws by colour priority: higher numbers first, so under lower
    // ones; within one colour in the order given.
    std::stable_sort(pieces.begin(), pieces.end(),
                     [](const TPiece& a, const TPiece& b) { return a.Priority > b.Priority; });
    std::vector<TGisStroke> strokes;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        TPiece& piece = pieces[i];
        // Looks at the very next piece after sorting. An outline with some other piece between it
        // and its area stays a separate stroke, because joining them would change what covers
        // what.
        if (piece.OpenArea && i + 1 < pieces.size() && pieces[i + 1].Line &&
            SameOutline(piece.Stroke.Points, pieces[i + 1].Stroke.Points)) {
            piece.Stroke.PenColor = pieces[i + 1].Stroke.PenColor;
            piece.Stroke.PenWidth = pieces[i + 1].Stroke.PenWidth;
            // Our polygon closes itself; the outline's repeated first point
            // is not one of its corners.
            auto& points = piece.Stroke.Points;
            if (points.size() > 1 && points.front() == points.back())
                points.pop_back();
            // The count and the bounds must follow any change to the points; FrameOfStrokes reads
            // the bounds later.
            piece.Stroke.PointCount = int32_t(points.size());
            UpdateStrokeBounds(piece.Stroke);
            strokes.push_back(piece.Stroke);
            // Steps over the outline, now part of the polygon, which would otherwise be drawn a
            // second time.
            ++i;
            continue;
        }
        if (piece.OpenArea) {
            context.Note("outline",
                         "an area without an outline drawn with the thinnest outline (0.1 mm) in its fill colour");
            auto& points = piece.Stroke.Points;
            if (points.size() > 1 && points.front() == points.back())
                points.pop_back();
            piece.Stroke.PointCount = int32_t(points.size());
            UpdateStrokeBounds(piece.Stroke);
        }
        strokes.push_back(piece.Stroke);
    }
    return strokes;
}

// Measures a frame centred on the origin: each side is twice the farthest reach of a stroke, pen
// included. With X from -50 to 120 and a pen of 20, the reach is 130 and the length 260. Without
// strokes both results are 0.
void FrameOfStrokes(const std::vector<TGisStroke>& strokes, int32_t& length, int32_t& height)
{
    int64_t x = 0;
    int64_t y = 0;
    for (const TGisStroke& s : strokes) {
        if (s.Points.empty())
            continue;
        // Pens thinner than 10 count as 10, the 0.1 mm that is drawn at least, so a stroke with a
        // pen width of 0 still gets a margin of 5.
        const int64_t pen = std::max(10, s.PenWidth) / 2;
        // Widened to 64 bits before abs, since the smallest 32-bit number has no positive
        // counterpart in 32 bits.
        x = std::max({x, std::abs(int64_t(s.MinX)) + pen, std::abs(int64_t(s.MaxX)) + pen});
        y = std::max({y, std::abs(int64_t(s.MinY)) + pen, std::abs(int64_t(s.MaxY)) + pen});
    }
    // Doubling can pass the 32-bit range, so the result is capped before it is narrowed.
    length = int32_t(std::min<int64_t>(2 * x, std::numeric_limits<int32_t>::max()));
    height = int32_t(std::min<int64_t>(2 * y, std::numeric_limits<int32_t>::max()));
}
