/*
 * Turns the layers of a QGIS marker symbol into strokes and records what comes out differently.
 * MarkerStrokes walks the enabled layers in order and hands each to SimpleMarker or SvgMarker,
 * which append to one shared stroke list and one loss list; the SVG layers also share one budget.
 * Both read their text properties through ParseQgisColor and QgisMm, work in hundredths of a
 * millimetre with Y up, and use Place to turn, shift and round points. A layer of another class
 * leaves a loss entry and no strokes.
 */
#include "formats/qgis/QgisMarkers.h"

#include "formats/svg/SvgDrawing.h"
#include "formats/svg/SvgSymbols.h"

#include "library/GisMapTypes.h"
#include "render/geometry/Numbers.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <cmath>

namespace {

constexpr double Pi = 3.14159265358979323846;

// Our pens are round: QGIS's other caps and joins are drawn round here.
void NameCapsAndJoins(const QHash<QString, QString>& props, TSymbolLosses& losses)
{
    // A missing join style counts as bevel, so it is reported as a loss too.
    const QString join = props.value("joinstyle", "bevel");
    if (join != "round")
        losses.Add("joins", QString("%1 joins drawn round").arg(join));
}

// The colours and pen of one simple marker, read once and then applied to each stroke it yields.
// Colours hold red in the lowest byte, as ParseQgisColor packs them.
struct TMarkerLook {
    int32_t Fill = 0;
    bool Filled = true;
    int32_t Outline = 0;
    bool Outlined = true;
    int32_t Width = 0;  // 0.01 mm
};

// Works on its own copy of the stroke. Without an outline the pen takes the fill colour at width
// 0, so no edge of another colour shows around the shape.
TGisStroke Styled(TGisStroke s, const TMarkerLook& look, bool closedFill)
{
    s.BrushStyle = 0;
    s.BrushColor = closedFill ? look.Fill : 0xFFFFFF;
    s.PenColor = look.Outlined ? look.Outline : look.Fill;
    s.PenWidth = look.Outlined ? look.Width : 0;
    return s;
}

// Unit-radius outlines of QGIS's named shapes, Y up; empty for a shape we
// do not know. Open: drawn as lines in the outline colour.
std::vector<std::vector<std::pair<double, double>>> ShapeOutline(const QString& name, bool& open)
{
    open = false;
    // Corners start at the top (Pi / 2) and run counter-clockwise; `turn` shifts them all. The
    // octagon's Pi / 8 puts corners at 112.5 and 67.5 degrees, which gives it a flat top edge.
    auto regular = [](int n, double turn) {
        std::vector<std::pair<double, double>> pts;
        for (int i = 0; i < n; ++i) {
            const double a = Pi / 2 + turn + 2 * Pi * i / n;
            pts.push_back({std::cos(a), std::sin(a)});
        }
        return pts;
    };
    if (name == "square" || name == "rectangle")
        return {{{-1, 1}, {1, 1}, {1, -1}, {-1, -1}}};
    if (name == "diamond")
        return {{{0, 1}, {1, 0}, {0, -1}, {-1, 0}}};
    if (name == "triangle")
        return {{{0, 1}, {1, -1}, {-1, -1}}};
    if (name == "equilateral_triangle")
        return {regular(3, 0)};
    if (name == "pentagon")
        return {regular(5, 0)};
    if (name == "hexagon")
        return {regular(6, 0)};
    if (name == "octagon")
        return {regular(8, Pi / 8)};
    if (name == "star") {
        std::vector<std::pair<double, double>> pts;
        const double inner = 0.3820;
        // Ten corners 36 degrees apart: even ones are the tips at radius 1, odd ones the notches
        // at the inner radius.
        for (int i = 0; i < 10; ++i) {
            const double a = Pi / 2 + Pi * i / 5;
            const double r = i % 2 ? inner : 1;
            pts.push_back({r * std::cos(a), r * std::sin(a)});
        }
        return {pts};
    }
    // The shapes from here on are separate lines, one inner list each; the flag is taken back
    // below for an unknown name.
    open = true;
    if (name == "cross")
        return {{{-1, 0}, {1, 0}}, {{0, 1}, {0, -1}}};
    if (name == "cross2" || name == "x")
        return {{{-1, 1}, {1, -1}}, {{-1, -1}, {1, 1}}};
    if (name == "line")
        return {{{0, 1}, {0, -1}}};
    open = false;
    return {};
}

// Turns the point about the origin, adds the offset and rounds only at the end, so callers should
// pass unrounded values. With angle 90 and no offset, (0, 100) goes to (100, 0): up becomes right.
TPoint Place(double x, double y, double angleDeg, double dx, double dy)
{
    // QGIS turns markers clockwise on the page; our Y is up.
    const double a = -angleDeg * Pi / 180;
    const double rx = x * std::cos(a) - y * std::sin(a), ry = x * std::sin(a) + y * std::cos(a);
    return {RoundHalfEven(rx + dx), RoundHalfEven(ry + dy)};
}

void SimpleMarker(const QHash<QString, QString>& props, std::vector<TGisStroke>& out, TSymbolLosses& losses)
{
    TMarkerLook look;
    int alpha = 255;
    ParseQgisColor(props.value("color", "255,0,0,255"), look.Fill, alpha);
    // Alpha only switches the fill on or off: 0 means no fill, while 128 gives a full-strength
    // fill and a loss entry.
    look.Filled = alpha > 0;
    if (alpha > 0 && alpha < 255)
        losses.Add("effect", "a translucent fill drawn opaque");
    int outlineAlpha = 255;
    ParseQgisColor(props.value("outline_color", "0,0,0,255"), look.Outline, outlineAlpha);
    look.Outlined = outlineAlpha > 0 && props.value("outline_style", "solid") != "no";
    // Millimetres become hundredths here: a width of 0.26 mm is stored as 26.
    look.Width =
        RoundHalfEven(QgisMm(props.value("outline_width", "0"), props.value("outline_width_unit", "MM"), losses) * 100);
    if (!look.Filled && !look.Outlined)
        return;
    NameCapsAndJoins(props, losses);
    const double size = QgisMm(props.value("size", "2"), props.value("size_unit", "MM"), losses) * 100;
    const double r = size / 2;
    const double angle = props.value("angle", "0").toDouble();
    const QStringList offset = props.value("offset", "0,0").split(',');
    const QString unit = props.value("offset_unit", "MM");
    const double dx = QgisMm(offset.value(0, "0"), unit, losses) * 100;
    // The vertical offset is negated because QGIS counts it down the page: "0,1" in millimetres
    // gives dy = -100.
    const double dy = -QgisMm(offset.value(1, "0"), unit, losses) * 100;
    const QString name = props.value("name", "circle");
    if (name == "circle") {
        if (look.Filled) {
            // An oval is given by two opposite corners of its box. Size 2 mm makes r = 100 and,
            // without an offset, the corners (-100, 100) and (100, -100). The angle is passed as 0
            // since turning a circle changes nothing.
            const TPoint a = Place(-r, r, 0, dx, dy), b = Place(r, -r, 0, dx, dy);
            out.push_back(Styled(MakeStroke(skOval, {a, b}), look, true));
            return;
        }
        // Our ovals always fill: a ring alone is a closed line, in chords
        // within half a unit of the circle.
        const int n = std::clamp(int(std::ceil(Pi / std::acos(std::max(-1.0, 1 - 0.5 / std::max(r, 1.0))))), 8, 4096);
        // The chord count comes from the largest gap between chord and arc, r * (1 - cos(Pi / n)),
        // held to 0.5. For r = 100, Pi / acos(0.995) is about 31.4, so n = 32. Taking r as at
        // least 1 keeps the acos argument at 0.5 or more, and the clamp gives tiny rings 8 chords.
        std::vector<TPoint> pts;
        // Runs to n inclusive, so the first point is repeated and the ring closes.
        for (int i = 0; i <= n; ++i)
            pts.push_back(Place(r * std::cos(2 * Pi * i / n), r * std::sin(2 * Pi * i / n), 0, dx, dy));
        TGisStroke ring = MakeStroke(skPolyline, pts);
        ring.PenColor = look.Outline;
        ring.PenWidth = look.Width;
        out.push_back(ring);
        return;
    }
    bool open = false;
    const auto rings = ShapeOutline(name, open);
    if (rings.empty()) {
        losses.Add("layer", QString("the simple marker shape \"%1\" drawn as a circle").arg(name));
        const TPoint a = Place(-r, r, 0, dx, dy), b = Place(r, -r, 0, dx, dy);
        out.push_back(Styled(MakeStroke(skOval, {a, b}), look, true));
        return;
    }
    for (const auto& ring : rings) {
        std::vector<TPoint> pts;
        for (const auto& [x, y] : ring)
            pts.push_back(Place(x * r, y * r, angle, dx, dy));
        if (open) {
            // QGIS draws these shapes with the outline colour only.
            const QString cap = props.value("cap_style", "square");
            if (cap != "round")
                losses.Add("caps", QString("%1 line caps drawn round").arg(cap));
            TGisStroke line = MakeStroke(skPolyline, pts);
            line.PenColor = look.Outline;
            line.PenWidth = look.Width;
            out.push_back(line);
        } else if (look.Filled) {
            out.push_back(Styled(MakeStroke(skPolygon, pts), look, true));
        } else {
            // A polyline does not close itself, so the first corner is added again to draw the
            // last side.
            pts.push_back(pts.front());
            TGisStroke line = MakeStroke(skPolyline, pts);
            line.PenColor = look.Outline;
            line.PenWidth = look.Width;
            out.push_back(line);
        }
    }
}

// Red sits in the lowest byte, so it is written first: "255,128,0,255" becomes #ff8000. Alpha is
// dropped, and text that does not parse gives black.
QString HexColor(const QString& qgis)
{
    int32_t color = 0;
    int alpha = 255;
    if (!ParseQgisColor(qgis, color, alpha))
        return "#000000";
    return QString("#%1%2%3")
        .arg(color & 0xFF, 2, 16, QChar('0'))
        .arg((color >> 8) & 0xFF, 2, 16, QChar('0'))
        .arg((color >> 16) & 0xFF, 2, 16, QChar('0'));
}

// The name is either the drawing itself in base64 or a path, taken from the QGIS folder when
// relative. An empty result stands for each kind of failure; `where` is set before the file is
// tried so that the caller can name it in the loss.
QByteArray SvgMarkerBytes(const QString& name, QString& where)
{
    if (name.startsWith("base64:")) {
        where = "the style";
        return QByteArray::fromBase64(name.mid(7).toLatin1());
    }
    QString path = name;
    if (QFileInfo(path).isRelative())
        path = QgisSvgFolder() + "/" + name;
    where = path;
    QFile file(path);
    // Only regular files, and none beyond the SVG reader's limit.
    if (!QFileInfo(path).isFile() || QFileInfo(path).size() > 64 * 1024 * 1024 || !file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

// Puts the layer's colours into the SVG text, has the SVG reader scale it to the layer's size,
// then turns and shifts the strokes of the first symbol read. A drawing that cannot be found or
// read leaves a loss entry and no strokes.
void SvgMarker(const QHash<QString, QString>& props, std::vector<TGisStroke>& out, TSymbolLosses& losses,
               TSvgBudget& budget)
{
    QString where;
    QByteArray svg = SvgMarkerBytes(props.value("name"), where);
    if (svg.isEmpty()) {
        losses.Add("layer", QString("the SVG marker %1 was not found; left out").arg(where));
        return;
    }
    // QGIS's colour parameters take the layer's colours.
    QString text = QString::fromUtf8(svg);
    // The match runs on to the next quote or semicolon, so a default colour after the parameter
    // goes too: fill="param(fill) #FFF" becomes fill="#ff0000" for a red layer. Parameters such as
    // param(fill-opacity) do not match.
    text.replace(QRegularExpression(R"(param\(fill\)[^"';]*)"), HexColor(props.value("color", "0,0,0,255")));
    text.replace(QRegularExpression(R"(param\(outline\)[^"';]*)"), HexColor(props.value("outline_color", "0,0,0,255")));
    TImportOptions options;
    options.SizeMm = QgisMm(props.value("size", "4"), props.value("size_unit", "MM"), losses);
    const TImportResult read = ReadSvgBytes(text.toUtf8(), where, "marker", options, nullptr, &budget);
    if (!read.Ok || read.Library.Items.empty()) {
        losses.Add("layer", QString("the SVG marker could not be read (%1); left out").arg(read.Error));
        return;
    }
    // Only the strokes are taken over, so a loss about the symbol's name has no bearing on the
    // marker.
    for (const TLoss& l : read.Losses.Symbols.front().Losses)
        if (l.Tag != "name")
            losses.Add(l.Tag, l.Detail);
    const double angle = props.value("angle", "0").toDouble();
    const QStringList offset = props.value("offset", "0,0").split(',');
    const QString unit = props.value("offset_unit", "MM");
    const double dx = QgisMm(offset.value(0, "0"), unit, losses) * 100;
    const double dy = -QgisMm(offset.value(1, "0"), unit, losses) * 100;
    for (TGisStroke s : read.Library.Items.front().Strokes) {
        // Two-point ovals are stored as an upright box, which cannot express a turn. A box with
        // equal sides is a circle and looks the same at any angle, so only unequal sides are
        // reported.
        const bool turnable = s.Kind != skOval || s.Points.size() != 2;
        if (!turnable && angle != 0 && s.Points.size() == 2 &&
            std::abs(s.Points[0].X - s.Points[1].X) != std::abs(s.Points[0].Y - s.Points[1].Y))
            losses.Add("layer", "an ellipse of a turned SVG marker kept upright");
        // Two corners cannot describe a turned rectangle, so it becomes a polygon first: (0, 0)
        // and (4, 2) give (0, 0), (4, 0), (4, 2), (0, 2). This must come before the points are
        // turned.
        if (s.Kind == skRectangle && angle != 0 && s.Points.size() == 2) {
            const TPoint a = s.Points[0], b = s.Points[1];
            s.Kind = skPolygon;
            s.Points = {a, {b.X, a.Y}, b, {a.X, b.Y}};
        }
        if (turnable) {
            for (TPoint& p : s.Points)
                p = Place(p.X, p.Y, angle, dx, dy);
        } else {
            // An oval's centre turns; its box stays upright.
            const double cx = (s.Points[0].X + s.Points[1].X) / 2.0, cy = (s.Points[0].Y + s.Points[1].Y) / 2.0;
            const TPoint c = Place(cx, cy, angle, dx, dy);
            // The shift is rounded once and applied to both corners, so the box keeps its exact
            // width and height.
            const int32_t ox = RoundHalfEven(c.X - cx), oy = RoundHalfEven(c.Y - cy);
            for (TPoint& p : s.Points)
                p = {p.X + ox, p.Y + oy};
        }
        // The points have moved, so the bounds that came with the stroke no longer fit.
        UpdateStrokeBounds(s);
        out.push_back(s);
    }
}

}  // namespace

// The environment is read on each call; an unset or empty variable gives the default folder.
QString QgisSvgFolder()
{
    const QString folder = qEnvironmentVariable("GLYPHSMITH_QGIS_SVG");
    return folder.isEmpty() ? QString("/usr/share/qgis/svg") : folder;
}

// Takes "r,g,b" or "r,g,b,a" and packs red lowest: "255,128,0" gives 33023 with alpha 255. Numbers
// outside 0 to 255 are clamped and parts after the fourth ignored. The outputs are written only on
// success, so on false the caller's own defaults stand.
bool ParseQgisColor(const QString& text, int32_t& color, int& alpha)
{
    const QStringList parts = text.split(',');
    if (parts.size() < 3)
        return false;
    int c[4] = {0, 0, 0, 255};
    for (int i = 0; i < std::min<int>(4, int(parts.size())); ++i) {
        bool ok = false;
        c[i] = std::clamp(parts[i].trimmed().toInt(&ok), 0, 255);
        if (!ok)
            return false;
    }
    color = c[0] | (c[1] << 8) | (c[2] << 16);
    alpha = c[3];
    return true;
}

double QgisMm(const QString& value, const QString& unit, TSymbolLosses& losses)
{
    // Text such as "nan" or "inf" parses as a number, hence the separate finite check; such values
    // and unreadable text count as 0.
    bool ok = false;
    double v = value.toDouble(&ok);
    if (!ok || !std::isfinite(v))
        v = 0;
    // Sizes beyond what a sign can hold are cut down before rounding.
    v = std::clamp(v, -1e6, 1e6);
    if (unit.isEmpty() || unit == "MM")
        return v;
    // Points are 72 to the inch and pixels are taken as 96 to the inch, so 72 points and 96 pixels
    // both give 25.4 mm.
    if (unit == "Point")
        return v * 25.4 / 72;
    if (unit == "Inch")
        return v * 25.4;
    if (unit == "Pixel")
        return v * 25.4 / 96;
    losses.Add("range", QString("a size in %1 taken as millimetres").arg(unit));
    return v;
}

std::vector<TGisStroke> MarkerStrokes(const TQgisSymbolDef& marker, TSymbolLosses& losses, TSvgBudget& budget)
{
    std::vector<TGisStroke> out;
    // Strokes are appended in layer order. Disabled layers are skipped without a loss entry.
    for (const TQgisLayerDef& layer : marker.Layers) {
        if (!layer.Enabled)
            continue;
        if (layer.Class == "SimpleMarker")
            SimpleMarker(layer.Props, out, losses);
        else if (layer.Class == "SvgMarker")
            SvgMarker(layer.Props, out, losses, budget);
        else
            losses.Add("layer", QString("the %1 layer was left out").arg(layer.Class));
    }
    return out;
}
