// Mapper's symbol sets both ways: the sets Debian installs, our example
// library, one small file for each mapping rule and for each refusal.
#include "formats/mapper/MapperRead.h"
#include "formats/mapper/MapperUnits.h"
#include "formats/mapper/MapperWrite.h"
#include "formats/mapper/MapperXmlTree.h"

#include "library/LibraryFile.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <set>

namespace {

// The path holds a space; QDir takes it as it is, without quoting. The tests that need it skip
// when no set is found below it.
const char kSetsDir[] = "/usr/share/openorienteering-mapper/symbol sets";

QStringList InstalledSets()
{
    QStringList sets;
    QDir root(kSetsDir);
    // Without NoDotAndDotDot the entries "." and ".." would be searched as scales too.
    for (const QString& scale : root.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        for (const QString& file : QDir(root.filePath(scale)).entryList({"*.omap", "*.xmap"}))
            sets << root.filePath(scale + "/" + file);
    return sets;
}

// A library as the bytes of its .glb file.
QByteArray GlbBytes(const TGisSymbols& library)
{
    // The folder goes away when the function returns, so the bytes must be read into memory before
    // that.
    QTemporaryDir dir;
    const QString path = dir.filePath("l.glb");
    // An ASSERT needs a function that returns void, so a failed write is only recorded here and
    // the function goes on to return whatever it can read.
    EXPECT_TRUE(WriteLibrary(QFile::encodeName(path).toStdString(), library).Ok);
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

// A file that cannot be opened gives the same empty array as an empty file. The comparisons made
// with this result then fail by content, not with a message about the file.
QByteArray FileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Writes the whole library as a Mapper file in memory and reads that back. The result carries the
// reader's losses; the writer's are separate and handed out only when a caller passes writeLosses.
TImportResult RoundTrip(const TGisSymbols& library, TLossReport* writeLosses = nullptr)
{
    // The writer takes the indices of the symbols to export, so the full list 0 to n-1 keeps the
    // library's order. That order is what lets the callers compare the two libraries position by
    // position or as whole files.
    std::vector<int32_t> all(library.Items.size());
    for (std::size_t i = 0; i < all.size(); ++i)
        all[i] = int32_t(i);
    TLossReport losses;
    const QByteArray bytes = MapperFileBytes(library, all, losses);
    if (writeLosses)
        *writeLosses = losses;
    return ReadMapperBytes(bytes, "export");
}

// The first import may lose things, as a set can hold more than a library can. After it nothing
// more may change: exporting that library and importing it again has to give the same .glb bytes
// and only exact entries.
TEST(MapperSets, EverySetImportsAndExportImportIsAFixedPoint)
{
    const QStringList sets = InstalledSets();
    if (sets.isEmpty())
        GTEST_SKIP() << "openorienteering-mapper is not installed";
    // The number belongs to the installed package. Being an EXPECT, a different number is reported
    // while the sets that are there still get tested.
    EXPECT_EQ(sets.size(), 17);
    for (const QString& path : sets) {
        // Adds the set's path to each failure message of this round, as the checks below do not
        // name the file themselves.
        SCOPED_TRACE(path.toStdString());
        const QByteArray source = FileBytes(path);
        const TImportResult first = ReadMapperFile(path, {});
        ASSERT_TRUE(first.Ok) << first.Error.toStdString();
        // One report entry per symbol of the file, in its order.
        const QRegularExpression count("<symbols count=\"(\\d+)\"");
        // The count is taken from the raw text and not from the reader under test. If the pattern
        // is not found, captured(1) is empty and toInt gives 0, so the comparison fails for a set
        // that has symbols.
        const int declared = count.match(QString::fromUtf8(source)).captured(1).toInt();
        EXPECT_EQ(int(first.Losses.Symbols.size()), declared);
        int imported = 0;
        for (const TSymbolLosses& s : first.Losses.Symbols) {
            imported += s.Imported ? 1 : 0;
            for (const TLoss& l : s.Losses)
                EXPECT_TRUE(IsLossTag(l.Tag)) << l.Tag.toStdString();
        }
        // The report covers left-out symbols as well, the library only the imported ones. The two
        // sizes may differ, but the flags must account for the difference.
        EXPECT_EQ(int(first.Library.Items.size()), imported);

        // The input here is already limited to what a library holds, so unlike the first pass this
        // one has no excuse for a loss.
        const TImportResult second = RoundTrip(first.Library);
        ASSERT_TRUE(second.Ok) << second.Error.toStdString();
        EXPECT_EQ(GlbBytes(second.Library), GlbBytes(first.Library));
        for (const TSymbolLosses& s : second.Losses.Symbols)
            EXPECT_TRUE(s.Exact()) << s.Name.toStdString();
    }
}

// The numbers a symbol's source holds: its coordinates ("x y") and its
// colour indices and widths.
void SourceValues(const TXmlNode& node, std::set<QString>& coords, std::set<int>& colours, std::set<int>& widths)
{
    // An item is "x y" or "x y flags", and only the first two fields are kept: "0 0 18" is stored
    // as "0 0". The numbers stay text in Mapper's units, so the caller must build its lookup
    // string in the same form.
    if (node.Name == QLatin1String("coords"))
        for (const QString& item : node.Text.split(';', Qt::SkipEmptyParts)) {
            const QStringList f = item.trimmed().split(' ', Qt::SkipEmptyParts);
            if (f.size() >= 2)
                coords.insert(f[0] + " " + f[1]);
        }
    // An index of -1, which stands for no colour, gets into the set too; the caller drops it when
    // it turns indices into colours.
    for (const char* name : {"color", "inner_color", "outer_color"})
        if (node.Has(name))
            colours.insert(node.Attr(name).toInt());
    for (const char* name : {"line_width", "outer_width"})
        if (node.Has(name))
            widths.insert(node.Attr(name).toInt());
    // Elements nest whole symbols and objects, so the walk goes down to any depth and puts
    // everything into the same three sets. A later lookup shows that a number occurs somewhere in
    // the symbol, not in which element.
    for (const TXmlNode& c : node.Children)
        SourceValues(c, coords, colours, widths);
}

// Signs that lose nothing of their drawing (only the description and the
// print definition of their colours) keep the source's coordinates, colours
// and widths.
TEST(MapperSets, SignsWithoutDrawingLossesKeepTheSourceNumbers)
{
    const QStringList sets = InstalledSets();
    if (sets.isEmpty())
        GTEST_SKIP() << "openorienteering-mapper is not installed";
    // Counts the signs really compared. Without it the test would pass if the filters below let
    // nothing through.
    int checked = 0;
    for (const QString& path : sets) {
        SCOPED_TRACE(path.toStdString());
        TXmlNode root;
        QString error;
        ASSERT_TRUE(ReadXmlTree(FileBytes(path), root, &error));
        // These point into root's children, so root must stay alive and unchanged for as long as
        // they are used.
        std::vector<const TXmlNode*> symbols;
        std::vector<int32_t> rgb;  // by colour index
        // A std::function, because the lambda calls itself by name, which a plain auto lambda
        // cannot do. Symbols and colours may sit directly under the map or inside a barrier
        // element, so barriers are entered and other elements passed over.
        std::function<void(const TXmlNode&)> collect = [&](const TXmlNode& n) {
            for (const TXmlNode& c : n.Children) {
                if (c.Name == QLatin1String("symbols"))
                    for (const TXmlNode& s : c.Children)
                        symbols.push_back(&s);
                else if (c.Name == QLatin1String("colors"))
                    for (const TXmlNode& colour : c.Children) {
                        const TXmlNode* v = colour.Child("rgb");
                        rgb.push_back(
                            ColourFromRgb(v->Attr("r").toDouble(), v->Attr("g").toDouble(), v->Attr("b").toDouble()));
                    }
                else if (c.Name == QLatin1String("barrier"))
                    collect(c);
            }
        };
        collect(root);
        const TImportResult read = ReadMapperFile(path, {});
        ASSERT_TRUE(read.Ok);
        // Two counters run side by side: i over all symbols of the file, item over the library,
        // which has no place for a symbol that was left out.
        std::size_t item = 0;
        for (std::size_t i = 0; i < read.Losses.Symbols.size(); ++i) {
            const TSymbolLosses& entry = read.Losses.Symbols[i];
            if (!entry.Imported)
                continue;
            // The step of item must come after the check for Imported and before the filter on
            // losses and type. Moved to either side, it would pair later entries with the wrong
            // library symbol.
            const TGisSymbol& symbol = read.Library.Items[item++];
            bool drawingExact = true;
            // The tags "attributes" and "colour" leave the geometry alone; any other tag means
            // that the strokes may differ from the source, so the sign is not compared.
            for (const TLoss& l : entry.Losses)
                if (l.Tag != "attributes" && l.Tag != "colour")
                    drawingExact = false;
            if (!drawingExact || entry.Type != "point")
                continue;
            std::set<QString> coords;
            std::set<int> colourIndices;
            std::set<int> widths;
            // Relies on the report having one entry per symbol in file order, as the import test
            // above checks; only then is symbols[i] the source of entry i.
            SourceValues(*symbols[i], coords, colourIndices, widths);
            std::set<int32_t> colours;
            // Turns the indices into colour values and drops those outside the list, -1 among
            // them, before rgb is indexed.
            for (int c : colourIndices)
                if (c >= 0 && std::size_t(c) < rgb.size())
                    colours.insert(rgb[std::size_t(c)]);
            widths.insert(100);  // the pen of a dot without a ring
            for (const TGisStroke& s : symbol.Strokes) {
                EXPECT_TRUE(colours.count(s.PenColor)) << entry.Name.toStdString();
                // Mapper's unit is a tenth of the library's, so a pen of 20 is looked up as a
                // width of 200.
                EXPECT_TRUE(widths.count(s.PenWidth * 10)) << entry.Name.toStdString();
                // Only these two kinds take their points straight from the source. An oval's
                // corners are worked out from a centre and a radius and would not be found there.
                // Mapper's y axis also points the other way: the library point (50, 100) is looked
                // up as "500 -1000".
                if (s.Kind == skPolyline || s.Kind == skPolygon)
                    for (TPoint p : s.Points)
                        EXPECT_TRUE(coords.count(QString("%1 %2").arg(p.X * 10).arg(-p.Y * 10)))
                            << entry.Name.toStdString();
            }
            ++checked;
        }
    }
    // Guards against a change in the filters or in the reader's tags that would quietly leave
    // nothing to compare.
    EXPECT_GT(checked, 50);
}

// Compares with the bytes of the file itself, not with a rewritten copy of the library. So reading
// and writing .glb must keep each byte as well, besides the way through Mapper's format.
TEST(MapperLibrary, TheExampleLibraryComesBackByteForByte)
{
    TGisSymbols library;
    ASSERT_TRUE(ReadLibrary(GLYPHSMITH_SOURCE_DIR "/resources/examples/Symbols.glb", library, false).Ok);
    TLossReport written;
    const TImportResult back = RoundTrip(library, &written);
    ASSERT_TRUE(back.Ok) << back.Error.toStdString();
    EXPECT_EQ(GlbBytes(back.Library), FileBytes(GLYPHSMITH_SOURCE_DIR "/resources/examples/Symbols.glb"));
    EXPECT_EQ(written.Symbols.size(), library.Items.size());
}

// Everything a library may hold, the odd values too, comes back exactly.
TEST(MapperLibrary, OddValuesComeBackExactly)
{
    TGisSymbols library;
    // Copies exactly the ten characters; the literal's closing zero is not part of the signature.
    std::memcpy(library.Signature, "GISSYMBOL6", 10);
    // Gives each symbol the same header, with a negative length, both ends of the 32-bit range and
    // a negative number, so that only kind and strokes vary between the calls.
    auto add = [&](uint8_t kind, std::vector<TGisStroke> strokes) {
        TGisSymbol s;
        s.Kind = kind;
        s.Length = -5;
        s.Height = INT32_MAX;
        s.Code = INT32_MIN;
        s.Number = -1;
        s.Group = 99;
        s.ScaleFrom = 1;
        s.ScaleTo = 2;
        s.Strokes = std::move(strokes);
        // Counted from s.Strokes, because the parameter has just been moved from and its size can
        // no longer be relied on.
        s.StrokeCount = int32_t(s.Strokes.size());
        library.Items.push_back(s);
    };
    // Mapper's units are ten times finer, and 2147483647 x 10 does not fit into 32 bits. Plain
    // Mapper coordinates therefore cannot carry these points, yet they must come back unchanged.
    TGisStroke far = MakeStroke(skPolygon, {{INT32_MAX, INT32_MIN}, {0, 0}, {-INT32_MAX, 7}});
    far.Reserved1 = 200;
    far.Reserved2 = 1;
    far.BrushStyle = 9;
    far.PenWidth = -3;
    TGisStroke empty = MakeStroke(skPolyline, {});
    empty.MinX = 5;  // a stored box that the points do not give
    // An oval is normally given by two corners of its box; the third point has to survive although
    // the shape has no use for it.
    TGisStroke threeOval = MakeStroke(skOval, {{0, 0}, {10, 10}, {20, 0}});
    // The box is 40 wide and 10 high. A Mapper dot has a single radius and cannot express that.
    TGisStroke ellipse = MakeStroke(skOval, {{10, 10}, {-30, 0}});
    ellipse.BrushStyle = 1;
    // This one does fit a dot with a ring. The ring's middle is the oval's edge, so radius 7 and
    // pen 3 mean an inner radius of 7 - 1.5 = 5.5, or 55 in Mapper's units.
    TGisStroke circle = MakeStroke(skOval, {{-7, -7}, {7, 7}});
    circle.PenWidth = 3;
    // Also a true circle, but 300000000 x 10 is beyond 2147483647, so its size cannot be written
    // in Mapper's units.
    TGisStroke huge = MakeStroke(skOval, {{-300000000, -300000000}, {300000000, 300000000}});
    huge.PenWidth = 300000000;
    TGisStroke hatch = MakeStroke(skRectangle, {{5, 5}, {-5, -5}});
    hatch.BrushStyle = 7;
    TGisStroke oneRect = MakeStroke(skRectangle, {{1, 1}});
    TGisStroke strange = MakeStroke(9, {{1, 2}, {3, 4}});
    add(1, {far, empty, threeOval, ellipse, circle, huge, hatch, oneRect, strange});
    add(0, {circle, hatch});
    // A symbol without strokes must come back as an item of its own and not be dropped. The kind 7
    // on the next line is none of the three that the mapping tests produce: 0 for areas, 1 for
    // signs, 2 for lines.
    add(2, {});
    add(7, {ellipse});
    // A name of 100 bytes without an end, one with a control character and
    // bytes after its end.
    std::memset(library.Items[0].Name, 0xE0, sizeof library.Items[0].Name);
    // The hex escape takes the letter b as a digit, so the six bytes are a, 0x1B, 0, z, z and the
    // literal's closing zero. The name ends at the third byte, and the z's after it must still
    // come back.
    std::memcpy(library.Items[1].Name, "a\x01b\0zz", 6);
    // XML turns a raw CR LF into a single LF, and within an attribute into a space, so this name
    // survives only if the writer does not put the line break into the file as it is.
    std::memcpy(library.Items[2].Name, "line\r\nstyle", 11);
    library.Count = int32_t(library.Items.size());
    const TImportResult back = RoundTrip(library);
    ASSERT_TRUE(back.Ok) << back.Error.toStdString();
    EXPECT_EQ(GlbBytes(back.Library), GlbBytes(library));
}

// A Mapper file around the given colours and symbols.
QByteArray MapperFile(const QString& colours, const QString& symbols, int symbolCount, int version = 9)
{
    // The space in the pattern keeps "<colors" out of the count. The colour count is therefore
    // right for whatever is passed in, while the symbol count is the caller's and can be made
    // wrong on purpose.
    const int colourCount = int(colours.count("<color "));
    // The last arg call takes three strings at once and fills %3 to %5 in a single pass, so a
    // percent sign inside the given XML is not taken for a place marker. The colours stand outside
    // the barrier and the symbols inside it, which makes the reader look in both places.
    return QString("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                   "<map xmlns=\"http://openorienteering.org/apps/mapper/xml/v2\" version=\"%1\">"
                   "<georeferencing scale=\"15000\"/><colors count=\"%2\">%3</colors>"
                   "<barrier version=\"6\"><symbols count=\"%4\">%5</symbols></barrier></map>")
        .arg(version)
        .arg(colourCount)
        .arg(colours, QString::number(symbolCount), symbols)
        .toUtf8();
}

// Elements name a colour by its position here, and a lower priority is drawn over a higher one:
// Black covers Red, Red covers Spot blue. The third is the one defined by cmyk, and a sign that
// uses it gets a "colour" loss.
const char kColours[] =
    "<color priority=\"0\" name=\"Black\"><rgb method=\"custom\" r=\"0\" g=\"0\" b=\"0\"/></color>"
    "<color priority=\"1\" name=\"Red\"><rgb method=\"custom\" r=\"1\" g=\"0\" b=\"0\"/></color>"
    "<color priority=\"2\" name=\"Spot blue\"><rgb method=\"cmyk\" r=\"0\" g=\"0\" b=\"1\"/></color>";

// Width and coordinates are in Mapper's units. The count is a parameter of its own so that a
// refusal case can state a wrong one. This join and cap style lose nothing; the caps case below
// swaps the cap to provoke a loss.
QString LineElement(int colour, int width, const QString& coords, int count)
{
    return QString("<element><symbol type=\"2\" code=\"\"><line_symbol color=\"%1\" line_width=\"%2\" "
                   "join_style=\"2\" cap_style=\"1\"/></symbol><object type=\"1\"><coords count=\"%3\">%4</coords>"
                   "</object></element>")
        .arg(colour)
        .arg(width)
        .arg(count)
        .arg(coords);
}

// Has no outline of its own. Followed by a LineElement over the same coordinates it becomes one
// polygon with brush and pen; alone it is reported as "outline".
QString AreaElement(int colour, const QString& coords, int count)
{
    return QString("<element><symbol type=\"4\" code=\"\"><area_symbol inner_color=\"%1\" patterns=\"0\"/></symbol>"
                   "<object type=\"1\"><coords count=\"%2\">%3</coords></object></element>")
        .arg(colour)
        .arg(count)
        .arg(coords);
}

// The default dot has radius 0 and colour -1 and draws nothing, so the strokes come from the
// elements alone. The count is the caller's, as in the element helpers.
QString PointSymbol(const QString& elements, int count, const QString& dot = "inner_radius=\"0\" inner_color=\"-1\"")
{
    return QString("<symbol type=\"1\" id=\"0\" code=\"101.1\" name=\"Sign\"><point_symbol %1 elements=\"%2\">%3"
                   "</point_symbol></symbol>")
        .arg(dot)
        .arg(count)
        .arg(elements);
}

bool HasTag(const TSymbolLosses& s, const char* tag)
{
    for (const TLoss& l : s.Losses)
        if (l.Tag == QLatin1String(tag))
            return true;
    return false;
}

TEST(MapperMapping, UnitsCodesAndColours)
{
    // Set only when a value falls between two library units. It is checked after the exact value
    // first, because the second call is meant to set it.
    bool off = false;
    EXPECT_EQ(FromMapperUnits(1230, &off), 123);
    EXPECT_FALSE(off);
    EXPECT_EQ(FromMapperUnits(125, &off), 12);  // 12.5: halves to even
    EXPECT_TRUE(off);
    bool out = false;
    EXPECT_EQ(ToMapperUnits(-123, &out), -1230);
    // 300000000 x 10 = 3000000000 is more than 2147483647, so only the flag is checked and the
    // returned number is ignored.
    ToMapperUnits(300000000, &out);
    EXPECT_TRUE(out);
    struct {
        const char* text;
        int32_t code;
        int32_t number;
        bool exact;
    } cases[] = {{"101", 101, 0, true},       {"101.1", 101, 1000, true},  {"0.1.2", 0, 1002, true},
                 {"106.0.1", 106, 1, true},   {"101.0", 101, 0, false},    {"A3", 0, 0, false},
                 {"1.2.3.4", 1, 2003, false}, {"5.1000", 5, 999000, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Starts at a value that no case expects, so a function that leaves its outputs untouched
        // cannot pass the cases whose answer is 0.
        int32_t code = -1;
        int32_t number = -1;
        EXPECT_EQ(CodeFromMapper(c.text, code, number), c.exact);
        EXPECT_EQ(code, c.code);
        EXPECT_EQ(number, c.number);
        if (c.exact) {
            QString back;
            EXPECT_TRUE(MapperCode(code, number, back));
            EXPECT_EQ(back, c.text);
        }
    }
    // Red is the lowest byte: 1 gives FF, 0.5 x 255 = 127.5 rounds up to 0x80 in the middle byte,
    // and blue is 0.
    EXPECT_EQ(ColourFromRgb(1, 0.5, 0), 0x0080FF);
}

TEST(MapperMapping, PointElementsBecomeStrokes)
{
    // A red triangle outlined in black, a blue dot with a black ring, a line.
    const QString tri = "0 0;1000 0;500 -1000;0 0 18;";
    // Four elements give three strokes, because the red area and the black line share the same
    // coordinates and are joined into one polygon.
    const QString elements =
        AreaElement(1, tri, 4) + LineElement(0, 200, tri, 4) + LineElement(0, 150, "-500 500;500 500;", 2) +
        "<element><symbol type=\"1\" code=\"\"><point_symbol inner_radius=\"400\" inner_color=\"2\" "
        "outer_width=\"200\" outer_color=\"0\" elements=\"0\"/></symbol><object type=\"0\">"
        "<coords count=\"1\">2000 0;</coords></object></element>";
    const TImportResult r = ReadMapperBytes(MapperFile(kColours, PointSymbol(elements, 4), 1), "t");
    ASSERT_TRUE(r.Ok) << r.Error.toStdString();
    ASSERT_EQ(r.Library.Items.size(), 1u);
    const TGisSymbol& s = r.Library.Items[0];
    EXPECT_EQ(s.Kind, 1);
    EXPECT_EQ(s.Code, 101);
    EXPECT_EQ(s.Number, 1000);
    // Comes from the map's georeferencing scale, since the symbol has none of its own.
    EXPECT_EQ(s.ScaleFrom, 15000);
    ASSERT_EQ(s.Strokes.size(), 3u);
    // Drawn bottom up by priority: the blue dot (2) first, red (1), black.
    const TGisStroke& dot = s.Strokes[0];
    EXPECT_EQ(dot.Kind, skOval);
    EXPECT_EQ(dot.BrushColor, 0xFF0000);
    EXPECT_EQ(dot.PenColor, 0);
    EXPECT_EQ(dot.PenWidth, 20);
    // The ring's middle is the oval's edge: radius 40 + 10 = 50 around (200, 0).
    EXPECT_EQ(dot.Points, (std::vector<TPoint>{{150, 50}, {250, -50}}));
    const TGisStroke& polygon = s.Strokes[1];
    EXPECT_EQ(polygon.Kind, skPolygon);
    EXPECT_EQ(polygon.BrushColor, 0x0000FF);
    EXPECT_EQ(polygon.PenColor, 0);
    EXPECT_EQ(polygon.PenWidth, 20);
    // The fourth coordinate, "0 0 18", only closes the ring and is not kept as a point. The tip at
    // y -1000 becomes +100, as the y axis is turned over.
    EXPECT_EQ(polygon.Points, (std::vector<TPoint>{{0, 0}, {100, 0}, {50, 100}}));
    EXPECT_EQ(s.Strokes[2].Kind, skPolyline);
    EXPECT_EQ(s.Strokes[2].Points, (std::vector<TPoint>{{-50, -50}, {50, -50}}));
    // The spot colour is named; nothing else is lost.
    const TSymbolLosses& entry = r.Losses.Symbols[0];
    EXPECT_TRUE(HasTag(entry, "colour"));
    // An exact count, so an extra "outline", "caps" or "grid" entry for this sign would fail the
    // test.
    EXPECT_EQ(entry.Losses.size(), 1u);
}

TEST(MapperMapping, WhatASignCannotHoldIsNamed)
{
    // Each sign is still imported, with one feature that has to be reported. In the grid case 1005
    // is 100.5 library units and gets rounded. In the hole case the first ring ends at the
    // coordinate with flag 18, and what follows is a second ring inside it.
    struct {
        const char* what;
        QString elements;
        int count;
        const char* tag;
    } cases[] = {
        {"an area alone", AreaElement(0, "0 0;1000 0;500 1000;0 0 18;", 4), 1, "outline"},
        {"a curve", LineElement(0, 100, "0 0 1;100 100;200 100;300 0;", 4), 1, "curves"},
        {"off our grid", LineElement(0, 100, "0 0;1005 0;", 2), 1, "grid"},
        {"flat caps", QString(LineElement(0, 100, "0 0;1000 0;", 2)).replace("cap_style=\"1\"", "cap_style=\"0\""), 1,
         "caps"},
        {"a hole", AreaElement(1, "0 0;900 0;900 900;0 0 18;100 100;200 100;200 200;100 100 18;", 8), 1, "holes"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const TImportResult r = ReadMapperBytes(MapperFile(kColours, PointSymbol(c.elements, c.count), 1), "t");
        ASSERT_TRUE(r.Ok) << r.Error.toStdString();
        EXPECT_TRUE(HasTag(r.Losses.Symbols[0], c.tag));
    }
}

TEST(MapperMapping, LinesAreasTextAndCombined)
{
    // The combined symbol names its parts by id, 0 for the road and 2 for the lake, so those ids
    // have to match the symbols above it.
    const QString symbols =
        "<symbol type=\"2\" id=\"0\" code=\"201\" name=\"Road\"><line_symbol color=\"0\" line_width=\"300\" "
        "join_style=\"2\" cap_style=\"1\" segment_length=\"4000\"><borders><border color=\"1\" width=\"100\" "
        "shift=\"50\"/></borders></line_symbol></symbol>"
        "<symbol type=\"2\" id=\"1\" code=\"202\" name=\"Dashed\"><line_symbol color=\"0\" line_width=\"100\" "
        "join_style=\"2\" cap_style=\"1\" dashed=\"true\" dash_length=\"2000\" break_length=\"500\"/></symbol>"
        "<symbol type=\"4\" id=\"2\" code=\"301\" name=\"Lake\"><area_symbol inner_color=\"2\" patterns=\"1\">"
        "<pattern type=\"1\" angle=\"0\" line_spacing=\"1000\" line_offset=\"0\" offset_along_line=\"0\" color=\"0\" "
        "line_width=\"100\"/></area_symbol></symbol>"
        "<symbol type=\"8\" id=\"3\" code=\"401\" name=\"Label\"><text_symbol/></symbol>"
        "<symbol type=\"16\" id=\"4\" code=\"501\" name=\"Both\"><combined_symbol parts=\"2\"><part symbol=\"0\"/>"
        "<part symbol=\"2\"/></combined_symbol></symbol>";
    const TImportResult r = ReadMapperBytes(MapperFile(kColours, symbols, 5), "t");
    ASSERT_TRUE(r.Ok) << r.Error.toStdString();
    ASSERT_EQ(r.Losses.Symbols.size(), 5u);
    ASSERT_EQ(r.Library.Items.size(), 4u);  // the text symbol is left out
    const TGisSymbol& road = r.Library.Items[0];
    EXPECT_EQ(road.Kind, 2);
    // The segment length of 4000 in library units. The strokes then run from -200 to 200, centred
    // on the origin.
    EXPECT_EQ(road.Length, 400);
    // The borders (priority 1) under the main line (0): y = +-(15 + 5).
    ASSERT_EQ(road.Strokes.size(), 3u);
    EXPECT_EQ(road.Strokes[0].Points, (std::vector<TPoint>{{-200, 20}, {200, 20}}));
    EXPECT_EQ(road.Strokes[1].Points, (std::vector<TPoint>{{-200, -20}, {200, -20}}));
    EXPECT_EQ(road.Strokes[2].PenWidth, 30);
    EXPECT_TRUE(HasTag(r.Losses.Symbols[0], "borders"));
    const TGisSymbol& dashed = r.Library.Items[1];
    // One repeat is dash plus break, 2000 + 500 = 2500, or 250. It runs from -125 to 125: the dash
    // of 200 starts at -125 and ends at 75, and the remaining 50 are the gap.
    EXPECT_EQ(dashed.Length, 250);
    EXPECT_EQ(dashed.Strokes[0].Points, (std::vector<TPoint>{{-125, 0}, {75, 0}}));
    EXPECT_TRUE(HasTag(r.Losses.Symbols[1], "dashes"));
    const TGisSymbol& lake = r.Library.Items[2];
    EXPECT_EQ(lake.Kind, 0);
    // The tile is as wide and as high as the pattern's line spacing, 1000 or 100 library units, so
    // repeating it keeps the lines evenly spaced.
    EXPECT_EQ(lake.Length, 100);
    EXPECT_EQ(lake.Height, 100);
    // The fill comes first, as a rectangle under the pattern's line.
    ASSERT_EQ(lake.Strokes.size(), 2u);
    EXPECT_EQ(lake.Strokes[0].Kind, skRectangle);
    EXPECT_EQ(lake.Strokes[0].BrushColor, 0xFF0000);
    EXPECT_EQ(lake.Strokes[1].PenColor, 0);
    EXPECT_FALSE(r.Losses.Symbols[3].Imported);
    EXPECT_TRUE(HasTag(r.Losses.Symbols[3], "text"));
    // The combined symbol is the area; the line part is named.
    EXPECT_EQ(r.Library.Items[3].Kind, 0);
    // The two strokes of the lake. Item 3 belongs to report entry 4, because the text symbol has
    // an entry but no item.
    EXPECT_EQ(r.Library.Items[3].Strokes.size(), 2u);
    EXPECT_TRUE(HasTag(r.Losses.Symbols[4], "combined"));
}

// Mapper orders drawing by one colour list for all symbols, while a library orders strokes within
// each symbol. Red under green in one symbol and green under red in the other cannot both follow
// from a list of two, but a list such as red, green, red allows both.
TEST(MapperMapping, TheWriterListsAColourTwiceWhenTwoSymbolsNeedOppositeOrders)
{
    TGisSymbols library;
    for (int32_t order : {0, 1}) {
        TGisSymbol s;
        s.Kind = 1;
        for (int32_t colour : {0x0000FF, 0x00FF00}) {
            TGisStroke stroke = MakeStroke(skPolyline, {{0, 0}, {100, 0}});
            // The second symbol takes the same two colours swapped.
            stroke.PenColor = order == 0 ? colour : (colour == 0x0000FF ? 0x00FF00 : 0x0000FF);
            stroke.PenWidth = 20;
            s.Strokes.push_back(stroke);
        }
        s.StrokeCount = 2;
        library.Items.push_back(s);
    }
    library.Count = 2;
    TLossReport losses;
    const QByteArray bytes = MapperFileBytes(library, {0, 1}, losses);
    EXPECT_TRUE(bytes.contains("<colors count=\"3\""));
    // Read without our element, the drawing order is Mapper's and still ours.
    const QByteArray bare =
        QString::fromUtf8(bytes).replace(QRegularExpression("<gs:glyph.*?</gs:glyph>"), "").toUtf8();
    // With the exact copy cut out, the reader has to rebuild the strokes from Mapper's own
    // elements and from the order of the three colours.
    const TImportResult r = ReadMapperBytes(bare, "t");
    ASSERT_TRUE(r.Ok) << r.Error.toStdString();
    for (int i = 0; i < 2; ++i)
        for (int k = 0; k < 2; ++k)
            EXPECT_EQ(r.Library.Items[i].Strokes[k].PenColor, library.Items[i].Strokes[k].PenColor);
    // Saved again by Mapper (our element gone): what is lost is named.
    EXPECT_TRUE(HasTag(r.Losses.Symbols[0], "attributes"));
}

TEST(MapperRefusals, BadInputIsRefusedWithAReason)
{
    // A sign that reads well, so each case that uses it is refused for the one thing changed
    // around it.
    const QString one = PointSymbol(LineElement(0, 100, "0 0;100 0;", 2), 1);
    QByteArray deep = "<?xml version=\"1.0\"?><map version=\"9\">";
    // None of these elements is ever closed. The expected message is the one about depth, so the
    // limit has to act while reading, before the end of the data is reached.
    for (int i = 0; i < 5'000'000; ++i)
        deep += "<a>";
    QByteArray flat = "<?xml version=\"1.0\"?><map version=\"9\">";
    // Reserved up front to avoid growing and copying the array again and again. Each pass adds 8
    // elements in 32 bytes, about 26 million elements in the end, all at the same shallow depth,
    // so only a limit on their number can stop them.
    flat.reserve(100 << 20);
    while (flat.size() < (100 << 20))
        flat += "<a/><a/><a/><a/><a/><a/><a/><a/>";
    // Versions 5 and 10 lie on both sides of the accepted 9. The miscounted cases state one more
    // than is there. 4294967296 is 2 to the power 32: cut down to 32 bits it would become 0 and
    // pass as an ordinary coordinate.
    struct {
        const char* what;
        QByteArray bytes;
        const char* says;
    } cases[] = {
        {"not XML", "GISSYMBOL6\0\0\0\0", "not"},
        {"another root", "<?xml version=\"1.0\"?><svg/>", "root element"},
        {"an old version", MapperFile(kColours, one, 1, 5), "version 5"},
        {"a newer version", MapperFile(kColours, one, 1, 10), "version 10"},
        {"symbols miscounted", MapperFile(kColours, one, 2), "2 symbols counted"},
        {"colours miscounted", QString(MapperFile(kColours, one, 1)).replace("count=\"3\"", "count=\"4\"").toUtf8(),
         "4 colours counted"},
        {"coordinates miscounted", MapperFile(kColours, PointSymbol(LineElement(0, 100, "0 0;100 0;", 3), 1), 1),
         "3 coordinates counted"},
        {"elements miscounted", MapperFile(kColours, PointSymbol(LineElement(0, 100, "0 0;100 0;", 2), 2), 1),
         "2 elements counted"},
        {"beyond 32 bits", MapperFile(kColours, PointSymbol(LineElement(0, 100, "0 0;4294967296 0;", 2), 1), 1),
         "beyond 32 bits"},
        {"entities", "<?xml version=\"1.0\"?><!DOCTYPE map [<!ENTITY a \"aaaa\">]><map version=\"9\">&a;</map>",
         "document type"},
        {"deeply nested", deep, "nested deeper"},
        {"a hundred megabytes of elements", flat, "more elements"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const TImportResult r = ReadMapperBytes(c.bytes, "in.omap");
        // A refusal must leave the library empty as well, so that a caller cannot pick up half an
        // import, and the message has to name the actual reason.
        EXPECT_FALSE(r.Ok);
        EXPECT_TRUE(r.Error.contains(c.says)) << r.Error.toStdString();
        EXPECT_TRUE(r.Library.Items.empty());
    }
}

}  // namespace
