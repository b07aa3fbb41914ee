/*
 * Turns chosen symbols of a library into one QGIS style document and hands its bytes to
 * WriteOutputBytes. QgisStyleXml opens the document, settles a name for each index it accepts and
 * passes the symbol to TStyleWriter, which writes a marker, line or fill symbol according to Kind.
 * They share one QXmlStreamWriter, so the order of calls is the nesting of the XML: what
 * BeginSymbol or BeginLayer opens must be closed with writeEndElement once its children are
 * written. Symbol sizes arrive in hundredths of a millimetre and leave as millimetres.
 */
#include "render/export/QgisStyle.h"

#include "render/symbols/AreaCommon.h"
#include "platform/OutputFile.h"
#include "render/export/QgisStyleLines.h"
#include "render/export/QgisStyleSvg.h"
#include "render/export/SymbolExport.h"
#include "library/SymbolLists.h"
#include "platform/TaskControl.h"

#include <QSet>
#include <QXmlStreamWriter>

#include <optional>
#include <utility>

namespace {

// The line renderer's fixed indices: 1 draws only the base line, 34 the base
// line and then the sign, 0 and 33 nothing.
constexpr int32_t NoLine = 0;
constexpr int32_t BaseLineOnly = 1;
constexpr int32_t NoLineEither = 33;
constexpr int32_t BaseLineAndSymbol = 34;

// Hatches and the base line are drawn in screen pixels, taken at 96 dpi: one
// pixel wide, the hatch brush repeating every 8 pixels across and down. QGIS
// counts the distance square to the lines, which for the diagonals is the
// period divided by the square root of 2.
constexpr double ScreenPixelMm = 25.4 / 96.0;
constexpr double HatchPeriodMm = HatchPeriodHmm / 100.0;
constexpr double DiagonalHatchSpacingMm = HatchPeriodMm * 0.70710678118654752;

// Red, green, blue and alpha. Besides hatches and solid fills, it is the marker colour of a sign
// without one single colour, whose SVG is embedded without colour parameters.
const char Black[] = "0,0,0,255";

using TProps = std::vector<std::pair<QString, QString>>;

// Takes hundredths of a millimetre: 250 gives "2.5". QString::number ignores the user's locale, so
// the decimal separator stays a point.
QString Mm(double hundredths)
{
    return QString::number(hundredths / 100.0, 'g', 12);
}

// For values already in their final unit, millimetres or degrees; sending those through Mm would
// divide them by 100 once too often.
QString Num(double value)
{
    return QString::number(value, 'g', 12);
}

// XML 1.0 cannot carry most control characters, not even as references.
QString XmlSafe(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        if (c.unicode() < 0x20 && c != '\t' && c != '\n' && c != '\r')
            continue;
        // These two codes lie outside XML 1.0's character set as well. The test is on UTF-16
        // units, so both halves of a surrogate pair pass through and characters beyond the basic
        // plane survive.
        if (c.unicode() == 0xFFFE || c.unicode() == 0xFFFF)
            continue;
        out += c;
    }
    return out;
}

QString SymbolText(const TGisSymbol& symbol)
{
    // Filtering comes first so that spaces on both sides of a dropped character are merged: "a",
    // space, control character, space, "b" ends as "a b". In the other order two spaces would
    // remain. A name made up of nothing but dropped characters and spaces comes out empty, which
    // QgisSymbolName relies on.
    return XmlSafe(SymbolNameText(symbol)).simplified();
}

// Writes one symbol per call of Symbol and leaves the XML at the depth where it found it. It keeps
// a reference to the stream writer, which must outlive it.
class TStyleWriter {
public:
    explicit TStyleWriter(QXmlStreamWriter& xml) : Xml(xml) {}

    void Symbol(const TGisSymbols& library, int32_t index, const QString& name)
    {
        // The index is not checked here; the caller must have ruled out negative and too large
        // values, as QgisStyleXml does.
        const TGisSymbol& symbol = library.Items[std::size_t(index)];
        // A Kind other than 0 or 2 is written as a marker. Areas and lines also need the index,
        // because some of their indices have a fixed look whatever the symbol holds.
        switch (symbol.Kind) {
        case 0: AreaSymbol(symbol, index, name); break;
        case 2: LineSymbol(symbol, index, name); break;
        default: PointSymbol(symbol, name); break;
        }
    }

private:
    QXmlStreamWriter& Xml;

    // Leaves the element open for the layers; the caller closes it. Attributes must be written
    // before the first child, as the stream writer accepts them just after the start element.
    // Nested symbols pass no tags and so get neither "tags" nor "favorite".
    void BeginSymbol(const QString& type, const QString& name, const QStringList& tags)
    {
        Xml.writeStartElement("symbol");
        Xml.writeAttribute("type", type);
        Xml.writeAttribute("name", name);
        Xml.writeAttribute("alpha", "1");
        Xml.writeAttribute("clip_to_extent", "1");
        Xml.writeAttribute("force_rhr", "0");
        if (!tags.isEmpty()) {
            Xml.writeAttribute("tags", tags.join(','));
            Xml.writeAttribute("favorite", "0");
        }
    }

    // Leaves the layer open after its properties, so that a caller can nest a symbol in it before
    // closing it.
    void BeginLayer(const QString& className, const TProps& props)
    {
        Xml.writeStartElement("layer");
        Xml.writeAttribute("class", className);
        Xml.writeAttribute("enabled", "1");
        Xml.writeAttribute("locked", "0");
        Xml.writeAttribute("pass", "0");
        for (const auto& [key, value] : props) {
            // An empty element closes itself at the next write. A writeEndElement here would close
            // the layer instead.
            Xml.writeEmptyElement("prop");
            Xml.writeAttribute("k", key);
            Xml.writeAttribute("v", value);
        }
    }

    // The sign as an SVG marker: our export is a square centred on the
    // symbol's origin, so the marker's centre is the origin. A sign of one
    // colour takes QGIS's colour parameter, so the colour button recolours it.
    void SvgMarkerLayer(const TGisSymbol& symbol)
    {
        QByteArray svg = SymbolSvgBytes(symbol);
        const std::optional<int32_t> single = SingleSignColor(symbol);
        if (single)
            svg = WithColorParameter(svg, *single);
        const QString color = single ? QgisColor(*single) : QString(Black);
        // "size" is the full side of the exported square, hence the doubling: a half side of 150
        // gives 3 mm. It has to agree with the square the SVG was exported with, or the sign
        // changes scale. The "base64:" prefix makes QGIS read the SVG from the value itself, so
        // the style needs no separate image files.
        BeginLayer("SvgMarker", {
                                    {"name", "base64:" + QString::fromLatin1(svg.toBase64())},
                                    {"size", Mm(2.0 * ExportHalfSide(symbol))},
                                    {"size_unit", "MM"},
                                    {"fixedAspectRatio", "0"},
                                    {"angle", "0"},
                                    {"offset", "0,0"},
                                    {"offset_unit", "MM"},
                                    {"horizontal_anchor_point", "1"},
                                    {"vertical_anchor_point", "1"},
                                    {"scale_method", "diameter"},
                                    {"color", color},
                                    {"outline_color", color},
                                    {"outline_width", "0"},
                                    {"outline_width_unit", "MM"},
                                });
        Xml.writeEndElement();
    }

    // To be called between BeginLayer and the layer's closing, since the marker belongs to the
    // open layer. Its fixed name may recur, being outside the names QgisStyleXml keeps distinct.
    void MarkerSubSymbol(const TGisSymbol& symbol)
    {
        BeginSymbol("marker", "@@0", {});
        SvgMarkerLayer(symbol);
        Xml.writeEndElement();
    }

    // The one-pixel line of the base line and the hatches, about 0.265 mm wide and black by the
    // default Color of 0. With `drawn` false the layer is still written, but with the style "no",
    // so it shows nothing.
    void SimpleLineLayer(bool drawn)
    {
        TQgisSimpleLine line;
        line.WidthMm = ScreenPixelMm;
        SimpleLineLayer(line, drawn);
    }

    // Dashes keep round caps, as our pens have: both add half the pen at
    // each end. QGIS must not stretch or restart the pattern at corners,
    // since ours runs on round them.
    void SimpleLineLayer(const TQgisSimpleLine& line, bool drawn = true)
    {
        TProps props{
            {"line_color", QgisColor(line.Color)},
            {"line_style", drawn ? "solid" : "no"},
            {"line_width", Num(line.WidthMm)},
            {"line_width_unit", "MM"},
            {"offset", Num(line.OffsetMm)},
            {"offset_unit", "MM"},
            {"capstyle", "round"},
            {"joinstyle", "round"},
        };
        // For a repeat of 1000 and a stroke from -200 to 300, the dash covers run positions 300 to
        // 800: dash 5 mm, gap 5 mm, offset 7 mm. Entering the pattern at 7 mm leaves 3 mm of gap,
        // so the first dash starts 3 mm along the line, where ours does.
        if (line.Dashed) {
            props.insert(props.end(), {
                                          {"use_custom_dash", "1"},
                                          {"customdash", Num(line.DashMm) + ";" + Num(line.GapMm)},
                                          {"customdash_unit", "MM"},
                                          {"dash_pattern_offset", Num(line.DashOffsetMm)},
                                          {"dash_pattern_offset_unit", "MM"},
                                          {"align_dash_pattern", "0"},
                                          {"tweak_dash_pattern_on_corners", "0"},
                                      });
        }
        BeginLayer("SimpleLine", props);
        Xml.writeEndElement();
    }

    // Markers every repeat, turned with the segment under each (no
    // averaging of the direction, which QGIS would otherwise do over 4 mm).
    void MarkerLineLayer(const TQgisMarkerLine& marker)
    {
        // The same stroke as a marker, repeat 1000 and middle 50, gives an interval of 10 mm and a
        // first marker at 5.5 mm. The Sign has already been moved to its own middle, so the place
        // along the line must come from this offset alone.
        BeginLayer("MarkerLine", {
                                     {"placement", "interval"},
                                     {"interval", Num(marker.IntervalMm)},
                                     {"interval_unit", "MM"},
                                     {"offset_along_line", Num(marker.OffsetAlongMm)},
                                     {"offset_along_line_unit", "MM"},
                                     {"offset", "0"},
                                     {"offset_unit", "MM"},
                                     {"rotate", "1"},
                                     {"average_angle_length", "0"},
                                     {"average_angle_unit", "MM"},
                                 });
        MarkerSubSymbol(marker.Sign);
        Xml.writeEndElement();
    }

    void PointSymbol(const TGisSymbol& symbol, const QString& name)
    {
        BeginSymbol("marker", name, QgisSymbolTags(symbol));
        SvgMarkerLayer(symbol);
        Xml.writeEndElement();
    }

    // The base line of the fixed indices under the style's own layers.
    void LineSymbol(const TGisSymbol& symbol, int32_t index, const QString& name)
    {
        BeginSymbol("line", name, QgisSymbolTags(symbol));
        // Index 1 gives the base line alone, 34 the base line and the sign, 0 and 33 neither, and
        // other indices the sign alone.
        const bool baseLine = index == BaseLineOnly || index == BaseLineAndSymbol;
        const bool sign = index != NoLine && index != BaseLineOnly && index != NoLineEither;
        const std::vector<TQgisLineLayer> layers = sign ? QgisLineLayers(symbol) : std::vector<TQgisLineLayer>{};
        // The base line goes first so that the sign's layers lie over it. When there is nothing to
        // draw, as for index 0 or a sign without a positive Length, an undrawn line is written so
        // that the symbol still has a layer.
        if (baseLine || layers.empty())
            SimpleLineLayer(baseLine);
        for (const TQgisLineLayer& layer : layers) {
            if (layer.IsMarker)
                MarkerLineLayer(layer.Marker);
            else
                SimpleLineLayer(layer.Line);
        }
        Xml.writeEndElement();
    }

    void HatchLayer(double angle)
    {
        // Angles 0 and 90 are multiples of 90 and take the full period; 45 and 135 take the
        // shorter diagonal distance. The nested line below carries the same width as "line_width",
        // so the two should change together.
        BeginLayer("LinePatternFill",
                   {
                       // "angle" is what QGIS 3 writes, "lineangle" what older versions read.
                       {"angle", Num(angle)},
                       {"lineangle", Num(angle)},
                       {"distance", Num(int(angle) % 90 == 0 ? HatchPeriodMm : DiagonalHatchSpacingMm)},
                       {"distance_unit", "MM"},
                       {"line_width", Num(ScreenPixelMm)},
                       {"line_width_unit", "MM"},
                       {"offset", "0"},
                       {"offset_unit", "MM"},
                       {"color", Black},
                   });
        BeginSymbol("line", "@@0", {});
        SimpleLineLayer(true);
        // Closes the nested line symbol; the next call closes the pattern layer around it.
        Xml.writeEndElement();
        Xml.writeEndElement();
    }

    void SimpleFillLayer(bool solid)
    {
        BeginLayer("SimpleFill", {
                                     {"color", Black},
                                     {"style", solid ? "solid" : "no"},
                                     {"outline_color", Black},
                                     {"outline_style", "no"},
                                     {"outline_width", "0"},
                                     {"outline_width_unit", "MM"},
                                 });
        Xml.writeEndElement();
    }

    // Indices below 8 are the standard hatches whatever the symbol holds;
    // angles count anticlockwise from the horizontal, as QGIS counts them.
    void AreaSymbol(const TGisSymbol& symbol, int32_t index, const QString& name)
    {
        BeginSymbol("fill", name, QgisSymbolTags(symbol));
        // Here the symbol supplies just the name and tags; the look comes from the index. The
        // crossed styles are two hatch layers in one symbol, and a style not listed gets an empty
        // fill.
        if (index < FirstTileSymbol) {
            switch (AreaHatchStyle(index)) {
            case TBrushStyle::Solid: SimpleFillLayer(true); break;
            case TBrushStyle::BDiagonal: HatchLayer(45); break;
            case TBrushStyle::FDiagonal: HatchLayer(135); break;
            case TBrushStyle::Cross:
                HatchLayer(0);
                HatchLayer(90);
                break;
            case TBrushStyle::DiagCross:
                HatchLayer(45);
                HatchLayer(135);
                break;
            case TBrushStyle::Horizontal: HatchLayer(0); break;
            case TBrushStyle::Vertical: HatchLayer(90); break;
            default: SimpleFillLayer(false); break;
            }
        } else if (symbol.Length > 0 && symbol.Height > 0) {
            // Length is the step across and Height the step down: 800 by 600 puts a sign every 8
            // mm and 6 mm. Zero displacement keeps neighbouring rows and columns in line.
            BeginLayer("PointPatternFill", {
                                               {"distance_x", Mm(symbol.Length)},
                                               {"distance_x_unit", "MM"},
                                               {"distance_y", Mm(symbol.Height)},
                                               {"distance_y_unit", "MM"},
                                               {"displacement_x", "0"},
                                               {"displacement_x_unit", "MM"},
                                               {"displacement_y", "0"},
                                               {"displacement_y_unit", "MM"},
                                           });
            MarkerSubSymbol(symbol);
            Xml.writeEndElement();
        } else {
            // Nothing to repeat: the renderers fill nothing either.
            SimpleFillLayer(false);
        }
        Xml.writeEndElement();
    }
};

}  // namespace

QString QgisSymbolName(const TGisSymbol& symbol)
{
    const QString text = SymbolText(symbol);
    // The text is put in last, so a "%1" within a symbol's name stays as it is and is not taken
    // for a placeholder. An empty name leaves the code alone, without a trailing space.
    return text.isEmpty() ? QString::number(symbol.Code) : QString("%1 %2").arg(symbol.Code).arg(text);
}

QStringList QgisSymbolTags(const TGisSymbol& symbol)
{
    QStringList tags;
    const QStringList groups = SymbolGroupNames();
    const QStringList kinds = SymbolKindNames();
    // A group number without a name in the list still gets a tag, made from the number, so such
    // symbols can be found in QGIS too.
    if (symbol.Group >= 0 && symbol.Group < groups.size())
        tags << groups[symbol.Group];
    else
        tags << QString("группа %1").arg(symbol.Group);
    if (symbol.Kind < kinds.size())
        tags << kinds[symbol.Kind];
    else
        tags << QString("вид %1").arg(symbol.Kind);
    tags << QString("№ %1").arg(symbol.Number);
    tags << QString("1:%1–1:%2").arg(symbol.ScaleFrom).arg(symbol.ScaleTo);
    // Done last, over all the tags together, because BeginSymbol joins them with commas: "a, b"
    // left as it is would be read back as two tags.
    for (QString& tag : tags)
        tag.replace(',', ';');
    return tags;
}

QByteArray QgisStyleXml(const TGisSymbols& library, const std::vector<int32_t>& indices)
{
    QByteArray bytes;
    QXmlStreamWriter xml(&bytes);
    xml.setAutoFormatting(true);
    xml.setAutoFormattingIndent(1);
    xml.writeStartDocument();
    xml.writeDTD("<!DOCTYPE qgis_style>");
    xml.writeStartElement("qgis_style");
    xml.writeAttribute("version", "2");
    xml.writeStartElement("symbols");
    TStyleWriter writer(xml);
    QSet<QString> used;
    int64_t done = 0;
    for (const int32_t index : indices) {
        // Cancelling is checked before each symbol, while the document exists in memory alone and
        // the output path is still untouched.
        CheckCancel();
        // Skipped indices count as well, so that progress stays in step with the size of the list.
        ReportProgress(done++, int64_t(indices.size()));
        if (index < 0 || index >= int64_t(library.Items.size()))
            continue;
        QString name = QgisSymbolName(library.Items[std::size_t(index)]);
        // Among symbols with equal names the first in `indices` keeps the plain one: with "12
        // Bridge" at 3 and then at 7, the second becomes "12 Bridge #7". The final name is what
        // goes into `used`, so the insertion must follow the suffix.
        if (used.contains(name))
            name += QString(" #%1").arg(index);
        used.insert(name);
        writer.Symbol(library, index, name);
    }
    // Closes "symbols"; the second writeEndElement closes the root, with the empty "colorramps"
    // between them as a sibling of "symbols".
    xml.writeEndElement();
    xml.writeEmptyElement("colorramps");
    xml.writeEndElement();
    xml.writeEndDocument();
    return bytes;
}

bool WriteQgisStyle(const TGisSymbols& library, const std::vector<int32_t>& indices, const QString& path,
                    QString* error)
{
    // The whole document is built before the output is touched. On success *error keeps its
    // earlier content, and a null `error` is allowed, so callers should go by the returned value.
    const TOutputResult written = WriteOutputBytes(path, QgisStyleXml(library, indices));
    if (!written.Ok && error)
        *error = OutputFailureText(path, written);
    return written.Ok;
}
