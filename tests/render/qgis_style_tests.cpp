// The QGIS style writer: which QGIS symbol and layers each kind and index
// becomes, the sizes carried over, and names and tags that survive XML.
#include "library/Cp1251.h"
#include "library/GisMapTypes.h"
#include "render/export/QgisStyle.h"
#include "render/export/QgisStyleLines.h"
#include "render/export/QgisStyleSvg.h"

#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <cstring>
#include <map>

namespace {

// Builds small symbol libraries in memory, turns them into QGIS style XML and checks the layers
// and properties that come out. The XML tests send a library and its indexes through QgisStyleXml
// and read the result back with ReadStyle, so they compare parsed layers and not the text itself.
// The later tests skip the XML and call QgisLineLayers, SingleSignColor and WithColorParameter
// directly. Lengths go in as hundredths of a millimetre and are expected in millimetres. The sizes
// test changes one shared library step by step, so its blocks depend on their order.
TGisSymbol Symbol(uint8_t kind, int32_t length, int32_t height, const std::string& utf8Name = "x", int32_t code = 7)
{
    TGisSymbol s;
    const std::string name = Utf8ToCp1251(utf8Name);
    // A longer name is cut at the field's size, and one that fills the field leaves no terminating
    // zero.
    std::memcpy(s.Name, name.data(), std::min(name.size(), sizeof s.Name));
    s.Kind = kind;
    s.Length = length;
    s.Height = height;
    s.Code = code;
    // Number, group and the two scales come back as the tags checked in NamesAndTagsSurviveXml,
    // such as "№ 3" and "1:500–1:10000".
    s.Number = 3;
    s.Group = 2;
    s.ScaleFrom = 500;
    s.ScaleTo = 10000;
    s.Strokes.push_back(MakeStroke(skPolyline, {{-40, 0}, {40, 0}}));
    // The sizes test later pushes a second stroke and leaves this count at 1, yet expects both
    // strokes in the output.
    s.StrokeCount = 1;
    return s;
}

// What a top-level symbol of the style holds, read back with Qt's reader.
struct TReadSymbol {
    QString Type, Name, Tags;
    QStringList Layers;  // classes, nested ones as "Outer/Inner"
    // Grows together with Layers, so Props[i] belongs to Layers[i].
    std::vector<std::map<QString, QString>> Props;  // by layer, in order
};

std::vector<TReadSymbol> ReadStyle(const QByteArray& xml)
{
    QXmlStreamReader reader(xml);
    std::vector<TReadSymbol> symbols;
    // Classes of the layers open at this point, outermost first; joining them gives paths such as
    // "MarkerLine/SvgMarker".
    QStringList layerStack;
    int symbolDepth = 0;
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement()) {
            const auto a = reader.attributes();
            if (reader.name() == u"symbol") {
                // Marker lines and pattern fills hold a symbol of their own. Only a symbol at
                // depth 0 starts a new entry, so the layers of a nested one are added to the
                // symbol around it.
                if (symbolDepth++ == 0)
                    symbols.push_back(
                        {a.value("type").toString(), a.value("name").toString(), a.value("tags").toString(), {}, {}});
            } else if (reader.name() == u"layer") {
                // Pushed before the join so that the path ends with the layer's own class; the end
                // element takes it off again.
                layerStack << a.value("class").toString();
                symbols.back().Layers << layerStack.join('/');
                symbols.back().Props.emplace_back();
            } else if (reader.name() == u"prop") {
                // A property goes to the layer that started last, not to the innermost open one.
                // An outer layer's properties must therefore come before its nested symbol, or
                // they would land in the inner layer's map.
                symbols.back().Props.back()[a.value("k").toString()] = a.value("v").toString();
            }
        } else if (reader.isEndElement()) {
            if (reader.name() == u"symbol")
                --symbolDepth;
            else if (reader.name() == u"layer")
                layerStack.removeLast();
        }
    }
    // A parse error also ends the loop, so without this check broken XML would pass for a short
    // style.
    EXPECT_FALSE(reader.hasError()) << reader.errorString().toStdString();
    return symbols;
}

TReadSymbol WriteOne(const TGisSymbols& library, int32_t index)
{
    const std::vector<TReadSymbol> read = ReadStyle(QgisStyleXml(library, {index}));
    EXPECT_EQ(read.size(), 1u);
    // ASSERT macros work only in functions returning void, so a failed read is recorded by the
    // EXPECT above and an empty symbol is returned.
    return read.empty() ? TReadSymbol{} : read[0];
}

}  // namespace

TEST(QgisStyle, EachKindAndIndexBecomesItsQgisSymbol)
{
    struct TCase {
        // Place in the library, which matters as much as the kind: the same kind 2 symbol gives
        // one SimpleLine at 40 and two at 34.
        int32_t Index;
        // In these cases 0 gives a fill, 1 a marker and 2 a line.
        uint8_t Kind;
        const char* Type;
        QStringList Layers;
    };
    const TCase cases[] = {
        {40, 1, "marker", {"SvgMarker"}},
        // The test symbol's one stroke lies along the axis: a dashed line.
        {40, 2, "line", {"SimpleLine"}},
        {34, 2, "line", {"SimpleLine", "SimpleLine"}},
        {1, 2, "line", {"SimpleLine"}},
        {40, 0, "fill", {"PointPatternFill", "PointPatternFill/SvgMarker"}},
        {0, 0, "fill", {"SimpleFill"}},
        {1, 0, "fill", {"SimpleFill"}},
        {2, 0, "fill", {"LinePatternFill", "LinePatternFill/SimpleLine"}},
        {4,
         0,
         "fill",
         {"LinePatternFill", "LinePatternFill/SimpleLine", "LinePatternFill", "LinePatternFill/SimpleLine"}},
        {7, 0, "fill", {"LinePatternFill", "LinePatternFill/SimpleLine"}},
    };
    for (const TCase& c : cases) {
        TGisSymbols library;
        // Equal items in all 41 places make 40 the last valid index and leave kind and index as
        // the only differences between cases.
        library.Items.assign(41, Symbol(c.Kind, 600, 300));
        const TReadSymbol s = WriteOne(library, c.Index);
        EXPECT_EQ(s.Type, c.Type) << "index " << c.Index << " kind " << int(c.Kind);
        EXPECT_EQ(s.Layers, c.Layers) << "index " << c.Index << " kind " << int(c.Kind);
    }
}

TEST(QgisStyle, SizesRepeatsAndHatchesInMillimetres)
{
    TGisSymbols library;
    library.Items.assign(41, Symbol(2, 600, 300));
    // A tick across the line, 1 mm before the copy's middle.
    library.Items[40].Strokes.push_back(MakeStroke(skPolyline, {{-100, -50}, {-100, 50}}));
    const TReadSymbol line = WriteOne(library, 40);
    // The order fixes the indexes used below: 0 is the axis stroke's line, 1 the tick's marker
    // line and 2 the SVG marker inside it.
    ASSERT_EQ(line.Layers, (QStringList{"SimpleLine", "MarkerLine", "MarkerLine/SvgMarker"}));
    EXPECT_EQ(line.Props[0].at("use_custom_dash"), "1");
    // The stroke from -40 to 40 is 0.8 mm long, and the rest of the 6 mm repeat is the gap.
    EXPECT_EQ(line.Props[0].at("customdash"), "0.8;5.2");
    // The dash starts at -40 + 300 = 260, or 2.6 mm into the copy. Starting the pattern 6 - 2.6 =
    // 3.4 mm in brings its next dash to that place.
    EXPECT_EQ(line.Props[0].at("dash_pattern_offset"), "3.4");
    EXPECT_EQ(line.Props[0].at("tweak_dash_pattern_on_corners"), "0");
    EXPECT_EQ(line.Props[1].at("interval"), "6");
    // The tick at x = -100 stands at -100 + 300 = 200 from the copy's start.
    EXPECT_EQ(line.Props[1].at("offset_along_line"), "2");
    EXPECT_EQ(line.Props[1].at("rotate"), "1");
    EXPECT_EQ(line.Props[1].at("average_angle_length"), "0");
    EXPECT_EQ(line.Props[1].at("placement"), "interval");
    EXPECT_TRUE(line.Props[2].at("name").startsWith("base64:"));
    // The marker's square fits the tick alone (reach 50 + pen 5, margin 3 + 1).
    EXPECT_EQ(line.Props[2].at("size"), "1.18");

    // Takes the tick off again, so the marker and the fill below have only the axis stroke.
    library.Items[40].Strokes.pop_back();
    // The marker is the square of our SVG export, centred on the origin.
    library.Items[40].Kind = 1;
    const TReadSymbol point = WriteOne(library, 40);
    // Skips the seven characters of "base64:" before decoding.
    const QByteArray svg = QByteArray::fromBase64(point.Props[0].at("name").mid(7).toLatin1());
    EXPECT_TRUE(svg.contains("<svg")) << svg.left(200).toStdString();
    EXPECT_EQ(point.Props[0].at("horizontal_anchor_point"), "1");
    EXPECT_EQ(point.Props[0].at("vertical_anchor_point"), "1");
    // Reach 300 (half the frame's length) plus the margin: 300 + 15 + 1.
    EXPECT_EQ(point.Props[0].at("size"), "6.32");

    library.Items[40].Kind = 0;
    const TReadSymbol fill = WriteOne(library, 40);
    // The pattern's steps are the symbol's length and height, 600 and 300.
    EXPECT_EQ(fill.Props[0].at("distance_x"), "6");
    EXPECT_EQ(fill.Props[0].at("distance_y"), "3");

    // Hatches: the 8-pixel brush at 96 dpi, "/" at 45 and "\" at 135
    // degrees anticlockwise, the diagonals 8 / sqrt(2) pixels apart square to
    // the lines; the cross is horizontal and vertical, 8 pixels apart.
    library.Items[2].Kind = library.Items[3].Kind = library.Items[4].Kind = 0;
    const TReadSymbol up = WriteOne(library, 2);
    EXPECT_EQ(up.Props[0].at("angle"), "45");
    // 8 pixels are 8 / 96 x 25.4 = 2.1167 mm, and divided by sqrt(2) 1.4967 mm.
    EXPECT_NEAR(up.Props[0].at("distance").toDouble(), 1.4967, 1e-4);
    EXPECT_EQ(WriteOne(library, 3).Props[0].at("angle"), "135");
    const TReadSymbol cross = WriteOne(library, 4);
    EXPECT_EQ(cross.Props[0].at("angle"), "0");
    // Each hatch takes two entries, the pattern and its nested line, so the second direction is at
    // 2.
    EXPECT_EQ(cross.Props[2].at("angle"), "90");
    EXPECT_NEAR(cross.Props[2].at("distance").toDouble(), 2.1167, 1e-4);
}

TEST(QgisStyle, NamesAndTagsSurviveXml)
{
    TGisSymbols library;
    // XML 1.0 does not allow the character \x01. The expected name drops it and has one space
    // where two stood.
    library.Items.push_back(Symbol(1, 100, 100, "Мост <\"A&B\">\x01  'тест'", 12));
    library.Items.push_back(Symbol(1, 100, 100, "same", 5));
    library.Items.push_back(Symbol(1, 100, 100, "same", 5));
    library.Items.push_back(Symbol(1, 100, 100, "", 9));
    // Index 99 lies past the four items and is expected to be left out without spoiling the rest.
    const std::vector<TReadSymbol> read = ReadStyle(QgisStyleXml(library, {0, 1, 2, 3, 99}));
    ASSERT_EQ(read.size(), 4u);
    EXPECT_EQ(read[0].Name, QString::fromUtf8("12 Мост <\"A&B\"> 'тест'"));
    // QGIS keeps one symbol per name: the repeat is told apart by its index.
    EXPECT_EQ(read[1].Name, "5 same");
    EXPECT_EQ(read[2].Name, "5 same #2");
    // An empty name leaves the code alone, with no space after it.
    EXPECT_EQ(read[3].Name, "9");
    // Group 2's name holds a comma, which would split the tag in QGIS.
    EXPECT_EQ(read[0].Tags.split(','),
              (QStringList{QString::fromUtf8("будівлі; будинки та їх частини"), QString::fromUtf8("Обозначение"),
                           QString::fromUtf8("№ 3"), QString::fromUtf8("1:500–1:10000")}));
}

TEST(QgisLineLayers, StrokesAlongTheAxisBecomeLinesBesideTheDrawnLine)
{
    struct TCase {
        const char* What;
        std::vector<TPoint> Points;
        bool Dashed;
        // The first three are compared only for dashed cases; in the others their zeros are
        // placeholders.
        double Dash, Gap, DashOffset, Offset;
    };
    // Repeat 6 mm; a copy's run positions go from 0 to 600 (x + 300).
    const TCase cases[] = {
        {"the whole repeat", {{-300, 0}, {300, 0}}, false, 0, 0, 0, 0},
        {"longer than the repeat", {{-500, 0}, {200, 0}, {900, 0}}, false, 0, 0, 0, 0},
        {"drawn right to left", {{300, 0}, {-300, 0}}, false, 0, 0, 0, 0},
        {"left of the line: QGIS offsets right for positive", {{-300, 45}, {300, 45}}, false, 0, 0, 0, -0.45},
        {"a dash from run position 0", {{-300, 0}, {100, 0}}, true, 4, 2, 0, 0},
        {"a dash in the middle", {{-40, -20}, {40, -20}}, true, 0.8, 5.2, 3.4, 0.2},
        {"a dash reaching past the copy's start", {{-400, 0}, {-200, 0}}, true, 2, 4, 1, 0},
    };
    for (const TCase& c : cases) {
        TGisSymbol symbol;
        symbol.Kind = 2;
        symbol.Length = 600;
        symbol.Height = 100;
        TGisStroke stroke = MakeStroke(skPolyline, c.Points);
        stroke.PenColor = 0x28781E;
        stroke.PenWidth = 5;
        symbol.Strokes = {stroke};
        const std::vector<TQgisLineLayer> layers = QgisLineLayers(symbol);
        ASSERT_EQ(layers.size(), 1u) << c.What;
        ASSERT_FALSE(layers[0].IsMarker) << c.What;
        const TQgisSimpleLine& line = layers[0].Line;
        EXPECT_EQ(line.Dashed, c.Dashed) << c.What;
        // The sign is turned round from the stroke's Y: 45 gives -0.45 and -20 gives 0.2.
        EXPECT_NEAR(line.OffsetMm, c.Offset, 1e-9) << c.What;
        EXPECT_EQ(line.Color, 0x28781E) << c.What;
        // Pens below 0.1 mm are drawn 0.1 mm wide by our renderers.
        EXPECT_NEAR(line.WidthMm, 0.1, 1e-9) << c.What;
        if (c.Dashed) {
            EXPECT_NEAR(line.DashMm, c.Dash, 1e-9) << c.What;
            EXPECT_NEAR(line.GapMm, c.Gap, 1e-9) << c.What;
            // The offset is the dash's start counted backwards within the repeat. The stroke from
            // -400 starts at run position -100, so the pattern begins 1 mm in, halfway through the
            // 2 mm dash.
            EXPECT_NEAR(line.DashOffsetMm, c.DashOffset, 1e-9) << c.What;
        }
    }
}

TEST(QgisLineLayers, DecorationsBecomeMarkersAtTheirOwnPlaceAlongTheLine)
{
    TGisSymbol symbol;
    symbol.Kind = 2;
    symbol.Length = 1000;
    symbol.Height = 200;
    symbol.Strokes = {
        MakeStroke(skPolyline, {{-250, -80}, {-250, 80}}),  // a tick across
        MakeStroke(skOval, {{210, -15}, {240, 15}}),  // a dot on the axis
        MakeStroke(skPolyline, {{-600, 30}, {-580, 30}}),  // a dash beside, before the copy
        MakeStroke(skPolyline, {{100, 0}}),  // a single point
        MakeStroke(skPolygon, {}),  // nothing to draw
    };
    const std::vector<TQgisLineLayer> layers = QgisLineLayers(symbol);
    // Five strokes give four layers, since the polygon without points adds none.
    ASSERT_EQ(layers.size(), 4u);
    // Middle plus half the length, wrapped into the 10 mm repeat: 225 + 500 = 725 gives 7.25, and
    // -590 + 500 = -90 wraps to 910, or 9.1.
    const double along[] = {2.5, 7.25, 9.1, 6};
    const int32_t middle[] = {-250, 225, -590, 100};
    for (std::size_t i = 0; i < layers.size(); ++i) {
        // One index serves layers and strokes alike, which holds because the stroke without a
        // layer is the last.
        ASSERT_EQ(layers[i].IsMarker, i != 2) << i;
        if (!layers[i].IsMarker)
            continue;
        const TQgisMarkerLine& m = layers[i].Marker;
        EXPECT_NEAR(m.IntervalMm, 10, 1e-9) << i;
        EXPECT_NEAR(m.OffsetAlongMm, along[i], 1e-9) << i;
        // The stroke moved along the line so that its middle is the origin;
        // across the line it keeps its place. No frame widens the marker.
        ASSERT_EQ(m.Sign.Strokes.size(), 1u);
        const TGisStroke& moved = m.Sign.Strokes[0];
        const TGisStroke& original = symbol.Strokes[i];
        EXPECT_EQ(moved.Points[0].X, original.Points[0].X - middle[i]) << i;
        EXPECT_EQ(moved.Points[0].Y, original.Points[0].Y) << i;
        // Both bounds move by the middle, so their sum changes by twice that.
        EXPECT_EQ(moved.MinX + moved.MaxX, original.MinX + original.MaxX - 2 * middle[i]) << i;
        EXPECT_EQ(m.Sign.Length, 0);
        EXPECT_EQ(m.Sign.Height, 0);
    }
    // The beside-dash wraps into the repeat: it starts 0 mm into each copy.
    EXPECT_NEAR(layers[2].Line.OffsetMm, -0.3, 1e-9);
    EXPECT_NEAR(layers[2].Line.DashMm, 0.2, 1e-9);

    // A length of zero leaves no repeat to place copies by, so no layers are expected.
    symbol.Length = 0;
    EXPECT_TRUE(QgisLineLayers(symbol).empty());
}

TEST(QgisStyleSvg, OneColouredSignsTakeQgisColourParameter)
{
    const auto stroke = [](uint8_t kind, int32_t pen, uint8_t brushStyle, int32_t brush) {
        TGisStroke s = MakeStroke(kind, {{0, 0}, {100, 100}});
        s.PenColor = pen;
        s.BrushStyle = brushStyle;
        s.BrushColor = brush;
        return s;
    };
    struct TCase {
        const char* What;
        std::vector<TGisStroke> Strokes;
        // Empty when the sign has no single colour to hand over to QGIS.
        std::optional<int32_t> Color;
    };
    // Red is the lowest byte, so 0x28781E is "#1e7828" in the SVG below.
    const int32_t green = 0x28781E, red = 0x0000FF, white = 0xFFFFFF;
    const TCase cases[] = {
        {"one pen colour", {stroke(skPolyline, green, 0, red), stroke(skPolyline, green, 0, red)}, green},
        {"white fill stays paper", {stroke(skOval, green, 0, white)}, green},
        {"filled in the pen's colour", {stroke(skPolygon, green, 0, green)}, green},
        {"a clear brush's colour is not drawn", {stroke(skOval, green, 1, red)}, green},
        {"two colours", {stroke(skPolyline, green, 0, white), stroke(skPolyline, red, 0, white)}, std::nullopt},
        {"pen and fill differ", {stroke(skRectangle, green, 0, red)}, std::nullopt},
        {"only white", {stroke(skPolyline, white, 0, white)}, std::nullopt},
        {"no strokes", {}, std::nullopt},
    };
    for (const TCase& c : cases) {
        TGisSymbol symbol;
        symbol.Strokes = c.Strokes;
        EXPECT_EQ(SingleSignColor(symbol), c.Color) << c.What;
    }

    // The elements are left unclosed, so the replacement has to work on plain text. The input
    // holds the colour in both letter cases, other colours, and the colour in an attribute that is
    // neither fill nor stroke.
    const QByteArray svg = "<g fill=\"#1e7828\" stroke=\"#1E7828\"><g fill=\"none\" stroke=\"#ffffff\">"
                           "<g fill=\"#000000\"><g stroke-width=\"#1e7828\">";
    // Stroke takes param(fill) too, so one QGIS colour drives both. Other colours and stroke-width
    // stay as they were.
    EXPECT_EQ(WithColorParameter(svg, green).toStdString(),
              "<g fill=\"param(fill) #1e7828\" stroke=\"param(fill) #1e7828\"><g fill=\"none\" stroke=\"#ffffff\">"
              "<g fill=\"#000000\"><g stroke-width=\"#1e7828\">");
}
