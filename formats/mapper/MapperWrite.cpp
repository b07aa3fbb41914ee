// Our symbols as Mapper symbols: a sign as a point symbol of elements, a
// line style as a line whose mid symbol is one copy, a fill as an area with
// one point pattern of the tile. Our own element inside each symbol carries
// what Mapper has no field for, so that our reader gives the symbol back
// exactly.
#include "formats/mapper/MapperWrite.h"

#include "formats/mapper/MapperColourList.h"
#include "formats/mapper/MapperNames.h"
#include "formats/mapper/MapperUnits.h"

#include "library/Cp1251.h"
#include "formats/GlbFormat.h"
#include "library/SymbolLists.h"
#include "platform/OutputFile.h"

#include <QXmlStreamWriter>

#include <cmath>
#include <cstring>
#include <functional>
#include <map>

namespace {

// At 96 dpi a pixel is 25.4 / 96 = 0.2646 mm, so the width rounds to 265 thousandths and eight
// pixels, 2.1167 mm, to 2117.
constexpr int kHatchSpacing = 2117;  // our hatch period, 8 pixels of 96 dpi
constexpr int kHatchWidth = 265;  // one such pixel

// Returns Mapper's index for a colour used next in drawing order.
using TColourOf = std::function<int(int32_t rgb)>;

// Writes the drawing of one symbol into an XML writer that is already open. It runs twice per
// symbol, first to record colours and then to write the file, so the calls to ColourOf must come
// in the same order both times and must not depend on what ColourOf returns. Elements writes the
// point symbol and calls Stroke, which picks LineElement, Outline or a circle dot.
struct TSymbolWriter {
    QXmlStreamWriter& Xml;
    const TColourOf& ColourOf;
    TSymbolLosses& Entry;

    // One loss per tag: a second note with the same tag is dropped even if its detail differs.
    void Note(const char* tag, const QString& detail)
    {
        for (const TLoss& l : Entry.Losses)
            if (l.Tag == QLatin1String(tag))
                return;
        Entry.Add(tag, detail);
    }
    // From our units to Mapper's, 250 to 2500; a value beyond 32 bits is cut to the limit and
    // noted, so the export goes on.
    int32_t Units(int64_t ours)
    {
        bool out = false;
        const int32_t v = ToMapperUnits(ours, &out);
        if (out)
            Note("range", "a coordinate beyond what Mapper's 32 bits hold, cut to the limit");
        return v;
    }

    // Writes a path object whose points are already in Mapper units with Y down. flags needs one
    // entry per point. A zero flag is left out of the text, so (1230, -450) becomes "1230 -450;"
    // and with flag 1 "1230 -450 1;".
    void Coords(const std::vector<std::pair<int64_t, int64_t>>& points, const std::vector<int>& flags)
    {
        QString text;
        text.reserve(int(points.size()) * 14);
        for (std::size_t i = 0; i < points.size(); ++i) {
            text += QString::number(points[i].first);
            text += ' ';
            text += QString::number(points[i].second);
            if (flags[i] != 0) {
                text += ' ';
                text += QString::number(flags[i]);
            }
            text += ';';
        }
        Xml.writeStartElement("object");
        Xml.writeAttribute("type", "1");
        Xml.writeStartElement("coords");
        Xml.writeAttribute("count", QString::number(points.size()));
        Xml.writeCharacters(text);
        Xml.writeEndElement();
        Xml.writeStartElement("pattern");
        Xml.writeAttribute("rotation", "0");
        // QXmlStreamWriter adds the attributes that follow to the empty element, which needs no
        // end call; the two end calls below close pattern and object.
        Xml.writeEmptyElement("coord");
        Xml.writeAttribute("x", "0");
        Xml.writeAttribute("y", "0");
        Xml.writeEndElement();
        Xml.writeEndElement();
    }

    void LineAttributes(int colour, int width)
    {
        Xml.writeAttribute("color", QString::number(colour));
        Xml.writeAttribute("line_width", QString::number(width));
        Xml.writeAttribute("minimum_length", "0");
        // Our pens draw round joins and caps.
        Xml.writeAttribute("join_style", "2");
        Xml.writeAttribute("cap_style", "1");
        Xml.writeAttribute("start_offset", "0");
        Xml.writeAttribute("end_offset", "0");
    }
    void LineRest(int segment, int end)
    {
        Xml.writeAttribute("segment_length", QString::number(segment));
        Xml.writeAttribute("end_length", QString::number(end));
        Xml.writeAttribute("show_at_least_one_symbol", "true");
        Xml.writeAttribute("minimum_mid_symbol_count", "0");
        Xml.writeAttribute("minimum_mid_symbol_count_when_closed", "0");
        Xml.writeAttribute("dash_length", "4000");
        Xml.writeAttribute("break_length", "1000");
        Xml.writeAttribute("dashes_in_group", "1");
        Xml.writeAttribute("in_group_break_length", "500");
        Xml.writeAttribute("mid_symbols_per_spot", "1");
        Xml.writeAttribute("mid_symbol_distance", "0");
    }

    // A stroke's pen as a nested line symbol with its own path. ColourOf is asked once, which
    // gives this element its place in the colour order.
    void LineElement(int32_t rgb, int32_t penWidth, const std::vector<std::pair<int64_t, int64_t>>& points,
                     const std::vector<int>& flags)
    {
        const int colour = ColourOf(rgb);
        Xml.writeStartElement("element");
        Xml.writeStartElement("symbol");
        Xml.writeAttribute("type", "2");
        Xml.writeAttribute("code", "");
        Xml.writeEmptyElement("line_symbol");
        // The width drawn: our pens are never thinner than 0.1 mm.
        LineAttributes(colour, Units(std::max(penWidth, 10)));
        LineRest(4000, 0);
        Xml.writeEndElement();
        Coords(points, flags);
        Xml.writeEndElement();
    }

    // ColourOf is asked once here as well, even for a hatch. A hatch has one Mapper pattern per
    // direction of its lines; a style outside 2 to 7 is a plain fill.
    void AreaElement(const TGisStroke& s, const std::vector<std::pair<int64_t, int64_t>>& points,
                     const std::vector<int>& flags)
    {
        const int colour = ColourOf(s.BrushColor);
        Xml.writeStartElement("element");
        Xml.writeStartElement("symbol");
        Xml.writeAttribute("type", "4");
        Xml.writeAttribute("code", "");
        Xml.writeStartElement("area_symbol");
        std::vector<double> angles;
        switch (s.BrushStyle) {
        case 2: angles = {0}; break;
        case 3: angles = {90}; break;
        case 4: angles = {135}; break;
        case 5: angles = {45}; break;
        case 6: angles = {0, 90}; break;
        case 7: angles = {45, 135}; break;
        default: break;
        }
        Xml.writeAttribute("inner_color", angles.empty() ? QString::number(colour) : QString("-1"));
        Xml.writeAttribute("min_area", "0");
        Xml.writeAttribute("patterns", QString::number(angles.size()));
        if (!angles.empty())
            Note("area", "a hatch drawn as Mapper line patterns 2.117 mm apart");
        for (double a : angles) {
            Xml.writeEmptyElement("pattern");
            Xml.writeAttribute("type", "1");
            // Mapper takes radians; 17 digits bring a double back exactly, so 90 degrees goes out
            // as 1.5707963267948966.
            Xml.writeAttribute("angle", QString::number(a * M_PI / 180, 'g', 17));
            Xml.writeAttribute("line_spacing", QString::number(kHatchSpacing));
            Xml.writeAttribute("line_offset", "0");
            Xml.writeAttribute("offset_along_line", "0");
            Xml.writeAttribute("color", QString::number(colour));
            Xml.writeAttribute("line_width", QString::number(kHatchWidth));
        }
        Xml.writeEndElement();
        Xml.writeEndElement();
        Coords(points, flags);
        Xml.writeEndElement();
    }

    // A filled outline: the area, then the same path as its pen.
    int Outline(const TGisStroke& s, std::vector<std::pair<int64_t, int64_t>> points, std::vector<int> flags)
    {
        // Closes the path by repeating its first point, so a triangle has four points here;
        // RestoreOurs drops the last one of a polygon again. An empty stroke still gives two
        // elements, with empty paths.
        if (!points.empty()) {
            if (flags.back() == 0) {
                points.push_back(points.front());
                flags.push_back(0);
            }
            flags.back() = mfClosePoint | mfHolePoint;
        }
        // The fill's colour is asked for before the pen's, the order in which the two are drawn.
        // The result 2 has to agree with the count in Elements and is stored as "e" for the
        // reader.
        AreaElement(s, points, flags);
        LineElement(s.PenColor, s.PenWidth, points, flags);
        return 2;
    }

    // Y is negated in 64 bits, because the negative of the smallest 32-bit value does not fit in
    // 32.
    std::pair<int64_t, int64_t> At(TPoint p) { return {Units(p.X), Units(-int64_t(p.Y))}; }
    // A computed position in Mapper units, within its 32 bits.
    int64_t Clamp(double v)
    {
        if (v < double(INT32_MIN) || v > double(INT32_MAX)) {
            Note("range", "a coordinate beyond what Mapper's 32 bits hold, cut to the limit");
            return v < 0 ? INT32_MIN : INT32_MAX;
        }
        return std::llround(v);
    }

    // The elements of one stroke; returns how many.
    int Stroke(const TGisStroke& s)
    {
        // The points are converted once up front; rectangles and ovals replace them below. A
        // polygon, or a rectangle or oval without exactly two points, keeps them and ends as a
        // plain outline.
        std::vector<std::pair<int64_t, int64_t>> points;
        for (TPoint p : s.Points)
            points.push_back(At(p));
        std::vector<int> flags(points.size(), 0);
        // Kinds beyond skPolygon are drawn as open lines. Elements repeats this test when it
        // counts, so the two must change together.
        if (s.Kind == skPolyline || s.Kind > skPolygon) {
            LineElement(s.PenColor, s.PenWidth, points, flags);
            return 1;
        }
        if (s.Kind == skRectangle && s.Points.size() == 2) {
            const TPoint p0 = s.Points[0];
            const TPoint p1 = s.Points[1];
            // Two opposite corners become four: (0, 0) and (30, 20) give (0, 0), (300, 0), (300,
            // -200) and (0, -200).
            points = {At(p0), At({p1.X, p0.Y}), At(p1), At({p0.X, p1.Y})};
            flags.assign(4, 0);
            return Outline(s, points, flags);
        }
        if (s.Kind == skOval && s.Points.size() == 2) {
            const double x0 = double(s.Points[0].X) * 10;
            const double x1 = double(s.Points[1].X) * 10;
            const double y0 = -double(s.Points[0].Y) * 10;
            const double y1 = -double(s.Points[1].Y) * 10;
            const double cx = (x0 + x1) / 2;
            const double cy = (y0 + y1) / 2;
            const double rx = std::abs(x1 - x0) / 2;
            const double ry = std::abs(y1 - y0) / 2;
            const int64_t pen = int64_t(std::max(s.PenWidth, 10)) * 10;
            if (IsCircleDot(s)) {
                // A circle: Mapper's dot with a ring on its edge.
                const int inner = ColourOf(s.BrushColor);
                const int outer = ColourOf(s.PenColor);
                Xml.writeStartElement("element");
                Xml.writeStartElement("symbol");
                Xml.writeAttribute("type", "1");
                Xml.writeAttribute("code", "");
                Xml.writeEmptyElement("point_symbol");
                // The pen runs along the circle's edge, half inside and half outside. With rx =
                // 500 and pen = 100 the inner radius is 450 and the ring reaches from 450 to 550.
                Xml.writeAttribute("inner_radius", QString::number(int64_t(rx) - pen / 2));
                Xml.writeAttribute("inner_color", QString::number(inner));
                Xml.writeAttribute("outer_width", QString::number(pen));
                Xml.writeAttribute("outer_color", QString::number(outer));
                Xml.writeAttribute("elements", "0");
                Xml.writeEndElement();
                Xml.writeStartElement("object");
                Xml.writeAttribute("type", "0");
                Xml.writeStartElement("coords");
                Xml.writeAttribute("count", "1");
                Xml.writeCharacters(QString("%1 %2;").arg(Clamp(cx)).arg(Clamp(cy)));
                Xml.writeEndElement();
                Xml.writeEndElement();
                Xml.writeEndElement();
                return 1;
            }
            // An ellipse: four Bezier arcs.
            Note("curves", "an oval drawn by Mapper as four Bezier arcs");
            // The usual control distance, 4/3 * (sqrt(2) - 1) of the radius, with which a cubic
            // Bezier stands in for a quarter circle.
            const double k = 0.5522847498;
            const double c[13][2] = {{cx + rx, cy}, {cx + rx, cy + k * ry}, {cx + k * rx, cy + ry},
                                     {cx, cy + ry}, {cx - k * rx, cy + ry}, {cx - rx, cy + k * ry},
                                     {cx - rx, cy}, {cx - rx, cy - k * ry}, {cx - k * rx, cy - ry},
                                     {cx, cy - ry}, {cx + k * rx, cy - ry}, {cx + rx, cy - k * ry},
                                     {cx + rx, cy}};
            points.clear();
            flags.clear();
            for (int i = 0; i < 13; ++i) {
                points.push_back({Clamp(c[i][0]), Clamp(c[i][1])});
                // A curve starts at points 0, 3, 6 and 9; the two points after each are its
                // controls. Point 12 starts none.
                flags.push_back(i % 3 == 0 && i < 12 ? mfCurveStart : 0);
            }
            return Outline(s, points, flags);
        }
        return Outline(s, points, flags);
    }

    // Writes the strokes as one point symbol whose own dot and ring are switched off, and appends
    // to counts the number of elements of each stroke, which WriteOurs needs.
    void Elements(const TGisSymbol& symbol, std::vector<int>& counts, bool rotatable)
    {
        Xml.writeStartElement("point_symbol");
        if (rotatable)
            Xml.writeAttribute("rotatable", "true");
        Xml.writeAttribute("inner_radius", "0");
        Xml.writeAttribute("inner_color", "-1");
        Xml.writeAttribute("outer_width", "0");
        Xml.writeAttribute("outer_color", "-1");
        // Counted by writing: a stroke may take two elements.
        QByteArray* device = nullptr;
        (void)device;
        // The elements attribute has to stand before the elements themselves, so the number is
        // worked out beforehand. These conditions must give the same numbers as the returns of
        // Stroke, or the attribute would disagree with what follows.
        int total = 0;
        for (const TGisStroke& s : symbol.Strokes) {
            const int n = s.Kind == skPolyline || s.Kind > skPolygon                     ? 1
                          : (s.Kind == skOval && s.Points.size() == 2 && IsCircleDot(s)) ? 1
                                                                                         : 2;
            total += n;
        }
        Xml.writeAttribute("elements", QString::number(total));
        for (const TGisStroke& s : symbol.Strokes)
            counts.push_back(Stroke(s));
        Xml.writeEndElement();
    }

    // Needs two points; the callers test that first. dx == dy makes it a circle, a hatch cannot be
    // a dot's single colour, and a diameter of at least the pen keeps the inner radius from going
    // negative: with dx = 10 and pen = 100 it is 0.
    static bool IsCircleDot(const TGisStroke& s)
    {
        // 64 bits, because the difference of two 32-bit values can overflow 32.
        const int64_t dx = std::abs(int64_t(s.Points[1].X) - s.Points[0].X);
        const int64_t dy = std::abs(int64_t(s.Points[1].Y) - s.Points[0].Y);
        const int64_t pen = int64_t(std::max(s.PenWidth, 10)) * 10;
        // Mapper's radius and width are 32 bits; a larger circle is a path.
        return dx == dy && s.BrushStyle < 2 && dx * 10 >= pen && dx * 10 <= INT32_MAX && pen <= INT32_MAX;
    }
};

QString Hex(const char* bytes, std::size_t size)
{
    return QString::fromLatin1(QByteArray(bytes, int(size)).toHex());
}

// The name as Mapper shows it; false when it does not come back byte for
// byte (our element then carries the bytes).
bool MapperName(const TGisSymbol& symbol, QString& name)
{
    const std::string text = Cp1251ToUtf8(symbol.Name, sizeof symbol.Name);
    name = QString::fromStdString(text);
    bool clean = true;
    // XML 1.0 allows no control characters below 0x20 but tab, line feed and carriage return, so
    // others become '?' and the name counts as changed.
    for (QChar& c : name)
        if (c.unicode() < 0x20 && c != '\t' && c != '\n' && c != '\r') {
            c = '?';
            clean = false;
        }
    // Checks the round trip: the name is converted back, padded with zeros to the full field and
    // compared over its whole length, so bytes left behind a shorter name also count as a
    // difference.
    const std::string back = Utf8ToCp1251(text);
    char padded[sizeof symbol.Name] = {};
    std::memcpy(padded, back.data(), std::min(back.size(), sizeof padded));
    return clean && std::memcmp(padded, symbol.Name, sizeof padded) == 0;
}

// Stores our values as they are, in our own units. It must run after the drawing is written,
// because counts, one entry per stroke, comes from there; RestoreOurs uses it to find which
// elements belong to which stroke.
void WriteOurs(QXmlStreamWriter& xml, const TGisSymbol& symbol, const std::vector<int>& counts, bool nameExact)
{
    xml.writeStartElement(kOurNamespace, "glyph");
    xml.writeAttribute("kind", QString::number(symbol.Kind));
    xml.writeAttribute("length", QString::number(symbol.Length));
    xml.writeAttribute("height", QString::number(symbol.Height));
    xml.writeAttribute("code", QString::number(symbol.Code));
    xml.writeAttribute("number", QString::number(symbol.Number));
    xml.writeAttribute("group", QString::number(symbol.Group));
    xml.writeAttribute("from", QString::number(symbol.ScaleFrom));
    xml.writeAttribute("to", QString::number(symbol.ScaleTo));
    if (!nameExact)
        xml.writeAttribute("name", Hex(symbol.Name, sizeof symbol.Name));
    for (std::size_t i = 0; i < symbol.Strokes.size(); ++i) {
        const TGisStroke& s = symbol.Strokes[i];
        xml.writeEmptyElement(kOurNamespace, "stroke");
        xml.writeAttribute("kind", QString::number(s.Kind));
        xml.writeAttribute("r1", QString::number(s.Reserved1));
        xml.writeAttribute("r2", QString::number(s.Reserved2));
        xml.writeAttribute("bs", QString::number(s.BrushStyle));
        xml.writeAttribute("bc", QString::number(s.BrushColor));
        xml.writeAttribute("pc", QString::number(s.PenColor));
        xml.writeAttribute("pw", QString::number(s.PenWidth));
        xml.writeAttribute("e", QString::number(counts[i]));
        xml.writeAttribute("box", QString("%1 %2 %3 %4").arg(s.MinX).arg(s.MinY).arg(s.MaxX).arg(s.MaxY));
        // Points that the Mapper path does not give back as they are.
        bool fits = s.Kind == skPolyline || s.Kind == skPolygon;
        // A coordinate of 214748364 still fits Mapper's 32 bits after the factor ten; one more and
        // Units would cut it, so the points are stored beside the path.
        for (TPoint p : s.Points)
            if (std::abs(int64_t(p.X)) * 10 > INT32_MAX || std::abs(int64_t(p.Y)) * 10 > INT32_MAX)
                fits = false;
        if (!fits) {
            QString text;
            for (TPoint p : s.Points)
                text += QString("%1 %2 ").arg(p.X).arg(p.Y);
            xml.writeAttribute("p", text.trimmed());
        }
    }
    xml.writeEndElement();
}

// Writes one complete symbol: attributes, drawing, then our element. MapperFileBytes calls it once
// to record colours and once for the file; both runs must take the same path.
void WriteSymbol(QXmlStreamWriter& xml, const TGisSymbol& symbol, int id, const TColourOf& colourOf,
                 TSymbolLosses& entry)
{
    TSymbolWriter w{xml, colourOf, entry};
    QString code;
    MapperCode(symbol.Code, symbol.Number, code);
    QString name;
    const bool nameExact = MapperName(symbol, name);
    if (!nameExact)
        entry.Add("name", "a name with control characters or bytes after its end: Mapper shows it changed");
    // Kind 0 is an area and 2 a line; 1 and other values become points, and the real kind is kept
    // in our element.
    const int type = symbol.Kind == 0 ? mtArea : symbol.Kind == 2 ? mtLine : mtPoint;
    xml.writeStartElement("symbol");
    xml.writeAttribute("type", QString::number(type));
    xml.writeAttribute("id", QString::number(id));
    xml.writeAttribute("code", code);
    xml.writeAttribute("name", name);
    std::vector<int> counts;
    auto nested = [&](const char* name) {
        xml.writeStartElement("symbol");
        xml.writeAttribute("type", "1");
        xml.writeAttribute("code", "");
        xml.writeAttribute("name", name);
        w.Elements(symbol, counts, true);
        xml.writeEndElement();
    };
    if (type == mtPoint) {
        w.Elements(symbol, counts, true);
    } else if (type == mtLine) {
        xml.writeStartElement("line_symbol");
        w.LineAttributes(-1, 0);
        // Copies follow each other at the symbol's length, starting half a length from the end:
        // length 300 gives a segment of 3000 and an end of 1500. A negative length counts as 0.
        const int32_t length = w.Units(std::max(symbol.Length, 0));
        w.LineRest(length, length / 2);
        xml.writeStartElement("mid_symbol");
        nested("Mid symbol");
        xml.writeEndElement();
        xml.writeEndElement();
        w.Note("mid-symbols", "the copies become Mapper's mid symbol, fitted to each line and not cut at corners");
    } else {
        xml.writeStartElement("area_symbol");
        xml.writeAttribute("inner_color", "-1");
        xml.writeAttribute("min_area", "0");
        xml.writeAttribute("patterns", "1");
        xml.writeStartElement("pattern");
        xml.writeAttribute("type", "2");
        xml.writeAttribute("angle", "0");
        // Height is the distance between rows and length the distance within a row, so a tile of
        // 400 by 300 gives point_distance 4000 and line_spacing 3000.
        xml.writeAttribute("line_spacing", QString::number(w.Units(std::max(symbol.Height, 0))));
        xml.writeAttribute("line_offset", "0");
        xml.writeAttribute("offset_along_line", "0");
        xml.writeAttribute("point_distance", QString::number(w.Units(std::max(symbol.Length, 0))));
        nested("");
        xml.writeEndElement();
        xml.writeEndElement();
        w.Note("area", "the tile becomes a point pattern from the map's origin, its copies clipped at the outline");
    }
    WriteOurs(xml, symbol, counts, nameExact);
    xml.writeEndElement();
}

// The most frequent positive ScaleTo, since a Mapper file has one scale. The map is walked in
// ascending order and a tie does not replace the earlier one, so two symbols at 5000 and two at
// 10000 give 5000. Without a positive scale the result is 10000.
int32_t ScaleOf(const TGisSymbols& library, const std::vector<int32_t>& indices)
{
    std::map<int32_t, int> seen;
    for (int32_t i : indices)
        if (library.Items[std::size_t(i)].ScaleTo > 0)
            ++seen[library.Items[std::size_t(i)].ScaleTo];
    int32_t best = 10000;
    int most = 0;
    for (const auto& [scale, n] : seen)
        if (n > most) {
            best = scale;
            most = n;
        }
    return best;
}

}  // namespace

// Builds the file in two passes, because the colour list stands before the symbols yet depends on
// them. The first pass writes the symbols to a scratch buffer and records the colours they ask
// for; the second writes the real file with the final indices. losses gets one entry per symbol
// written.
QByteArray MapperFileBytes(const TGisSymbols& library, const std::vector<int32_t>& given, TLossReport& losses)
{
    // Indices outside the library are dropped here, so the code below may use them unchecked.
    std::vector<int32_t> indices;
    for (int32_t i : given)
        if (i >= 0 && std::size_t(i) < library.Items.size())
            indices.push_back(i);
    // First pass: every symbol's colours in drawing order, to build the list.
    TColourList list;
    std::vector<std::vector<int>> placed;
    placed.reserve(indices.size());
    {
        QByteArray scratch;
        QXmlStreamWriter xml(&scratch);
        for (int32_t i : indices) {
            std::vector<int32_t> colours;
            TColourOf record = [&](int32_t rgb) {
                colours.push_back(rgb);
                return 0;
            };
            // Losses of the first pass are dropped, or the report would name them twice.
            TSymbolLosses entry;
            WriteSymbol(xml, library.Items[std::size_t(i)], 0, record, entry);
            placed.push_back(list.Place(colours));
            scratch.clear();
        }
    }
    list.Finish();

    QByteArray bytes;
    QXmlStreamWriter xml(&bytes);
    xml.writeNamespace(kOurNamespace, kOurPrefix);
    xml.writeDefaultNamespace(kMapperNamespace);
    xml.writeStartDocument();
    xml.writeCharacters("\n");
    xml.writeStartElement(kMapperNamespace, "map");
    xml.writeAttribute("version", QString::number(kWrittenMapperVersion));
    xml.writeCharacters("\n");
    xml.writeTextElement("notes", "");
    xml.writeCharacters("\n");
    xml.writeStartElement("georeferencing");
    xml.writeAttribute("scale", QString::number(ScaleOf(library, indices)));
    xml.writeEmptyElement("projected_crs");
    xml.writeAttribute("id", "Local");
    xml.writeEndElement();
    xml.writeCharacters("\n");
    xml.writeStartElement("colors");
    xml.writeAttribute("count", QString::number(list.Count()));
    const std::vector<int32_t> colours = list.Colours();
    const std::vector<QString> names = list.Names();
    for (std::size_t i = 0; i < colours.size(); ++i) {
        const int32_t rgb = colours[i];
        const double r = RedOf(rgb);
        const double g = GreenOf(rgb);
        const double b = BlueOf(rgb);
        // k is the share of black common to the three inks. (0.5, 0.25, 0) has k = 0.5 and then c
        // = 0, m = 0.5, y = 1; pure black would divide by zero, so its inks are set to 0.
        const double k = 1 - std::max({r, g, b});
        auto part = [k](double v) { return k >= 1 ? 0.0 : (1 - v - k) / (1 - k); };
        xml.writeCharacters("\n");
        xml.writeStartElement("color");
        xml.writeAttribute("priority", QString::number(i));
        xml.writeAttribute("name", names[i]);
        xml.writeAttribute("c", QString::number(part(r), 'f', 3));
        xml.writeAttribute("m", QString::number(part(g), 'f', 3));
        xml.writeAttribute("y", QString::number(part(b), 'f', 3));
        xml.writeAttribute("k", QString::number(k, 'f', 3));
        xml.writeAttribute("opacity", "1");
        xml.writeEmptyElement("cmyk");
        xml.writeAttribute("method", "rgb");
        xml.writeEmptyElement("rgb");
        // The method custom makes ReadColour treat the RGB as exact. Six decimals are enough for
        // 255 steps: 128 goes out as 0.501961 and comes back as 128.
        xml.writeAttribute("method", "custom");
        xml.writeAttribute("r", QString::number(r, 'f', 6));
        xml.writeAttribute("g", QString::number(g, 'f', 6));
        xml.writeAttribute("b", QString::number(b, 'f', 6));
        xml.writeEndElement();
    }
    xml.writeCharacters("\n");
    xml.writeEndElement();
    xml.writeCharacters("\n");
    xml.writeStartElement("barrier");
    xml.writeAttribute("version", "6");
    xml.writeAttribute("required", "0.6.0");
    xml.writeCharacters("\n");
    xml.writeStartElement("symbols");
    xml.writeAttribute("count", QString::number(indices.size()));
    xml.writeAttribute("id", kOurSymbolSetId);
    for (std::size_t n = 0; n < indices.size(); ++n) {
        const TGisSymbol& symbol = library.Items[std::size_t(indices[n])];
        std::size_t next = 0;
        const std::vector<int>& mine = placed[n];
        // The colour value is ignored: the n-th request gets the index of the n-th placement from
        // the first pass. If WriteSymbol asked in another order or more often, colours would be
        // swapped or mine read past its end.
        TColourOf resolve = [&](int32_t) { return list.Index(mine[next++]); };
        TSymbolLosses entry;
        entry.Code = QString::number(symbol.Code);
        entry.Name = SymbolNameText(symbol);
        entry.Type = SymbolTypeName(symbol.Kind);
        xml.writeCharacters("\n");
        WriteSymbol(xml, symbol, int(n), resolve, entry);
        losses.Symbols.push_back(std::move(entry));
    }
    xml.writeCharacters("\n");
    xml.writeEndElement();
    xml.writeCharacters("\n");
    // The map itself is empty: one part without objects, and no templates.
    xml.writeStartElement("parts");
    xml.writeAttribute("count", "1");
    xml.writeAttribute("current", "0");
    xml.writeStartElement("part");
    xml.writeAttribute("name", "default part");
    xml.writeEmptyElement("objects");
    xml.writeAttribute("count", "0");
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeCharacters("\n");
    xml.writeStartElement("templates");
    xml.writeAttribute("count", "0");
    xml.writeAttribute("first_front_template", "0");
    xml.writeEmptyElement("defaults");
    xml.writeAttribute("use_meters_per_pixel", "true");
    xml.writeAttribute("meters_per_pixel", "0");
    xml.writeAttribute("dpi", "0");
    xml.writeAttribute("scale", "0");
    xml.writeEndElement();
    xml.writeCharacters("\n");
    xml.writeEndElement();  // barrier
    xml.writeCharacters("\n");
    xml.writeEndElement();  // map
    xml.writeEndDocument();
    return bytes;
}

// The bytes are complete before the output is touched. If writing fails, the losses are cleared,
// since they would describe a file that was not written.
TExportResult WriteMapperFile(const QString& path, const TGisSymbols& library, const std::vector<int32_t>& indices)
{
    TExportResult result;
    result.Losses.Source = path;
    const QByteArray bytes = MapperFileBytes(library, indices, result.Losses);
    const TOutputResult written = WriteOutputBytes(path, bytes);
    if (!written.Ok) {
        result.Error = OutputFailureText(path, written);
        result.Losses = {};
        return result;
    }
    result.Ok = true;
    return result;
}
