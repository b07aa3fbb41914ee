/*
 * Turns the symbols of a parsed QGIS style into library symbols, keeping one entry per symbol that
 * names whatever was lost on the way. Bytes are first parsed into a tree of symbols and layers,
 * then each marker, line or fill goes through its own reader, which gathers strokes about the
 * origin and derives the symbol's Length and Height from them or from the repeat. Lengths are held
 * as 0.01 mm in doubles and rounded only when points, widths and frames are made. Each reader
 * writes to the same loss entry, and one SVG budget runs through the whole style.
 */
#include "formats/qgis/QgisStyleImport.h"

#include "formats/qgis/QgisMarkers.h"
#include "formats/qgis/QgisStyleTree.h"
#include "formats/svg/SvgDrawing.h"
#include "formats/svg/SvgSymbols.h"

#include "render/symbols/AreaCommon.h"
#include "formats/GlbFormat.h"
#include "library/ModelEdits.h"
#include "render/geometry/Numbers.h"
#include "library/SymbolLists.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace {

constexpr double Sqrt2 = 1.41421356237309505;
// A line style or fill with nothing periodic in it repeats every 10 mm.
constexpr double DefaultRepeatHmm = 1000;

// Reads a length and its unit from two keys and scales millimetres to 0.01 mm: "0.26" in "MM"
// gives 26. A missing unit counts as millimetres, a missing value as `fallback`.
double Prop(const QHash<QString, QString>& props, const char* key, const char* unitKey, TSymbolLosses& losses,
            const char* fallback = "0")
{
    return QgisMm(props.value(key, fallback), props.value(unitKey, "MM"), losses) * 100;
}

// Folds x into one period. fmod keeps the sign of x, so a negative remainder is lifted by one
// period: Wrap(-30, 100) is 70. The period must be above zero.
double Wrap(double x, double period)
{
    const double r = std::fmod(x, period);
    return r < 0 ? r + period : r;
}

TGisStroke Line(std::vector<TPoint> points, int32_t color, int32_t width)
{
    TGisStroke s = MakeStroke(skPolyline, std::move(points));
    s.PenColor = color;
    s.PenWidth = width;
    return s;
}

// Each stroke's points moved by (dx, dy).
void Move(std::vector<TGisStroke>& strokes, int32_t dx, int32_t dy)
{
    for (TGisStroke& s : strokes) {
        for (TPoint& p : s.Points)
            p = {WrapAdd(p.X, dx), WrapAdd(p.Y, dy)};
        // The bounds kept with a stroke follow from its points, so they are worked out again after
        // the move.
        UpdateStrokeBounds(s);
    }
}

// One simple line layer as read, with widths and distances in 0.01 mm. A Pattern that is not empty
// has a total above zero once ReadSimpleLine has returned true, which AddSimpleLine needs because
// it divides by it.
struct TSimpleLine {
    int32_t Color = 0;
    int32_t Width = 0;
    double OffsetY = 0;  // ours: +Y is left of travel
    std::vector<double> Pattern;  // dash, gap, dash, gap ... in 0.01 mm; empty: solid
    double PatternOffset = 0;
};

// Returns false when the layer draws nothing, by its style or a fully transparent colour, and the
// caller then leaves it out. What the strokes here cannot show is added to the losses, and the
// line is still read.
bool ReadSimpleLine(const QHash<QString, QString>& props, TSimpleLine& line, TSymbolLosses& losses)
{
    const QString style = props.value("line_style", "solid");
    if (style == "no")
        return false;
    int alpha = 255;
    ParseQgisColor(props.value("line_color", props.value("color", "0,0,0,255")), line.Color, alpha);
    if (alpha == 0)
        return false;
    if (alpha < 255)
        losses.Add("effect", "a translucent line drawn opaque");
    const double width = Prop(props, "line_width", "line_width_unit", losses, "0.26");
    line.Width = RoundHalfEven(width);
    // The sign turns because +Y is left of travel here: an offset of 1 mm in the style becomes
    // -100.
    line.OffsetY = -Prop(props, "offset", "offset_unit", losses);
    // A style that gives no cap or join is taken as square and bevel, so it is reported as well;
    // only an explicit "round" passes without a loss.
    const QString cap = props.value("capstyle", "square");
    if (cap != "round")
        losses.Add("caps", QString("%1 line caps drawn round").arg(cap));
    const QString join = props.value("joinstyle", "bevel");
    if (join != "round")
        losses.Add("joins", QString("%1 joins drawn round").arg(join));
    // A custom dash wins over the named line style, even over "solid". The list is split at
    // semicolons, so "5;2" in millimetres becomes 500, 200.
    if (props.value("use_custom_dash") == "1") {
        for (const QString& v : props.value("customdash").split(';', Qt::SkipEmptyParts))
            line.Pattern.push_back(QgisMm(v, props.value("customdash_unit", "MM"), losses) * 100);
    } else if (style != "solid") {
        // Qt's pen patterns, in pen widths.
        const double w = std::max(width, 26.0);
        // The pen width used for dashes is at least 26 (0.26 mm), so that a line of zero width
        // still gets dashes with a length. Such a line in the "dash" style gets 104 on and 52 off.
        if (style == "dash")
            line.Pattern = {4 * w, 2 * w};
        else if (style == "dot")
            line.Pattern = {1 * w, 2 * w};
        else if (style == "dash dot")
            line.Pattern = {4 * w, 2 * w, 1 * w, 2 * w};
        else if (style == "dash dot dot")
            line.Pattern = {4 * w, 2 * w, 1 * w, 2 * w, 1 * w, 2 * w};
        else
            losses.Add("dashes", QString("the line style \"%1\" drawn solid").arg(style));
    }
    if (line.Pattern.size() % 2)
        line.Pattern.insert(line.Pattern.end(), line.Pattern.begin(), line.Pattern.end());
    // Negative entries count as zero. A pattern that adds up to nothing is cleared and the line
    // becomes solid, since it would otherwise give a zero period.
    double period = 0;
    for (double v : line.Pattern)
        period += std::max(0.0, v);
    if (!(period > 0))
        line.Pattern.clear();
    line.PatternOffset = Prop(props, "dash_pattern_offset", "dash_pattern_offset_unit", losses);
    return true;
}

// The length of one pass of the pattern, with the same clamping as in ReadSimpleLine; 0 for a
// solid line.
double Period(const TSimpleLine& line)
{
    double period = 0;
    for (double v : line.Pattern)
        period += std::max(0.0, v);
    return period;
}

// A line's strokes over one repeat of `length`, the copies lying end to end
// from the line's start as the line renderer lays them.
void AddSimpleLine(const TSimpleLine& line, double length, std::vector<TGisStroke>& out, TSymbolLosses& losses)
{
    // The repeat is centred on the origin, so x runs from -length / 2 to length / 2 and the line's
    // offset becomes the y of its strokes.
    const int32_t y = RoundHalfEven(line.OffsetY);
    if (line.Pattern.empty()) {
        out.push_back(Line({{RoundHalfEven(-length / 2), y}, {RoundHalfEven(length / 2), y}}, line.Color, line.Width));
        return;
    }
    // The pattern must fill the repeat a whole number of times, so it is stretched or squeezed to
    // fit. With a repeat of 1000 and a pattern of 400, 200, the ratio 1.67 rounds to 2 copies.
    // These would need 1200, so the scale is 0.833 and each copy becomes a dash of 333 and a gap
    // of 167.
    const double period = Period(line);
    int copies = std::max(1, int(std::lround(length / period)));
    if (std::abs(copies * period - length) > 0.5)
        losses.Add("dashes",
                   QString("a dash pattern of %1 mm fitted to a repeat of %2 mm").arg(period / 100).arg(length / 100));
    // The cap bounds the number of strokes. It comes before the scale is worked out, so the capped
    // copies still fill the whole repeat, with longer dashes.
    copies = std::min(copies, 1000);
    const double scale = length / (copies * period);
    double at = 0;
    for (int c = 0; c < copies; ++c)
        for (std::size_t i = 0; i + 1 < line.Pattern.size(); i += 2) {
            const double dash = std::max(0.0, line.Pattern[i]) * scale;
            // The offset shifts the pattern back along the line, and wrapping brings each start
            // into the repeat. A dash that starts near the end stays one stroke and may reach past
            // length / 2.
            const double from = Wrap(at - line.PatternOffset, length);
            // The position moves on before an empty dash is skipped, so that the gap after it
            // still counts.
            at += (std::max(0.0, line.Pattern[i]) + std::max(0.0, line.Pattern[i + 1])) * scale;
            if (dash <= 0)
                continue;
            const double least = from - length / 2;
            out.push_back(Line({{RoundHalfEven(least), y}, {RoundHalfEven(least + dash), y}}, line.Color, line.Width));
        }
}

// One marker line layer in 0.01 mm: the spacing, the shift along and across the line, and the
// marker's strokes about its own origin, not yet moved to their place in the repeat.
struct TMarkerLine {
    double Interval = 0;
    double Along = 0;
    double OffsetY = 0;
    std::vector<TGisStroke> Strokes;
};

// Returns false when the marker has no strokes, be it for want of a sub-symbol or because nothing
// in it could be drawn; the layer then has no say in the repeat either.
bool ReadMarkerLine(const TQgisLayerDef& layer, TMarkerLine& marker, TSymbolLosses& losses, TSvgBudget& budget)
{
    const QHash<QString, QString>& props = layer.Props;
    // The placement is found under either of two keys and lowered, so that "Interval" and
    // "interval" match. A value that names an interval among other placements raises no loss.
    const QString placement = props.value("placement", props.value("placements", "interval")).toLower();
    if (!placement.contains("interval"))
        losses.Add("mid-symbols", QString("markers placed by \"%1\" placed at an interval here").arg(placement));
    marker.Interval = Prop(props, "interval", "interval_unit", losses, "3");
    marker.Along = Prop(props, "offset_along_line", "offset_along_line_unit", losses);
    marker.OffsetY = -Prop(props, "offset", "offset_unit", losses);
    if (props.value("rotate", "1") == "0")
        losses.Add("mid-symbols", "markers that keep upright turn with the line here");
    if (layer.SubSymbol)
        marker.Strokes = MarkerStrokes(*layer.SubSymbol, losses, budget);
    return !marker.Strokes.empty();
}

// What our export writes as tags: the group's name, the kind's, "№ N" and
// "1:a–1:b". True when they are there.
bool ReadOwnTags(const QString& tags, TGisSymbol& symbol)
{
    // Only the "№ N" tag marks a style as our own. Scale and group tags are applied wherever they
    // are found but do not count as proof.
    bool own = false;
    const QStringList groups = SymbolGroupNames();
    for (QString tag : tags.split(',', Qt::SkipEmptyParts)) {
        tag = tag.trimmed();
        const QRegularExpressionMatch number = QRegularExpression(R"(^№ (-?\d+)$)").match(tag);
        const QRegularExpressionMatch scale = QRegularExpression(R"(^1:(-?\d+)–1:(-?\d+)$)").match(tag);
        const QRegularExpressionMatch group = QRegularExpression(R"(^группа (-?\d+)$)").match(tag);
        int g = -1;
        // Tags are separated by commas, so a group name that holds a comma is compared with
        // semicolons in its place. A group may also come as a number, in the form matched above.
        for (int i = 0; i < groups.size(); ++i)
            if (QString(groups[i]).replace(',', ';') == tag)
                g = i;
        if (number.hasMatch()) {
            symbol.Number = number.captured(1).toInt();
            own = true;
        } else if (scale.hasMatch()) {
            // "1:25000–1:100000" gives a ScaleFrom of 25000 and a ScaleTo of 100000.
            symbol.ScaleFrom = scale.captured(1).toInt();
            symbol.ScaleTo = scale.captured(2).toInt();
        } else if (group.hasMatch()) {
            symbol.Group = group.captured(1).toInt();
        } else if (g >= 0) {
            symbol.Group = g;
        }
    }
    return own;
}

// Length and Height: twice the reach of the strokes from the origin.
void FrameFromStrokes(TGisSymbol& symbol)
{
    // 64 bits keep both the absolute value of the lowest 32-bit coordinate and the doubling from
    // overflowing. Points from x = -150 to 400 give a Length of 800, since the frame is symmetric
    // about the origin.
    int64_t x = 0, y = 0;
    for (const TGisStroke& s : symbol.Strokes)
        for (const TPoint& p : s.Points) {
            x = std::max<int64_t>(x, std::abs(int64_t(p.X)));
            y = std::max<int64_t>(y, std::abs(int64_t(p.Y)));
        }
    symbol.Length = int32_t(std::min<int64_t>(2 * x, INT32_MAX));
    symbol.Height = int32_t(std::min<int64_t>(2 * y, INT32_MAX));
}

// Works in two passes. The first reads the layers and settles the repeat, the second lays their
// strokes over it. A solid line may come before the marker line that fixes the repeat, so no
// stroke can be made until all layers are read.
void ReadLineSymbol(const TQgisSymbolDef& def, TGisSymbol& symbol, TSymbolLosses& losses, bool own, TSvgBudget& budget)
{
    // IsMarker tells which of the two members was filled.
    struct TLayer {
        bool IsMarker = false;
        TSimpleLine Simple;
        TMarkerLine Marker;
    };
    std::vector<TLayer> layers;
    double length = 0;
    for (const TQgisLayerDef& layer : def.Layers) {
        if (!layer.Enabled)
            continue;
        TLayer l;
        if (layer.Class == "SimpleLine") {
            if (!ReadSimpleLine(layer.Props, l.Simple, losses))
                continue;
            // The first layer with a dash period or an interval sets the repeat for the whole
            // symbol; later ones are fitted to it or placed at it, with a loss when they differ.
            if (length <= 0 && !l.Simple.Pattern.empty())
                length = Period(l.Simple);
        } else if (layer.Class == "MarkerLine") {
            l.IsMarker = true;
            if (!ReadMarkerLine(layer, l.Marker, losses, budget))
                continue;
            if (length <= 0 && l.Marker.Interval > 0)
                length = l.Marker.Interval;
        } else {
            losses.Add("layer", QString("the %1 layer was left out").arg(layer.Class));
            continue;
        }
        layers.push_back(std::move(l));
    }
    if (!(length > 0)) {
        length = DefaultRepeatHmm;
        if (own)
            losses.Add("attributes", "the repeat (Length) of a solid line style is not in the style; 10 mm taken");
    }
    // Keeps the repeat, and the coordinates taken from it, within 32 bits after rounding.
    length = std::min(length, 1e8);
    std::vector<TGisStroke> strokes;
    for (const TLayer& l : layers) {
        if (!l.IsMarker) {
            AddSimpleLine(l.Simple, length, strokes, losses);
            continue;
        }
        if (std::abs(l.Marker.Interval - length) > 0.5)
            losses.Add(
                "mid-symbols",
                QString("markers every %1 mm placed every %2 mm").arg(l.Marker.Interval / 100).arg(length / 100));
        // Our export puts a marker's middle at Wrap(Length / 2 + middle).
        const double middle = Wrap(l.Marker.Along, length) - length / 2;
        // With a repeat of 300, an Along of 0 gives a middle of -150, the start of the repeat, and
        // an Along of 150 gives 0, its centre. The strokes are copied because the layer is read as
        // const.
        std::vector<TGisStroke> moved = l.Marker.Strokes;
        Move(moved, RoundHalfEven(middle), RoundHalfEven(l.Marker.OffsetY));
        strokes.insert(strokes.end(), moved.begin(), moved.end());
    }
    // The order matters: the frame is measured from the strokes set just before, and its Length is
    // then replaced by the repeat, so that only the Height comes from the drawing.
    SetStrokes(symbol, strokes);
    FrameFromStrokes(symbol);
    symbol.Length = RoundHalfEven(length);
    if (own)
        losses.Add("attributes", "the frame's height (Height) is not in the style; taken from the drawing");
}

// The repeat of an area fill in 0.01 mm, one for all layers of a symbol. Zero sides mean that no
// layer has set it yet.
struct TTile {
    double W = 0, H = 0;
    bool Known() const { return W > 0 && H > 0; }
};

// The first layer to give a repeat wins. A later one that differs by more than 0.005 mm is only
// reported.
void SetTile(TTile& tile, double w, double h, TSymbolLosses& losses)
{
    if (!tile.Known()) {
        tile = {w, h};
    } else if (std::abs(tile.W - w) > 0.5 || std::abs(tile.H - h) > 0.5) {
        losses.Add("area", "fill layers of different repeats drawn at the first one's repeat");
    }
}

// Parallel lines `spacing` apart at `angle` degrees (anticlockwise from
// the horizontal, as QGIS counts), as one line across a tile.
void AddHatch(double angle, double spacing, int32_t color, int32_t width, TTile& tile, std::vector<TGisStroke>& out,
              TSymbolLosses& losses)
{
    // A line has no direction, so angles are folded into half a turn and then taken to the nearest
    // 45 degrees. 170 goes to 180, which folds to 0 and is drawn horizontal, with a loss.
    double a = Wrap(angle, 180);
    const double nearest = std::round(a / 45) * 45;
    if (std::abs(a - nearest) > 1e-6)
        losses.Add("area", QString("hatch lines at %1° drawn at %2°").arg(a).arg(Wrap(nearest, 180)));
    const int step = int(Wrap(nearest, 180) / 45);
    // Diagonals run from corner to corner, so that they join up from tile to tile, and such lines
    // lie side / √2 apart. The side is therefore the spacing times √2: 500 gives 707.
    const double side = step % 2 ? spacing * Sqrt2 : spacing;
    SetTile(tile, side, side, losses);
    const int32_t h = RoundHalfEven(side / 2);
    switch (step) {
    case 0: out.push_back(Line({{-h, 0}, {h, 0}}, color, width)); break;
    case 1: out.push_back(Line({{-h, -h}, {h, h}}, color, width)); break;
    case 2: out.push_back(Line({{0, h}, {0, -h}}, color, width)); break;
    default: out.push_back(Line({{-h, h}, {h, -h}}, color, width)); break;
    }
}

// Lays the strokes of all layers over one tile centred on the origin, whose sides become the
// symbol's Length and Height. `index` is the symbol's position in the library and serves only for
// the loss at the end.
void ReadFillSymbol(const TQgisSymbolDef& def, TGisSymbol& symbol, TSymbolLosses& losses, std::size_t index,
                    TSvgBudget& budget)
{
    TTile tile;
    std::vector<TGisStroke> strokes;
    for (const TQgisLayerDef& layer : def.Layers) {
        if (!layer.Enabled)
            continue;
        const QHash<QString, QString>& props = layer.Props;
        if (layer.Class == "SimpleFill") {
            const QString style = props.value("style", "solid");
            int32_t color = 0;
            int alpha = 255;
            ParseQgisColor(props.value("color", "0,0,0,255"), color, alpha);
            // Checked before the brush style, so an outline is reported even when the fill itself
            // is empty.
            if (props.value("outline_style", "solid") != "no" &&
                Prop(props, "outline_width", "outline_width_unit", losses, "0.26") > 0)
                losses.Add("borders", "the fill's outline is not drawn: an area fill here has no border");
            if (style == "no" || alpha == 0)
                continue;
            if (alpha < 255)
                losses.Add("effect", "a translucent fill drawn opaque");
            const double hatch = HatchPeriodHmm;
            if (style == "horizontal" || style == "cross") {
                AddHatch(0, hatch, color, 0, tile, strokes, losses);
            }
            if (style == "vertical" || style == "cross") {
                AddHatch(90, hatch, color, 0, tile, strokes, losses);
            }
            // Dividing by √2 here undoes the factor in AddHatch, so the diagonal brushes get the
            // same tile side as the horizontal and vertical ones.
            if (style == "b_diagonal" || style == "diagonal_x")
                AddHatch(45, hatch / Sqrt2, color, 0, tile, strokes, losses);
            if (style == "f_diagonal" || style == "diagonal_x")
                AddHatch(135, hatch / Sqrt2, color, 0, tile, strokes, losses);
            if (style == "solid" || style.startsWith("dense")) {
                if (style != "solid")
                    losses.Add("pattern", QString("the \"%1\" brush drawn solid").arg(style));
                SetTile(tile, DefaultRepeatHmm, DefaultRepeatHmm, losses);
                // The box takes the tile's sides, not the default ones, because an earlier layer
                // may already have set the repeat; it then still covers the tile exactly.
                const int32_t hw = RoundHalfEven(tile.W / 2), hh = RoundHalfEven(tile.H / 2);
                TGisStroke box = MakeStroke(skRectangle, {{-hw, hh}, {hw, -hh}});
                box.BrushColor = color;
                box.PenColor = color;
                strokes.push_back(box);
            }
        } else if (layer.Class == "LinePatternFill") {
            const double angle = props.value("lineangle", props.value("angle", "45")).toDouble();
            const double distance = Prop(props, "distance", "distance_unit", losses, "5");
            if (Prop(props, "offset", "offset_unit", losses) != 0)
                losses.Add("area", "the hatch's offset dropped");
            TSimpleLine line;
            line.Width = RoundHalfEven(Prop(props, "line_width", "line_width_unit", losses, "0.26"));
            int alpha = 255;
            ParseQgisColor(props.value("color", "0,0,0,255"), line.Color, alpha);
            // The layer's own width and colour serve as defaults. The first enabled simple line of
            // the sub-symbol that can be drawn replaces them, and the rest are ignored.
            if (layer.SubSymbol)
                for (const TQgisLayerDef& sub : layer.SubSymbol->Layers)
                    if (sub.Enabled && sub.Class == "SimpleLine" && ReadSimpleLine(sub.Props, line, losses)) {
                        if (!line.Pattern.empty())
                            losses.Add("dashes", "dashed hatch lines drawn solid");
                        break;
                    }
            if (distance > 0)
                AddHatch(angle, distance, line.Color, line.Width, tile, strokes, losses);
        } else if (layer.Class == "PointPatternFill") {
            const double dx = Prop(props, "distance_x", "distance_x_unit", losses, "15");
            const double dy = Prop(props, "distance_y", "distance_y_unit", losses, "15");
            if (Prop(props, "displacement_x", "displacement_x_unit", losses) != 0 ||
                Prop(props, "displacement_y", "displacement_y_unit", losses) != 0)
                losses.Add("area", "the pattern's displacement of every other row or column dropped");
            if (dx > 0 && dy > 0 && layer.SubSymbol) {
                // One marker about the origin is enough: the repeat of the tile makes the grid.
                // Distances of 15 mm give a tile of 1500 by 1500.
                SetTile(tile, dx, dy, losses);
                const std::vector<TGisStroke> marks = MarkerStrokes(*layer.SubSymbol, losses, budget);
                strokes.insert(strokes.end(), marks.begin(), marks.end());
            }
        } else if (layer.Class == "GradientFill") {
            int32_t a = 0, b = 0;
            int alpha = 255;
            ParseQgisColor(props.value("color", "0,0,255,255"), a, alpha);
            ParseQgisColor(props.value("gradient_color2", "255,255,255,255"), b, alpha);
            // Each colour byte is averaged on its own, so that no carry runs into the next. The
            // default blue and white, 0x00FF0000 and 0x00FFFFFF, give 0x00FF7F7F.
            int32_t mean = 0;
            for (int shift = 0; shift < 24; shift += 8)
                mean |= ((((a >> shift) & 0xFF) + ((b >> shift) & 0xFF)) / 2) << shift;
            losses.Add("pattern", "a gradient drawn in the mean of its two colours");
            SetTile(tile, DefaultRepeatHmm, DefaultRepeatHmm, losses);
            const int32_t hw = RoundHalfEven(tile.W / 2), hh = RoundHalfEven(tile.H / 2);
            TGisStroke box = MakeStroke(skRectangle, {{-hw, hh}, {hw, -hh}});
            box.BrushColor = mean;
            box.PenColor = mean;
            strokes.push_back(box);
        } else if (layer.Class == "SimpleLine" || layer.Class == "MarkerLine") {
            losses.Add("borders", "the fill's outline layer is not drawn: an area fill here has no border");
        } else {
            losses.Add("layer", QString("the %1 layer was left out").arg(layer.Class));
        }
    }
    SetStrokes(symbol, strokes);
    // When no layer set a tile, both sides stay 0.
    symbol.Length = RoundHalfEven(std::min(tile.W, 1e8));
    symbol.Height = RoundHalfEven(std::min(tile.H, 1e8));
    if (index < std::size_t(FirstTileSymbol))
        losses.Add("area", QString("at position %1 of the library, where the first %2 area symbols draw the standard "
                                   "hatches whatever they hold")
                               .arg(index)
                               .arg(FirstTileSymbol));
}

// Each tag and detail once, in the order first named.
void Deduplicate(TSymbolLosses& entry)
{
    // Layers of one symbol can raise the same loss again, for instance two lines with square caps.
    // Both tag and detail must match for one to be dropped.
    std::vector<TLoss> kept;
    for (const TLoss& l : entry.Losses)
        if (std::none_of(kept.begin(), kept.end(),
                         [&](const TLoss& k) { return k.Tag == l.Tag && k.Detail == l.Detail; }))
            kept.push_back(l);
    entry.Losses = kept;
}

}  // namespace

// Only a style that cannot be parsed fails as a whole. A symbol of another type gets a loss entry
// marked as not imported and the rest go on, so positions in the loss list and in the library can
// differ.
TImportResult ReadQgisStyleBytes(const QByteArray& bytes, const QString& source)
{
    TImportResult result;
    std::vector<TQgisSymbolDef> defs;
    QString error;
    if (!ParseQgisStyle(bytes, defs, &error)) {
        result.Error = QString("cannot read %1: %2").arg(source, error);
        return result;
    }
    result.Losses.Source = source;
    // The SVG markers of the whole style spend from one budget, so that many
    // small bombs cannot add up.
    TSvgBudget budget;
    for (const TQgisSymbolDef& def : defs) {
        TSymbolLosses entry;
        entry.Name = def.Name;
        // Counts the symbols already in the library, not those in the style. If the second of
        // three is skipped, the third gets index 1 and, unless its name gives another, code 2.
        const std::size_t index = result.Library.Items.size();
        if (def.Type != "marker" && def.Type != "line" && def.Type != "fill") {
            entry.Type = def.Type;
            entry.Imported = false;
            entry.Add("not-imported", QString("a QGIS %1 symbol has no kind here").arg(def.Type));
            result.Losses.Symbols.push_back(entry);
            continue;
        }
        TGisSymbol symbol;
        symbol.Kind = def.Type == "fill" ? 0 : def.Type == "line" ? 2 : 1;
        const bool own = ReadOwnTags(def.Tags, symbol);
        QString name = def.Name;
        symbol.Code = int32_t(index + 1);
        // Ours: "<code> <name>", a repeated name with " #<index>" added.
        const QRegularExpressionMatch coded = QRegularExpression(R"(^(-?\d+)(?: (.*?))?(?: #\d+)?$)").match(name);
        // "12 Pine #3" gives code 12 and the name "Pine"; "12" alone gives an empty name. Without
        // our tag the name is left whole, since a leading number may belong to it.
        if (own && coded.hasMatch()) {
            symbol.Code = coded.captured(1).toInt();
            name = coded.captured(2);
        }
        // A foreign style has no "№ N" tag, so its number follows the code.
        if (!own)
            symbol.Number = symbol.Code;
        entry.Code = QString::number(symbol.Code);
        entry.Type = SymbolTypeName(symbol.Kind);
        SetSymbolName(symbol, name, entry);
        if (def.Type == "marker") {
            // The strokes must be set before the frame is measured from them.
            SetStrokes(symbol, MarkerStrokes(def, entry, budget));
            FrameFromStrokes(symbol);
            if (own)
                entry.Add("attributes", "the nominal frame (Length × Height) is not in the style; taken from the "
                                        "drawing");
        } else if (def.Type == "line") {
            ReadLineSymbol(def, symbol, entry, own, budget);
        } else {
            ReadFillSymbol(def, symbol, entry, index, budget);
        }
        Deduplicate(entry);
        result.Losses.Symbols.push_back(entry);
        AppendSymbol(result.Library, std::move(symbol));
    }
    result.Ok = true;
    return result;
}

// Checks the path and the size before reading, so that a folder is refused and an oversized file
// is never loaded into memory.
TImportResult ReadQgisStyleFile(const QString& path, const TImportOptions&)
{
    TImportResult result;
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly)) {
        result.Error =
            QString("cannot open %1: %2").arg(path, QFileInfo::exists(path) ? "not a readable file" : "no such file");
        return result;
    }
    if (file.size() > 256 * 1024 * 1024) {
        result.Error = QString("cannot read %1: the style is larger than 256 MB").arg(path);
        return result;
    }
    return ReadQgisStyleBytes(file.readAll(), path);
}
