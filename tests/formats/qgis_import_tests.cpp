// The QGIS style reader: our own export read back, small styles written
// here for each layer kind and refusal, and QGIS's default style where
// Debian installs it.
#include "formats/qgis/QgisStyleImport.h"

#include "library/Cp1251.h"
#include "formats/qgis/QgisMarkers.h"
#include "render/export/QgisStyle.h"
#include "library/SymbolLists.h"

#include <QFileInfo>

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Length and height default to 0; group, number and scales get fixed values other than 0, so a
// field that is dropped on the way shows up in a comparison.
TGisSymbol Symbol(uint8_t kind, const std::string& utf8Name, int32_t code, std::vector<TGisStroke> strokes,
                  int32_t length = 0, int32_t height = 0)
{
    TGisSymbol s;
    const std::string name = Utf8ToCp1251(utf8Name);
    // The length is counted after the conversion to CP1251, where a Cyrillic letter takes one byte
    // instead of two. A name longer than the field is cut, and one that fills it has no closing
    // zero.
    std::memcpy(s.Name, name.data(), std::min(name.size(), sizeof s.Name));
    s.Kind = kind;
    s.Code = code;
    // Differs from the code, 101 giving 1010, so the two fields cannot be mixed up unnoticed.
    s.Number = code * 10;
    s.Group = 7;
    s.ScaleFrom = 500;
    s.ScaleTo = 25000;
    s.Length = length;
    s.Height = height;
    s.Strokes = std::move(strokes);
    s.StrokeCount = int32_t(s.Strokes.size());
    return s;
}

// Colours are whole numbers with red in the lowest byte: 0x0000FF is red and 0xFF0000 blue.
TGisStroke Styled(uint8_t kind, std::vector<TPoint> points, int32_t brush, int32_t pen, int32_t width)
{
    TGisStroke s = MakeStroke(kind, std::move(points));
    s.BrushColor = brush;
    s.PenColor = pen;
    s.PenWidth = width;
    return s;
}

// One line per symbol, which makes a failed comparison readable: "k1 b255 p16711680/30 -100,100
// 100,-100" is kind 1, red brush, blue pen of width 30, then the points. Strokes are joined by a
// bar in drawing order, and a symbol without strokes gives an empty text. Fields left out here,
// such as the brush style, are not compared by the tests that use it.
std::string StrokesText(const TGisSymbol& symbol)
{
    QStringList parts;
    for (const TGisStroke& s : symbol.Strokes) {
        QStringList pts;
        for (const TPoint& p : s.Points)
            pts << QString("%1,%2").arg(p.X).arg(p.Y);
        parts << QString("k%1 b%2 p%3/%4 %5")
                     .arg(s.Kind)
                     .arg(s.BrushColor)
                     .arg(s.PenColor)
                     .arg(s.PenWidth)
                     .arg(pts.join(' '));
    }
    return parts.join(" | ").toStdString();
}

// Each tag is listed once, in the order of its first appearance, so a loss reported for several
// layers still compares equal to a list of one.
QStringList Tags(const TSymbolLosses& entry)
{
    QStringList tags;
    for (const TLoss& l : entry.Losses)
        if (!tags.contains(l.Tag))
            tags << l.Tag;
    return tags;
}

// The document type without entities is accepted here, while the refusal test below shows that a
// chain of entities is not.
QByteArray Style(const QString& symbols)
{
    return QString("<!DOCTYPE qgis_style><qgis_style version='2'><symbols>%1</symbols></qgis_style>")
        .arg(symbols)
        .toUtf8();
}

// Writes the older form with prop elements; the Option form has a test of its own. The inner text
// is for the marker that a marker line or a point pattern carries within its layer.
QString Layer(const QString& cls, const QStringList& props, const QString& inner = {})
{
    QString out = QString("<layer class='%1' enabled='1'>").arg(cls);
    // Splits at the first equals sign only and keeps later ones in the value. The base64 marker
    // needs this, as its text may end in equals signs.
    for (const QString& kv : props)
        out += QString("<prop k='%1' v='%2'/>").arg(kv.section('=', 0, 0), kv.section('=', 1));
    return out + inner + "</layer>";
}

// Serves for the symbols of the style and also for the markers nested inside a layer.
QString SymbolXml(const QString& type, const QString& name, const QString& layers)
{
    return QString("<symbol type='%1' name='%2'>%3</symbol>").arg(type, name, layers);
}

}  // namespace

TEST(QgisImport, OurOwnExportComesBack)
{
    TGisSymbols library;
    const int32_t red = 0x0000FF, blue = 0xFF0000, green = 0x00FF00;
    // The Cyrillic name has to pass from CP1251 into the XML and back. The three strokes differ in
    // kind, so their order is checked along with their shape.
    library.Items.push_back(Symbol(1, "Церковь", 101,
                                   {Styled(skPolygon, {{-100, -100}, {100, -100}, {0, 150}}, red, blue, 20),
                                    Styled(skOval, {{-50, 50}, {50, -50}}, green, green, 10),
                                    Styled(skPolyline, {{-150, -150}, {150, -150}}, 0xFFFFFF, blue, 30)},
                                   300, 300));
    library.Items.push_back(
        Symbol(1, "Box", 102, {Styled(skRectangle, {{-80, 60}, {80, -60}}, blue, blue, 10)}, 160, 120));
    // A line style: a solid line along the axis, a dashed one beside it
    // and a tick placed every repeat.
    library.Items.push_back(Symbol(2, "Fence", 103,
                                   {Styled(skPolyline, {{-200, 0}, {200, 0}}, 0xFFFFFF, 0, 20),
                                    Styled(skPolyline, {{-150, 50}, {50, 50}}, 0xFFFFFF, red, 10),
                                    Styled(skPolyline, {{-20, 0}, {-20, 80}}, 0xFFFFFF, blue, 10)},
                                   400, 100));
    // Five symbols with the same name, the first of which also shares code 103 with the fence.
    // Each has to come back as an item of its own, so neither name nor code may serve as a key.
    for (int i = 3; i < 8; ++i)
        library.Items.push_back(
            Symbol(1, "filler", 100 + i, {Styled(skOval, {{-10, 10}, {10, -10}}, red, red, 10)}, 20, 20));
    // An area fill past the standard hatches: a tile of 3 x 2 mm.
    library.Items.push_back(
        Symbol(0, "Orchard", 200, {Styled(skOval, {{-40, 40}, {40, -40}}, green, green, 10)}, 300, 200));
    library.Count = int32_t(library.Items.size());
    std::vector<int32_t> all;
    for (int i = 0; i < library.Count; ++i)
        all.push_back(i);

    const TImportResult r = ReadQgisStyleBytes(QgisStyleXml(library, all), "ours.xml");
    ASSERT_TRUE(r.Ok) << r.Error.toStdString();
    ASSERT_EQ(r.Library.Items.size(), library.Items.size());
    ASSERT_EQ(r.Losses.Symbols.size(), library.Items.size());
    // Compared position by position, which also requires the export and the import to keep the
    // order.
    for (std::size_t i = 0; i < library.Items.size(); ++i) {
        const TGisSymbol& a = library.Items[i];
        const TGisSymbol& b = r.Library.Items[i];
        EXPECT_EQ(SymbolNameText(b), SymbolNameText(a)) << i;
        EXPECT_EQ(b.Code, a.Code) << i;
        EXPECT_EQ(b.Number, a.Number) << i;
        EXPECT_EQ(b.Group, a.Group) << i;
        EXPECT_EQ(b.ScaleFrom, a.ScaleFrom) << i;
        EXPECT_EQ(b.ScaleTo, a.ScaleTo) << i;
        EXPECT_EQ(b.Kind, a.Kind) << i;
        EXPECT_EQ(StrokesText(b), StrokesText(a)) << i;
        // Holds for signs too, although their frame is not carried: the lengths above are twice
        // the drawing's reach from the origin, as for the first sign, 2 x 150 = 300.
        EXPECT_EQ(b.Length, a.Length) << i;
        // What the export cannot carry is named: the frame of signs and
        // the height of line styles; the tile fill comes back exactly.
        const QStringList tags = Tags(r.Losses.Symbols[i]);
        // Heights are compared for the area only. For signs and lines the loss must be reported
        // instead, and nothing beside it.
        if (a.Kind == 0) {
            EXPECT_TRUE(tags.isEmpty()) << i << tags.join(',').toStdString();
            EXPECT_EQ(b.Height, a.Height);
        } else {
            EXPECT_EQ(tags, QStringList{"attributes"}) << i;
        }
    }
}

TEST(QgisImport, LayersBecomeStrokes)
{
    // One layer per case, with the strokes it must give. Millimetres become hundredths, so a size
    // of 2 is a circle from -100 to 100. The y axis is turned over: the offset 1,1 moves the
    // square to x 0 to 200 and y 0 to -200.
    struct TCase {
        const char* Name;
        QString Xml;
        // In the custom dash, 3 + 1 mm repeat every 400 from -200 on. An offset of 1 starts inside
        // the dash, so that one ends at 0 and the next whole one runs from 100 to 400. Qt's dash
        // is 4 pen widths on and 2 off: with a pen of 0.5 mm that is 200 on and 100 off, from -150
        // to 50. The marker line starts at -250, and 1 mm along puts the circle's centre at -150.
        const char* Strokes;
        // The repeat for lines and tiles, and for signs twice the reach from the origin: the moved
        // square reaches 200 and gives 400. At 45 degrees a spacing of 200 needs a tile of 200 x
        // 1.414 = 283, so that the diagonal meets itself in the next tile.
        int32_t Length;
        const char* Tag;  // a loss that must be named, or nullptr for none
    };
    const QString black = "color=0,0,0,255";
    // The number 16777215 is white, the brush of strokes without a filling. The gradient's mean of
    // 0 and 255 is 127 in each channel, which makes 8355711. The last case gives a symbol without
    // strokes: a layer that cannot be drawn is a loss, not a refusal.
    const TCase cases[] = {
        {"filled circle",
         SymbolXml("marker", "c",
                   Layer("SimpleMarker", {"name=circle", "size=2", "color=255,0,0,255", "outline_color=0,0,255,255",
                                          "outline_width=0.3", "joinstyle=round"})),
         "k1 b255 p16711680/30 -100,100 100,-100", 200, nullptr},
        {"square turned and moved",
         SymbolXml("marker", "s",
                   Layer("SimpleMarker", {"name=square", "size=2", "angle=90", "offset=1,1", black, "outline_style=no",
                                          "joinstyle=round"})),
         "k3 b0 p0/0 200,0 200,-200 0,-200 0,0", 400, nullptr},
        {"cross: lines in the outline colour",
         SymbolXml(
             "marker", "x",
             Layer("SimpleMarker", {"name=cross", "size=2", black, "outline_color=0,255,0,255", "outline_width=0.2"})),
         "k0 b16777215 p65280/20 -100,0 100,0 | k0 b16777215 p65280/20 0,100 0,-100", 200, "joins"},
        {"unknown shape drawn as a circle",
         SymbolXml("marker", "u", Layer("SimpleMarker", {"name=cross_fill", "size=2", black, "joinstyle=round"})),
         "k1 b0 p0/0 -100,100 100,-100", 200, "layer"},
        {"solid line, offset to the right",
         SymbolXml("line", "l",
                   Layer("SimpleLine", {"line_color=255,0,0,255", "line_width=0.5", "offset=1", "capstyle=round",
                                        "joinstyle=round"})),
         "k0 b16777215 p255/50 -500,-100 500,-100", 1000, nullptr},
        {"custom dash with its offset",
         SymbolXml("line", "d",
                   Layer("SimpleLine", {"line_color=0,0,0,255", "line_width=0.2", "use_custom_dash=1", "customdash=3;1",
                                        "dash_pattern_offset=1", "capstyle=round", "joinstyle=round"})),
         "k0 b16777215 p0/20 100,0 400,0", 400, nullptr},
        {"Qt dash style in pen widths",
         SymbolXml("line", "q",
                   Layer("SimpleLine", {"line_color=0,0,0,255", "line_width=0.5", "line_style=dash", "capstyle=round",
                                        "joinstyle=round"})),
         "k0 b16777215 p0/50 -150,0 50,0", 300, nullptr},
        {"marker line",
         SymbolXml("line", "m",
                   Layer("MarkerLine", {"interval=5", "offset_along_line=1", "offset=-1", "placement=interval"},
                         SymbolXml("marker", "@m@0",
                                   Layer("SimpleMarker",
                                         {"name=circle", "size=1", black, "joinstyle=round", "outline_style=no"})))),
         "k1 b0 p0/0 -200,150 -100,50", 500, nullptr},
        {"marker line at vertices",
         SymbolXml("line", "v",
                   Layer("MarkerLine", {"interval=5", "placement=vertex"},
                         SymbolXml("marker", "@v@0",
                                   Layer("SimpleMarker",
                                         {"name=circle", "size=1", black, "joinstyle=round", "outline_style=no"})))),
         "k1 b0 p0/0 -300,50 -200,-50", 500, "mid-symbols"},
        {"solid fill: a tile of its colour",
         SymbolXml("fill", "f", Layer("SimpleFill", {"color=0,255,0,255", "style=solid", "outline_style=no"})),
         "k2 b65280 p65280/0 -500,500 500,-500", 1000, "area"},
        {"line pattern at 90 degrees",
         SymbolXml("fill", "h",
                   Layer("LinePatternFill", {"angle=90", "distance=2", "color=0,0,255,255", "line_width=0.3"})),
         "k0 b16777215 p16711680/30 0,100 0,-100", 200, "area"},
        {"line pattern at 45 degrees: a tile of the spacing times root 2",
         SymbolXml("fill", "h45", Layer("LinePatternFill", {"angle=45", "distance=2", black, "line_width=0.3"})),
         "k0 b16777215 p0/30 -141,-141 141,141", 283, "area"},
        {"point pattern",
         SymbolXml("fill", "p",
                   Layer("PointPatternFill", {"distance_x=3", "distance_y=2"},
                         SymbolXml("marker", "@p@0",
                                   Layer("SimpleMarker",
                                         {"name=circle", "size=1", black, "joinstyle=round", "outline_style=no"})))),
         "k1 b0 p0/0 -50,50 50,-50", 300, "area"},
        {"gradient: the mean colour",
         SymbolXml("fill", "g", Layer("GradientFill", {"color=0,0,0,255", "gradient_color2=255,255,255,255"})),
         "k2 b8355711 p8355711/0 -500,500 500,-500", 1000, "pattern"},
        {"unknown layer named", SymbolXml("fill", "s", Layer("ShapeburstFill", {})), "", 0, "layer"},
    };
    for (const TCase& c : cases) {
        const TImportResult r = ReadQgisStyleBytes(Style(c.Xml), "t.xml");
        // The case name is added to each message by hand, as there is no scoped trace in this
        // loop.
        ASSERT_TRUE(r.Ok) << c.Name << ": " << r.Error.toStdString();
        ASSERT_EQ(r.Library.Items.size(), 1u) << c.Name;
        EXPECT_EQ(StrokesText(r.Library.Items[0]), c.Strokes) << c.Name;
        EXPECT_EQ(r.Library.Items[0].Length, c.Length) << c.Name;
        const QStringList tags = Tags(r.Losses.Symbols.at(0));
        // With a tag given, other losses may stand beside it; with nullptr the report must be
        // empty.
        if (c.Tag)
            EXPECT_TRUE(tags.contains(c.Tag)) << c.Name << ": " << tags.join(',').toStdString();
        else
            EXPECT_TRUE(tags.isEmpty()) << c.Name << ": " << tags.join(',').toStdString();
    }
}

TEST(QgisImport, NewerOptionMapsAndSvgMarkers)
{
    // QGIS 3.26 and later keep a layer's properties in an Option map.
    const QString options = "<layer class='SimpleMarker' enabled='1'><Option type='Map'>"
                            "<Option name='name' value='diamond' type='QString'/>"
                            "<Option name='size' value='2' type='QString'/>"
                            "<Option name='color' value='0,0,255,255' type='QString'/>"
                            "<Option name='outline_style' value='no' type='QString'/>"
                            "<Option name='joinstyle' value='round' type='QString'/></Option></layer>";
    // The fill is a parameter with black as its default, so a reader that ignores the layer's
    // colour would give brush 0 instead of 255.
    const QByteArray svg = "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 10 10'>"
                           "<rect width='10' height='10' fill='param(fill) #000'/></svg>";
    const QString marker =
        Layer("SvgMarker", {"name=base64:" + QString::fromLatin1(svg.toBase64()), "size=4", "color=255,0,0,255"});
    // A marker file that does not exist. The symbol stays in the library and the layer is
    // reported, so the style as a whole still reads.
    const QString missing = Layer("SvgMarker", {"name=no/such/marker.svg", "size=4"});
    const TImportResult r = ReadQgisStyleBytes(
        Style(SymbolXml("marker", "a", options) + SymbolXml("marker", "b", marker) + SymbolXml("marker", "c", missing)),
        "t.xml");
    ASSERT_TRUE(r.Ok);
    ASSERT_EQ(r.Library.Items.size(), 3u);
    // Same values as a prop layer would give: corners at 100 on the axes for size 2. Without an
    // outline the pen takes the brush's colour with width 0.
    EXPECT_EQ(StrokesText(r.Library.Items[0]), "k3 b16711680 p16711680/0 0,100 100,0 0,-100 -100,0");
    // The colour parameter takes the layer's colour; 4 mm across.
    EXPECT_EQ(StrokesText(r.Library.Items[1]), "k2 b255 p255/0 -200,200 200,-200");
    EXPECT_TRUE(Tags(r.Losses.Symbols[2]).contains("layer"));
}

TEST(QgisImport, BadStylesAreRefused)
{
    struct TCase {
        QByteArray Xml;
        const char* Reason;
    };
    // The second text breaks off inside a tag. In the third, b is ten times a, c ten times b and d
    // ten times c, so a single &d; in the name would grow to a thousand copies of a.
    const TCase cases[] = {
        {"<html/>", "not a QGIS style"},
        {"<qgis_style><symbols><symbol", "not a well-formed"},
        {"<?xml version='1.0'?><!DOCTYPE q [<!ENTITY a 'aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa'>"
         "<!ENTITY b '&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;'><!ENTITY c '&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;'>"
         "<!ENTITY d '&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;'>]><qgis_style><symbols><symbol type='marker' name='&d;'/>"
         "</symbols></qgis_style>",
         "entity"},
    };
    for (const TCase& c : cases) {
        const TImportResult r = ReadQgisStyleBytes(c.Xml, "t.xml");
        EXPECT_FALSE(r.Ok);
        EXPECT_TRUE(r.Library.Items.empty());
        // Compared without regard to case, since the wording of the message may begin with a
        // capital.
        EXPECT_TRUE(r.Error.contains(c.Reason, Qt::CaseInsensitive)) << r.Error.toStdString();
    }
}

TEST(QgisImport, QgisDefaultStyle)
{
    const QString path = "/usr/share/qgis/resources/symbology-style.xml";
    if (!QFileInfo::exists(path))
        GTEST_SKIP() << "QGIS's default style is not installed (Debian package qgis-providers-common)";
    const TImportResult r = ReadQgisStyleFile(path, {});
    ASSERT_TRUE(r.Ok) << r.Error.toStdString();
    EXPECT_GE(r.Library.Items.size(), 100u);
    // Each symbol of the style has to become an item, even one whose layers cannot be drawn, so
    // report and library run in step and the loop below uses one index for both.
    EXPECT_EQ(r.Losses.Symbols.size(), r.Library.Items.size());
    // Indexed by the symbol's kind, so this relies on the reader giving only 0, 1 or 2 for area,
    // sign and line.
    int kinds[3] = {};
    for (std::size_t i = 0; i < r.Library.Items.size(); ++i) {
        const TGisSymbol& s = r.Library.Items[i];
        ++kinds[s.Kind];
        for (const TLoss& l : r.Losses.Symbols[i].Losses) {
            EXPECT_TRUE(IsLossTag(l.Tag));
            // Every SVG marker the style names is in QGIS's svg folder.
            if (QFileInfo::exists(QgisSvgFolder()))
                EXPECT_FALSE(l.Detail.contains("not found")) << l.Detail.toStdString();
        }
        // Only a symbol made entirely of layers we do not draw is empty.
        if (s.Strokes.empty())
            EXPECT_TRUE(Tags(r.Losses.Symbols[i]).contains("layer") || Tags(r.Losses.Symbols[i]).contains("borders"))
                << SymbolNameText(s).toStdString();
    }
    // All three kinds must be well represented; a reader that turned everything into signs would
    // still pass the checks above.
    EXPECT_GT(kinds[0], 20);
    EXPECT_GT(kinds[1], 20);
    EXPECT_GT(kinds[2], 20);
}
