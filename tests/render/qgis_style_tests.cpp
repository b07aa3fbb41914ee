// The QGIS style writer: which QGIS symbol and layers each kind and index
// becomes, the sizes carried over, and names and tags that survive XML.
#include "Cp1251.h"
#include "GisMapTypes.h"
#include "QgisStyle.h"

#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <cstring>
#include <map>

namespace {

TGisSymbol Symbol(uint8_t kind, int32_t length, int32_t height, const std::string& utf8Name = "x", int32_t code = 7)
{
    TGisSymbol s;
    const std::string name = Utf8ToCp1251(utf8Name);
    std::memcpy(s.Name, name.data(), std::min(name.size(), sizeof s.Name));
    s.Kind = kind;
    s.Length = length;
    s.Height = height;
    s.Code = code;
    s.Number = 3;
    s.Group = 2;
    s.ScaleFrom = 500;
    s.ScaleTo = 10000;
    s.Strokes.push_back(MakeStroke(skPolyline, {{-40, 0}, {40, 0}}));
    s.StrokeCount = 1;
    return s;
}

// What a top-level symbol of the style holds, read back with Qt's reader.
struct TReadSymbol {
    QString Type, Name, Tags;
    QStringList Layers;                         // classes, nested ones as "Outer/Inner"
    std::vector<std::map<QString, QString>> Props;  // by layer, in order
};

std::vector<TReadSymbol> ReadStyle(const QByteArray& xml)
{
    QXmlStreamReader reader(xml);
    std::vector<TReadSymbol> symbols;
    QStringList layerStack;
    int symbolDepth = 0;
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement()) {
            const auto a = reader.attributes();
            if (reader.name() == u"symbol") {
                if (symbolDepth++ == 0)
                    symbols.push_back({a.value("type").toString(), a.value("name").toString(),
                                       a.value("tags").toString(), {}, {}});
            } else if (reader.name() == u"layer") {
                layerStack << a.value("class").toString();
                symbols.back().Layers << layerStack.join('/');
                symbols.back().Props.emplace_back();
            } else if (reader.name() == u"prop") {
                symbols.back().Props.back()[a.value("k").toString()] = a.value("v").toString();
            }
        } else if (reader.isEndElement()) {
            if (reader.name() == u"symbol")
                --symbolDepth;
            else if (reader.name() == u"layer")
                layerStack.removeLast();
        }
    }
    EXPECT_FALSE(reader.hasError()) << reader.errorString().toStdString();
    return symbols;
}

TReadSymbol WriteOne(const TGisSymbols& library, int32_t index)
{
    const std::vector<TReadSymbol> read = ReadStyle(QgisStyleXml(library, {index}));
    EXPECT_EQ(read.size(), 1u);
    return read.empty() ? TReadSymbol{} : read[0];
}

} // namespace

TEST(QgisStyle, EachKindAndIndexBecomesItsQgisSymbol)
{
    struct TCase {
        int32_t Index;
        uint8_t Kind;
        const char* Type;
        QStringList Layers;
    };
    const TCase cases[] = {
        {40, 1, "marker", {"SvgMarker"}},
        {40, 2, "line", {"MarkerLine", "MarkerLine/SvgMarker"}},
        {34, 2, "line", {"SimpleLine", "MarkerLine", "MarkerLine/SvgMarker"}},
        {1, 2, "line", {"SimpleLine"}},
        {40, 0, "fill", {"PointPatternFill", "PointPatternFill/SvgMarker"}},
        {0, 0, "fill", {"SimpleFill"}},
        {1, 0, "fill", {"SimpleFill"}},
        {2, 0, "fill", {"LinePatternFill", "LinePatternFill/SimpleLine"}},
        {4, 0, "fill", {"LinePatternFill", "LinePatternFill/SimpleLine", "LinePatternFill", "LinePatternFill/SimpleLine"}},
        {7, 0, "fill", {"LinePatternFill", "LinePatternFill/SimpleLine"}},
    };
    for (const TCase& c : cases) {
        TGisSymbols library;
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
    const TReadSymbol line = WriteOne(library, 40);
    ASSERT_EQ(line.Props.size(), 2u);
    EXPECT_EQ(line.Props[0].at("interval"), "6");
    EXPECT_EQ(line.Props[0].at("offset_along_line"), "3");
    EXPECT_EQ(line.Props[0].at("rotate"), "1");
    EXPECT_EQ(line.Props[0].at("placement"), "interval");
    EXPECT_TRUE(line.Props[1].at("name").startsWith("base64:"));

    // The marker is the square of our SVG export, centred on the origin.
    library.Items[40].Kind = 1;
    const TReadSymbol point = WriteOne(library, 40);
    const QByteArray svg = QByteArray::fromBase64(point.Props[0].at("name").mid(7).toLatin1());
    EXPECT_TRUE(svg.contains("<svg")) << svg.left(200).toStdString();
    EXPECT_EQ(point.Props[0].at("horizontal_anchor_point"), "1");
    EXPECT_EQ(point.Props[0].at("vertical_anchor_point"), "1");
    // Reach 300 (half the frame's length) plus the margin: 300 + 15 + 1.
    EXPECT_EQ(point.Props[0].at("size"), "6.32");

    library.Items[40].Kind = 0;
    const TReadSymbol fill = WriteOne(library, 40);
    EXPECT_EQ(fill.Props[0].at("distance_x"), "6");
    EXPECT_EQ(fill.Props[0].at("distance_y"), "3");

    // Hatches: the 8-pixel brush at 96 dpi, "/" at 45 and "\" at 135
    // degrees anticlockwise, the diagonals 8 / sqrt(2) pixels apart square to
    // the lines; the cross is horizontal and vertical, 8 pixels apart.
    library.Items[2].Kind = library.Items[3].Kind = library.Items[4].Kind = 0;
    const TReadSymbol up = WriteOne(library, 2);
    EXPECT_EQ(up.Props[0].at("angle"), "45");
    EXPECT_NEAR(up.Props[0].at("distance").toDouble(), 1.4967, 1e-4);
    EXPECT_EQ(WriteOne(library, 3).Props[0].at("angle"), "135");
    const TReadSymbol cross = WriteOne(library, 4);
    EXPECT_EQ(cross.Props[0].at("angle"), "0");
    EXPECT_EQ(cross.Props[2].at("angle"), "90");
    EXPECT_NEAR(cross.Props[2].at("distance").toDouble(), 2.1167, 1e-4);
}

TEST(QgisStyle, NamesAndTagsSurviveXml)
{
    TGisSymbols library;
    library.Items.push_back(Symbol(1, 100, 100, "Мост <\"A&B\">\x01  'тест'", 12));
    library.Items.push_back(Symbol(1, 100, 100, "same", 5));
    library.Items.push_back(Symbol(1, 100, 100, "same", 5));
    library.Items.push_back(Symbol(1, 100, 100, "", 9));
    const std::vector<TReadSymbol> read = ReadStyle(QgisStyleXml(library, {0, 1, 2, 3, 99}));
    ASSERT_EQ(read.size(), 4u);
    EXPECT_EQ(read[0].Name, QString::fromUtf8("12 Мост <\"A&B\"> 'тест'"));
    // QGIS keeps one symbol per name: the repeat is told apart by its index.
    EXPECT_EQ(read[1].Name, "5 same");
    EXPECT_EQ(read[2].Name, "5 same #2");
    EXPECT_EQ(read[3].Name, "9");
    // Group 2's name holds a comma, which would split the tag in QGIS.
    EXPECT_EQ(read[0].Tags.split(','),
              (QStringList{QString::fromUtf8("будівлі; будинки та їх частини"), QString::fromUtf8("Обозначение"),
                           QString::fromUtf8("№ 3"), QString::fromUtf8("1:500–1:10000")}));
}
