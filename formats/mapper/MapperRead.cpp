// The file: version, colours, symbols; each symbol through the reader of its
// type, then our own element (when the symbol carries one) gives back what
// Mapper has no field for.
#include "formats/mapper/MapperRead.h"

#include "formats/mapper/MapperNames.h"
#include "formats/mapper/MapperReadContext.h"
#include "formats/mapper/MapperUnits.h"
#include "formats/mapper/MapperXmlTree.h"

#include "library/Cp1251.h"

#include <QFile>
#include <QFileInfo>
#include <QList>

#include <cstring>
#include <map>

namespace {

// RGB is preferred over CMYK when the node has an rgb child with an r value. A missing method
// counts as custom; with another method the RGB is still used, but the colour is marked as not
// exact.
TMapperColour ReadColour(const TXmlNode& node)
{
    TMapperColour colour;
    colour.Name = node.Attr("name");
    colour.Priority = IntAttr(node, "priority");
    const TXmlNode* rgb = node.Child("rgb");
    if (rgb && rgb->Has("r")) {
        colour.Rgb = ColourFromRgb(RealAttr(*rgb, "r"), RealAttr(*rgb, "g"), RealAttr(*rgb, "b"));
        colour.Exact = rgb->Attr("method", "custom") == QLatin1String("custom");
    } else {
        // CMYK alone: its plain conversion.
        const double k = RealAttr(node, "k");
        // Each channel is (1 - ink) * (1 - k). With c = 0, m = 1, y = 1 and k = 0 this gives (1,
        // 0, 0), which ColourFromRgb packs as 0x0000FF.
        colour.Rgb = ColourFromRgb((1 - RealAttr(node, "c")) * (1 - k), (1 - RealAttr(node, "m")) * (1 - k),
                                   (1 - RealAttr(node, "y")) * (1 - k));
        colour.Exact = false;
    }
    if (node.Has("opacity") && RealAttr(node, "opacity") < 1)
        colour.Exact = false;
    return colour;
}

// Takes the color elements in file order. A count attribute that disagrees with their number
// throws, which ends the whole read; without the attribute the list is taken as it is. A negative
// count turns into a huge size_t and so fails as well.
std::vector<TMapperColour> ReadColours(const TXmlNode& colors)
{
    std::vector<TMapperColour> colours;
    for (const TXmlNode& c : colors.Children)
        if (!c.Ours && c.Name == QLatin1String("color"))
            colours.push_back(ReadColour(c));
    if (colors.Has("count") && std::size_t(IntAttr(colors, "count")) != colours.size())
        throw TMapperError(QString("line %1: %2 colours counted, %3 given")
                               .arg(colors.Line)
                               .arg(IntAttr(colors, "count"))
                               .arg(colours.size()));
    return colours;
}

// The elements that hold a symbol's drawing where our element is
// concerned: a point symbol's own, a line's mid symbol's, an area's first
// point pattern's.
const TXmlNode* DrawingOf(const TXmlNode& symbol)
{
    if (const TXmlNode* p = symbol.Child("point_symbol"))
        return p;
    if (const TXmlNode* l = symbol.Child("line_symbol"))
        if (const TXmlNode* mid = l->Child("mid_symbol"))
            if (const TXmlNode* s = mid->Child("symbol"))
                return s->Child("point_symbol");
    if (const TXmlNode* a = symbol.Child("area_symbol"))
        for (const TXmlNode& p : a->Children)
            if (!p.Ours && p.Name == QLatin1String("pattern"))
                if (const TXmlNode* s = p.Child("symbol"))
                    return s->Child("point_symbol");
    return nullptr;
}

// Appends space-separated integers to out as 64-bit values checked to fit 32 bits, so the caller's
// narrowing casts lose nothing. Empty text succeeds and adds nothing. On false, out already holds
// the numbers up to and including the bad one.
bool ParseInts(const QString& text, std::vector<int64_t>& out)
{
    for (QStringView item : QStringView(text).split(u' ', Qt::SkipEmptyParts)) {
        bool ok = false;
        out.push_back(item.toLongLong(&ok));
        if (!ok || out.back() < INT32_MIN || out.back() > INT32_MAX)
            return false;
    }
    return true;
}

// ok is cleared on failure and otherwise left alone, so RestoreOurs can pass one flag through a
// whole run of fields and test it once at the end.
int32_t Int32Of(const TXmlNode& n, const char* name, bool& ok)
{
    bool good = false;
    const qlonglong v = n.Attr(name).toLongLong(&good);
    if (!good || v < INT32_MIN || v > INT32_MAX)
        ok = false;
    return int32_t(v);
}

// Our element: everything of the symbol exactly. False when it does not
// fit the symbol's Mapper elements (the file was changed elsewhere).
bool RestoreOurs(const TXmlNode& symbolNode, const TXmlNode& ours, TGisSymbol& symbol)
{
    bool ok = true;
    // Built aside and moved into symbol at the very end, so a return of false leaves the caller's
    // symbol as derived from the drawing.
    TGisSymbol s;
    s.Kind = uint8_t(Int32Of(ours, "kind", ok));
    s.Length = Int32Of(ours, "length", ok);
    s.Height = Int32Of(ours, "height", ok);
    s.Code = Int32Of(ours, "code", ok);
    s.Number = Int32Of(ours, "number", ok);
    s.Group = Int32Of(ours, "group", ok);
    s.ScaleFrom = Int32Of(ours, "from", ok);
    s.ScaleTo = Int32Of(ours, "to", ok);
    if (ours.Has("name")) {
        // The writer adds the hex name just when the Mapper name would not give the bytes back;
        // 100 bytes make 200 hex digits, and another length is refused.
        const QByteArray raw = QByteArray::fromHex(ours.Attr("name").toLatin1());
        if (raw.size() != int(sizeof s.Name))
            return false;
        std::memcpy(s.Name, raw.constData(), sizeof s.Name);
    } else {
        std::memcpy(s.Name, symbol.Name, sizeof s.Name);
    }
    // The Mapper elements in file order: the paths of polylines and polygons
    // are read from them.
    std::vector<const TXmlNode*> elements;
    if (const TXmlNode* drawing = DrawingOf(symbolNode))
        for (const TXmlNode& e : drawing->Children)
            if (!e.Ours && e.Name == QLatin1String("element"))
                elements.push_back(&e);
    // Index of the first element that no stroke has claimed yet; strokes and elements are in the
    // same order.
    std::size_t next = 0;
    for (const TXmlNode& st : ours.Children) {
        if (!st.Ours || st.Name != QLatin1String("stroke"))
            continue;
        TGisStroke stroke;
        stroke.Kind = uint8_t(Int32Of(st, "kind", ok));
        stroke.Reserved1 = uint8_t(Int32Of(st, "r1", ok));
        stroke.Reserved2 = uint8_t(Int32Of(st, "r2", ok));
        stroke.BrushStyle = uint8_t(Int32Of(st, "bs", ok));
        stroke.BrushColor = Int32Of(st, "bc", ok);
        stroke.PenColor = Int32Of(st, "pc", ok);
        stroke.PenWidth = Int32Of(st, "pw", ok);
        const int32_t count = Int32Of(st, "e", ok);
        std::vector<int64_t> box;
        // Checking next + count here is what keeps elements[next] below within the vector.
        if (!ParseInts(st.Attr("box"), box) || box.size() != 4 || count < 0 ||
            next + std::size_t(count) > elements.size())
            return false;
        // Explicit points, in our units, are present where the path cannot return them: a
        // rectangle, for example, is stored as two corners but drawn with four.
        if (st.Has("p")) {
            std::vector<int64_t> p;
            if (!ParseInts(st.Attr("p"), p) || p.size() % 2 != 0)
                return false;
            for (std::size_t i = 0; i < p.size(); i += 2)
                stroke.Points.push_back({int32_t(p[i]), int32_t(p[i + 1])});
        } else {
            // The path of the stroke's first element, in our units.
            const TXmlNode* object = count > 0 ? elements[next]->Child("object") : nullptr;
            if (!object)
                return false;
            std::vector<TMapperCoord> coords = ReadCoords(*object);
            // Outline in the writer repeats the first point to close the path, so a triangle comes
            // in with four points and leaves with three.
            if (stroke.Kind == skPolygon && !coords.empty())
                coords.pop_back();  // the outline's closing point
            for (const TMapperCoord& c : coords) {
                // The writer's paths are multiples of ten, so a coordinate off that grid shows
                // that the path was changed. On the grid, (1230, -450) becomes (123, 45).
                if (c.X % 10 != 0 || c.Y % 10 != 0)
                    return false;
                stroke.Points.push_back({int32_t(c.X / 10), int32_t(-c.Y / 10)});
            }
        }
        next += std::size_t(count);
        stroke.PointCount = int32_t(stroke.Points.size());
        stroke.MinX = int32_t(box[0]);
        stroke.MinY = int32_t(box[1]);
        stroke.MaxX = int32_t(box[2]);
        stroke.MaxY = int32_t(box[3]);
        s.Strokes.push_back(std::move(stroke));
    }
    // Elements left over mean that the drawing holds more than the strokes account for, for
    // example one added in Mapper.
    if (!ok || next != elements.size())
        return false;
    s.StrokeCount = int32_t(s.Strokes.size());
    symbol = std::move(s);
    return true;
}

// The outcome of converting one symbol. Done marks a slot of Converted as filled, whatever the
// outcome; Imported says whether Symbol may go into the library; Entry goes into the report in
// both cases.
struct TConverted {
    bool Done = false;
    bool Imported = false;
    TGisSymbol Symbol;
    TSymbolLosses Entry;
};

// Works in two stages: Collect walks the tree and gathers colours, scale and symbol nodes, then
// Run converts the nodes. Colours and scale may therefore stand after the symbols in the file. The
// reader keeps a reference to the root and pointers to nodes inside it, so the tree must outlive
// it and stay unchanged.
class TFileReader {
public:
    TFileReader(const TXmlNode& root, const QString& source) : Root(root) { Report.Source = source; }

    void Run(TImportResult& result);

private:
    const TXmlNode& Root;
    TLossReport Report;
    std::vector<TMapperColour> Colours;
    std::vector<const TXmlNode*> Symbols;
    std::map<QString, std::size_t> ById;
    // Parallel to Symbols. It is sized once before the first conversion, because ById_ hands out
    // references into it.
    std::vector<TConverted> Converted;
    int32_t Scale = 0;
    // True when the symbol set carries the id our writer gives it; Convert then knows that a
    // missing element of ours was lost.
    bool OurSet = false;

    void Collect(const TXmlNode& parent);
    void ReadSymbols(const TXmlNode& symbols);
    TConverted Convert(const TXmlNode& node, int depth);
    const TConverted& ById_(const QString& id, int depth);
    void Combine(const TXmlNode& combined, TConverted& out, const TReadContext& context, int depth);
};

// A barrier is a wrapper whose children belong to the same map, so it is walked like the root; our
// writer puts the symbols inside one. Elements of other names are passed over.
void TFileReader::Collect(const TXmlNode& parent)
{
    for (const TXmlNode& child : parent.Children) {
        if (child.Ours)
            continue;
        if (child.Name == QLatin1String("barrier"))
            Collect(child);
        else if (child.Name == QLatin1String("colors"))
            Colours = ReadColours(child);
        else if (child.Name == QLatin1String("georeferencing"))
            Scale = IntAttr(child, "scale");
        else if (child.Name == QLatin1String("symbols"))
            ReadSymbols(child);
    }
}

void TFileReader::ReadSymbols(const TXmlNode& symbols)
{
    OurSet = symbols.Attr("id") == QLatin1String(kOurSymbolSetId);
    for (const TXmlNode& s : symbols.Children)
        if (!s.Ours && s.Name == QLatin1String("symbol")) {
            // A repeated id overwrites the earlier entry, so references go to the last symbol with
            // that id. A symbol without an id is still converted but cannot be referenced.
            if (s.Has("id"))
                ById[s.Attr("id")] = Symbols.size();
            Symbols.push_back(&s);
        }
    if (symbols.Has("count") && std::size_t(IntAttr(symbols, "count")) != Symbols.size())
        throw TMapperError(QString("line %1: %2 symbols counted, %3 given")
                               .arg(symbols.Line)
                               .arg(IntAttr(symbols, "count"))
                               .arg(Symbols.size()));
}

// Gives the converted symbol, converting it on first use, so a combined symbol may refer to one
// further down the file. An unknown id gives an empty result with Imported false, which Combine
// reports as a part left out.
const TConverted& TFileReader::ById_(const QString& id, int depth)
{
    static const TConverted none;
    const auto at = ById.find(id);
    if (at == ById.end())
        return none;
    TConverted& c = Converted[at->second];
    // The slot is marked done when Convert returns, not before. Symbols that refer to each other
    // in a ring therefore keep descending until the depth check in Combine throws.
    if (!c.Done)
        c = Convert(*Symbols[at->second], depth + 1);
    return c;
}

void TFileReader::Combine(const TXmlNode& combined, TConverted& out, const TReadContext& context, int depth)
{
    // This is also what ends a ring of references: a symbol that is its own part enters here at
    // depths 0 to 4 and is refused at 5.
    if (depth > 4)
        throw TMapperError(QString("line %1: combined symbols nested deeper than 4").arg(combined.Line));
    std::vector<TConverted> parts;
    int count = 0;
    for (const TXmlNode& part : combined.Children) {
        if (part.Ours || part.Name != QLatin1String("part"))
            continue;
        ++count;
        if (const TXmlNode* inner = part.Child("symbol"))
            parts.push_back(Convert(*inner, depth + 1));
        else
            parts.push_back(ById_(part.Attr("symbol"), depth));
    }
    if (combined.Has("parts") && IntAttr(combined, "parts") != count)
        throw TMapperError(QString("line %1: %2 parts counted, %3 given")
                               .arg(combined.Line)
                               .arg(IntAttr(combined, "parts"))
                               .arg(count));
    // An area part makes the whole an area; otherwise the lines make a line.
    int kind = -1;
    // Kinds 2, 1, 0 give 0, since an area overrides what came before; kinds 1, 2 give 1, the first
    // imported part. With no imported part kind stays -1 and the loop below takes nothing.
    for (const TConverted& p : parts)
        if (p.Imported && (kind < 0 || p.Symbol.Kind == 0))
            kind = p.Symbol.Kind;
    bool first = true;
    for (const TConverted& p : parts) {
        if (!p.Imported || p.Symbol.Kind != kind) {
            context.Note("combined", kind == 0 ? "parts that are not areas (a border line) are left out"
                                               : "parts of another kind than the first are left out");
            continue;
        }
        // The first part taken sets the repeat length, and for an area the tile height too. The
        // strokes of one symbol share a single repeat, so a part at length 400 cannot join one at
        // 300.
        if (first) {
            out.Symbol.Kind = p.Symbol.Kind;
            out.Symbol.Length = p.Symbol.Length;
            out.Symbol.Height = p.Symbol.Height;
            first = false;
        } else if (p.Symbol.Length != out.Symbol.Length || (kind == 0 && p.Symbol.Height != out.Symbol.Height)) {
            context.Note("combined", "a part that repeats at another length is left out");
            continue;
        }
        // For lines and points the heights may differ and the largest is kept; for areas they are
        // equal by now.
        out.Symbol.Height = std::max(out.Symbol.Height, p.Symbol.Height);
        out.Symbol.Strokes.insert(out.Symbol.Strokes.end(), p.Symbol.Strokes.begin(), p.Symbol.Strokes.end());
        for (const TLoss& loss : p.Entry.Losses)
            context.Note(loss.Tag.toLatin1().constData(), loss.Detail);
    }
    out.Imported = !first;
    if (first)
        context.Note("not-imported", "no part could be carried");
}

// Sets name, code and scale first, then the drawing by type, then lays our own element over the
// result if it fits. A symbol nested inside a combined one comes through here too, but gets no
// slot in Converted.
TConverted TFileReader::Convert(const TXmlNode& node, int depth)
{
    TConverted out;
    out.Done = true;
    TSymbolLosses& entry = out.Entry;
    const TReadContext context{Colours, &entry};
    const int type = IntAttr(node, "type");
    QString code = node.Attr("code");
    if (code.isEmpty())
        code = node.Attr("id");
    entry.Code = code;
    entry.Name = node.Attr("name");
    TGisSymbol& symbol = out.Symbol;
    // The name: Windows-1251 in 100 bytes.
    std::size_t unmappable = 0;
    const std::string bytes = Utf8ToCp1251(entry.Name.toStdString(), &unmappable);
    // At most 100 bytes are copied and no terminator is added, so a name of 100 bytes fills the
    // field entirely.
    std::memcpy(symbol.Name, bytes.data(), std::min(bytes.size(), sizeof symbol.Name));
    if (unmappable > 0)
        context.Note("name", "characters outside Windows-1251 written as '?'");
    if (bytes.size() > sizeof symbol.Name)
        context.Note("name", "the name cut to 100 bytes");
    if (!CodeFromMapper(code, symbol.Code, symbol.Number))
        context.Note("attributes", QString("the code \"%1\" is not of the form A.B.C with B and C 0..999").arg(code));
    symbol.ScaleFrom = Scale;
    symbol.ScaleTo = Scale;
    out.Imported = true;
    switch (type) {
    case mtPoint: {
        entry.Type = "point";
        symbol.Kind = 1;
        const TXmlNode* point = node.Child("point_symbol");
        std::vector<TPiece> pieces;
        if (point)
            ReadPointSymbol(*point, context, 0, 0, 0, pieces);
        symbol.Strokes = PiecesToStrokes(std::move(pieces), context);
        FrameOfStrokes(symbol.Strokes, symbol.Length, symbol.Height);
        break;
    }
    case mtLine:
        entry.Type = "line";
        symbol.Kind = 2;
        if (const TXmlNode* line = node.Child("line_symbol"))
            ReadLineSymbol(*line, context, symbol);
        break;
    case mtArea:
        entry.Type = "area";
        symbol.Kind = 0;
        if (const TXmlNode* area = node.Child("area_symbol"))
            ReadAreaSymbol(*area, context, symbol);
        break;
    case mtCombined:
        entry.Type = "combined";
        if (const TXmlNode* combined = node.Child("combined_symbol"))
            Combine(*combined, out, context, depth);
        else
            out.Imported = false;
        break;
    case mtText:
        entry.Type = "text";
        out.Imported = false;
        entry.Imported = false;
        entry.Add("not-imported", "a text symbol: a sign here holds no text");
        entry.Add("text", "the font, size and colour of the text are not carried");
        return out;
    // One symbol of unknown type refuses the whole file: the exception leaves Run, and
    // ReadMapperBytes discards the result.
    default: throw TMapperError(QString("line %1: a symbol of unknown type %2").arg(node.Line).arg(type));
    }
    if (!out.Imported) {
        entry.Imported = false;
        return out;
    }
    if (node.Child("description"))
        context.Note("attributes", "the description is not carried");
    if (node.Child("icon"))
        context.Note("effect", "the symbol's own icon picture is left out");
    if (const TXmlNode* ours = node.OurChild("glyph")) {
        // This must come after the steps above: it needs the name they set, and on success it
        // replaces the symbol they derived. The losses noted so far then no longer apply and are
        // cleared.
        if (RestoreOurs(node, *ours, symbol)) {
            entry.Losses.clear();
        } else {
            context.Note("attributes", "our own data in the symbol does not fit its drawing (changed elsewhere); "
                                       "derived from the drawing");
        }
    } else if (OurSet) {
        context.Note("attributes", "saved again by Mapper: the group, scale range, size, reserved bytes and fill "
                                   "codes were lost and are derived from the drawing");
    }
    symbol.StrokeCount = int32_t(symbol.Strokes.size());
    for (TGisStroke& s : symbol.Strokes)
        s.PointCount = int32_t(s.Points.size());
    entry.Imported = true;
    return out;
}

void TFileReader::Run(TImportResult& result)
{
    if (Root.Name != QLatin1String("map") || (!Root.Attributes.empty() && false))
        throw TMapperError("not a Mapper file: the root element is <" + Root.Name + ">, not <map>");
    bool ok = false;
    const int version = Root.Attr("version").toInt(&ok);
    if (!ok)
        throw TMapperError("not a Mapper file: <map> has no version");
    if (version < kMinMapperVersion || version > kMaxMapperVersion)
        throw TMapperError(QString("Mapper file version %1, which this program does not know (it reads %2 to %3)")
                               .arg(version)
                               .arg(kMinMapperVersion)
                               .arg(kMaxMapperVersion));
    Collect(Root);
    Converted.resize(Symbols.size());
    // A symbol may already be done because an earlier combined symbol referred to it.
    for (std::size_t i = 0; i < Symbols.size(); ++i)
        if (!Converted[i].Done)
            Converted[i] = Convert(*Symbols[i], 0);
    std::memcpy(result.Library.Signature, "GISSYMBOL6", 10);
    // Each symbol is reported, but only imported ones enter the library, so positions in the two
    // lists can differ.
    for (TConverted& c : Converted) {
        if (c.Imported)
            result.Library.Items.push_back(std::move(c.Symbol));
        Report.Symbols.push_back(std::move(c.Entry));
    }
    result.Library.Count = int32_t(result.Library.Items.size());
    result.Losses = std::move(Report);
    result.Ok = true;
}

}  // namespace

// Broken XML and a refused file both come back as a result with Error set; a TMapperError does not
// leave this function.
TImportResult ReadMapperBytes(const QByteArray& bytes, const QString& source)
{
    TImportResult result;
    TXmlNode root;
    QString why;
    if (!ReadXmlTree(bytes, root, &why)) {
        result.Error = QString("%1 is not a Mapper file: %2").arg(source, why);
        return result;
    }
    try {
        TFileReader(root, source).Run(result);
    } catch (const TMapperError& e) {
        result = {};
        result.Error = QString("%1: %2").arg(source, QString::fromStdString(e.what()));
    }
    return result;
}

TImportResult ReadMapperFile(const QString& path, const TImportOptions&)
{
    TImportResult result;
    QFile file(path);
    const TXmlLimits limits;
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly)) {
        result.Error =
            QString("cannot open %1: %2").arg(path, QFileInfo(path).isFile() ? file.errorString() : "not a file");
        return result;
    }
    // Checked before readAll, so an oversized file is not loaded into memory.
    if (file.size() > limits.MaxBytes) {
        result.Error = QString("%1 is not a Mapper file: larger than %2 MiB, more than any symbol set")
                           .arg(path)
                           .arg(limits.MaxBytes >> 20);
        return result;
    }
    return ReadMapperBytes(file.readAll(), path);
}
