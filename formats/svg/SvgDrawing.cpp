/*
 * Walks an SVG element tree and turns the elements that draw into shapes with outline, paints and
 * stroke width in one common space. CollectShapes settles the style inherited from the ancestors,
 * then TCollector recurses: Element folds in an element's own properties and transform and hands
 * it to Children, Use or Shape. Style and map go down by value, so siblings cannot disturb each
 * other; the drawing, the budget and the stack of open use elements are shared by the whole walk.
 * Losses are collected through Note, while a reference cycle or a spent budget throws TSvgError.
 */
#include "formats/svg/SvgDrawing.h"

#include <algorithm>
#include <cmath>

// Searches before adding, so two hundred skipped texts leave one entry. The entry itself is built
// by a throwaway TSymbolLosses, which must hold it after Add for front() to be valid.
void TSvgDrawing::Note(const QString& tag, const QString& detail)
{
    for (const TLoss& l : Losses)
        if (l.Tag == tag && l.Detail == detail)
            return;
    TSymbolLosses one;
    one.Add(tag, detail);
    Losses.push_back(one.Losses.front());
}

namespace {

// The outermost use runs at depth 0, so 64 levels expand and the 65th throws. This bounds the
// recursion for long chains that never come back to themselves.
constexpr int MaxUseDepth = 64;

// The inherited properties, as text until a shape needs them.
struct TStyle {
    // The values in force at the root when nothing is set: a shape without any paint is filled
    // black and not stroked.
    QString Fill = "black";
    QString Stroke = "none";
    QString StrokeWidth = "1";
    QString FillRule = "nonzero";
    QString Color = "black";
    QString Linecap = "butt";
    QString Linejoin = "miter";
    QString Dasharray = "none";
    QString FillOpacity = "1";
    QString StrokeOpacity = "1";
    QString Visibility = "visible";
};

// Presentation attributes, then style="" over them.
QHash<QString, QString> Properties(const TSvgNode& node)
{
    // Only these names are taken from attributes, so a property newly needed by the code below
    // must be added here. Declarations in style="" come in whatever their name.
    static const QStringList names = {
        "fill",           "stroke",          "stroke-width", "fill-rule",        "color",
        "stroke-linecap", "stroke-linejoin", "opacity",      "stroke-dasharray", "fill-opacity",
        "stroke-opacity", "display",         "visibility",   "clip-path",        "mask",
        "filter",         "marker-start",    "marker-mid",   "marker-end",       "stop-color",
        "stop-opacity"};
    QHash<QString, QString> props;
    for (const QString& n : names) {
        const auto it = node.Attributes.find(n);
        if (it != node.Attributes.end())
            props.insert(n, it.value().trimmed());
    }
    const QString style = node.Attributes.value("style");
    for (const QString& decl : style.split(';', Qt::SkipEmptyParts)) {
        const int colon = decl.indexOf(':');
        if (colon < 0)
            continue;
        QString value = decl.mid(colon + 1).trimmed();
        // The marker is ten characters long: "red !important" is cut to "red " and trimmed again
        // on insertion. Its precedence is not weighed.
        if (value.endsWith("!important"))
            value.chop(10);
        // insert replaces, so a declaration wins over the attribute of the same name and over an
        // earlier declaration in the same style.
        props.insert(decl.left(colon).trimmed().toLower(), value.trimmed());
    }
    return props;
}

// The properties an element passes to its children.
TStyle Inherit(const TStyle& parent, const QHash<QString, QString>& props)
{
    TStyle s = parent;
    auto take = [&](const char* name, QString& field) {
        const auto it = props.find(name);
        // An empty value or "inherit" leaves the copy from the parent standing, the same as a
        // property that is not set.
        if (it != props.end() && it.value() != "inherit" && !it.value().isEmpty())
            field = it.value();
    };
    // opacity, display, clip-path, mask, filter and the markers are left out on purpose of
    // inheritance: they act on the element that carries them, and Element and Effects read them
    // from its own properties.
    take("fill", s.Fill);
    take("stroke", s.Stroke);
    take("stroke-width", s.StrokeWidth);
    take("fill-rule", s.FillRule);
    take("color", s.Color);
    take("stroke-linecap", s.Linecap);
    take("stroke-linejoin", s.Linejoin);
    take("stroke-dasharray", s.Dasharray);
    take("fill-opacity", s.FillOpacity);
    take("stroke-opacity", s.StrokeOpacity);
    take("visibility", s.Visibility);
    return s;
}

double Attr(const TSvgNode& node, const char* name, double fallback = 0)
{
    const auto it = node.Attributes.find(name);
    if (it == node.Attributes.end())
        return fallback;
    // A value that cannot be read counts as a missing one, so callers get their fallback in both
    // cases.
    const std::optional<TLength> l = ParseLength(it.value());
    return l ? l->Value : fallback;
}

double Opacity(const QString& text)
{
    bool ok = false;
    const double v = text.toDouble(&ok);
    // Out-of-range numbers are clamped, so 1.7 gives 1; text that is not a plain number counts as
    // opaque.
    return ok ? std::clamp(v, 0.0, 1.0) : 1.0;
}

class TCollector {
public:
    // Keeps references only: tree, drawing and budget must outlive the collector.
    TCollector(const TSvgTree& tree, TSvgDrawing& drawing, TSvgBudget& budget)
        : Tree(tree), Out(drawing), Budget(budget)
    {
    }

    // Draws what lies inside the node, not the node itself; its own style and transform must
    // already be in the arguments.
    void Children(int node, const TAffine& map, const TStyle& style, int useDepth)
    {
        for (int child : Tree.Nodes[std::size_t(node)].Children)
            Element(child, map, style, useDepth);
    }

private:
    const TSvgTree& Tree;
    TSvgDrawing& Out;
    TSvgBudget& Budget;
    // Pushed and popped by Use, so it holds as many entries as the current useDepth.
    std::vector<int> Uses;  // the <use> elements being expanded

    void Element(int index, const TAffine& outer, const TStyle& parent, int useDepth)
    {
        // Charged before anything is skipped, so hidden elements cost as well, and an element
        // reached through several references is paid for each time.
        if (--Budget.Elements < 0)
            throw TSvgError("the drawing expands to more elements than may be read (a <use> bomb?)");
        const TSvgNode& node = Tree.Nodes[std::size_t(index)];
        const QString& name = node.Name;
        static const QStringList hidden = {
            "defs", "symbol",   "clipPath", "mask",   "pattern", "linearGradient", "radialGradient", "marker", "title",
            "desc", "metadata", "style",    "script", "filter",  "font",           "cursor",         "view"};
        // These draw nothing where they stand. Use still reaches content inside defs because it
        // starts at the target itself, and Paint looks up gradients and patterns by reference.
        if (hidden.contains(name))
            return;
        const QHash<QString, QString> props = Properties(node);
        // Drops the whole subtree, and does so before any loss is noted for it. Visibility is
        // tested only in Shape, since a child may turn itself visible again.
        if (props.value("display") == "none")
            return;
        TStyle style = Inherit(parent, props);
        TAffine map = outer;
        if (node.Attributes.contains("transform")) {
            TAffine t;
            // The right-hand factor acts first: the element's own transform, then those above it.
            // If it cannot be read the element is still drawn, with the outer map alone.
            if (ParseTransform(node.Attributes.value("transform"), t))
                map = outer * t;
            else
                Out.Note("effect", QString("a transform that cannot be read (\"%1\") was left out")
                                       .arg(node.Attributes.value("transform").left(60)));
        }
        // Done before branching, so an effect set on a group is reported too, not just one on a
        // shape.
        Effects(props);
        if (name == "g" || name == "a" || name == "switch") {
            Children(index, map, style, useDepth);
        } else if (name == "svg") {
            // A nested viewport: placed at x, y; its own viewBox scaling is
            // not applied.
            Children(index, map * Translation(Attr(node, "x"), Attr(node, "y")), style, useDepth);
        } else if (name == "use") {
            Use(index, node, map, style, useDepth);
        } else if (name == "text") {
            Out.Note("text", "text was skipped: convert text to paths (Inkscape: Path > Object to Path) and import "
                             "again");
        } else if (name == "image") {
            Out.Note("effect", "an embedded image was left out");
        } else if (name == "foreignObject") {
            Out.Note("effect", "foreign content (foreignObject) was left out");
        } else {
            // Names that Shape does not know draw nothing and leave no note.
            Shape(node, map, style);
        }
    }

    void Use(int index, const TSvgNode& node, const TAffine& map, const TStyle& style, int useDepth)
    {
        // A reference that leads nowhere draws nothing and is not an error.
        const int target = Tree.Find(node.Attributes.value("href"));
        if (target < 0)
            return;
        // Catches loops through other elements: if A expands B and B comes back to A, A is still
        // on the stack.
        if (std::find(Uses.begin(), Uses.end(), index) != Uses.end() || target == index)
            throw TSvgError(QString("a <use> refers to itself (\"%1\")").arg(node.Attributes.value("href")));
        // A target that encloses this use would contain it again on each expansion, so the parents
        // are climbed up to the root before anything is drawn.
        for (int up = index; up >= 0; up = Tree.Nodes[std::size_t(up)].Parent)
            if (up == target)
                throw TSvgError(
                    QString("a <use> refers to an element it lies in (\"%1\")").arg(node.Attributes.value("href")));
        if (useDepth >= MaxUseDepth)
            throw TSvgError(QString("<use> references nest more than %1 deep").arg(MaxUseDepth));
        Uses.push_back(index);
        // x and y are in the coordinates of the use element: with a scale of 2 in map, x="5" moves
        // the target by 10.
        const TAffine placed = map * Translation(Attr(node, "x"), Attr(node, "y"));
        // Element would skip a symbol as hidden, so its children are drawn directly and its own
        // properties folded in here. Any other target gets that done by Element. Either way the
        // style comes from the use, not from the target's own parents.
        if (Tree.Nodes[std::size_t(target)].Name == "symbol")
            Children(target, placed, Inherit(style, Properties(Tree.Nodes[std::size_t(target)])), useDepth + 1);
        else
            Element(target, placed, style, useDepth + 1);
        // Lets the same use be expanded again later from another place. A throw skips this, but it
        // also ends the whole collection.
        Uses.pop_back();
    }

    void Effects(const QHash<QString, QString>& props)
    {
        if (props.contains("opacity") && Opacity(props.value("opacity")) < 1)
            Out.Note("effect", "opacity dropped: drawn opaque");
        for (const char* name : {"clip-path", "mask", "filter"}) {
            const QString v = props.value(name);
            if (!v.isEmpty() && v != "none")
                Out.Note("effect", QString("%1 dropped").arg(name));
        }
        for (const char* name : {"marker-start", "marker-mid", "marker-end"}) {
            const QString v = props.value(name);
            if (!v.isEmpty() && v != "none")
                Out.Note("end-symbols", QString("line markers (%1) dropped").arg(name));
        }
    }

    // The stops' mean colour: the nearest one solid colour.
    std::optional<QColor> GradientColor(int gradient)
    {
        // A gradient without stops borrows them from the one its href names. The hop limit ends a
        // circular chain; the node then left has no stops and yields no colour.
        int withStops = gradient;
        for (int hop = 0; hop < 8 && withStops >= 0; ++hop) {
            const TSvgNode& g = Tree.Nodes[std::size_t(withStops)];
            if (std::any_of(g.Children.begin(), g.Children.end(),
                            [&](int c) { return Tree.Nodes[std::size_t(c)].Name == "stop"; }))
                break;
            withStops = Tree.Find(g.Attributes.value("href"));
        }
        if (withStops < 0)
            return std::nullopt;
        double r = 0, g = 0, b = 0;
        int n = 0;
        for (int c : Tree.Nodes[std::size_t(withStops)].Children) {
            const TSvgNode& stop = Tree.Nodes[std::size_t(c)];
            if (stop.Name != "stop")
                continue;
            const std::optional<QColor> color = ParseColor(Properties(stop).value("stop-color", "black"));
            if (!color)
                continue;
            r += color->red();
            g += color->green();
            b += color->blue();
            ++n;
        }
        if (n == 0)
            return std::nullopt;
        // Each readable stop weighs the same whatever its offset: red and blue give 255 / 2 =
        // 127.5, rounded to (128, 0, 128).
        return QColor(int(std::lround(r / n)), int(std::lround(g / n)), int(std::lround(b / n)));
    }

    // Resolves a paint value to one solid colour, or to nothing when it is not to be drawn. The
    // order matters: the default behind param() may itself be none, currentColor or a url().
    // `what` only words the notes.
    std::optional<QColor> Paint(QString value, const TStyle& style, const char* what)
    {
        value = value.trimmed();
        if (value.startsWith("param(")) {
            // QGIS's parameters: the default after them.
            const int close = value.indexOf(')');
            // "param(fill) #f00" leaves "#f00"; with no default after the bracket, or no bracket,
            // black is used.
            value = close < 0 ? QString() : value.mid(close + 1).trimmed();
            if (value.isEmpty())
                value = "black";
        }
        if (value == "none")
            return std::nullopt;
        if (value == "currentColor")
            value = style.Color;
        if (value.startsWith("url(")) {
            const int target = Tree.Find(value);
            const int close = value.indexOf(')');
            // The text behind the bracket, as "red" in "url(#a) red", serves when the target gives
            // no colour.
            const QString fallback = close < 0 ? QString() : value.mid(close + 1).trimmed();
            const QString kind = target >= 0 ? Tree.Nodes[std::size_t(target)].Name : QString();
            std::optional<QColor> color;
            if (kind == "linearGradient" || kind == "radialGradient") {
                color = GradientColor(target);
                Out.Note("pattern", QString("a gradient %1 drawn in the mean colour of its stops").arg(what));
            } else if (kind == "pattern") {
                Out.Note("pattern", QString("a pattern %1 drawn as a solid colour").arg(what));
                color = fallback.isEmpty() || fallback == "none" ? QColor(Qt::gray) : ParseColor(fallback);
            }
            if (color)
                return color;
            // A reference without a usable colour or fallback means no paint rather than an
            // unreadable colour, so nothing is noted.
            if (fallback.isEmpty() || fallback == "none")
                return std::nullopt;
            value = fallback;
        }
        const std::optional<QColor> color = ParseColor(value);
        if (!color)
            Out.Note("colour", QString("the %1 colour \"%2\" cannot be read; not drawn").arg(what, value.left(40)));
        return color;
    }

    void Shape(const TSvgNode& node, const TAffine& map, const TStyle& style)
    {
        const QString& name = node.Name;
        TSvgShape shape;
        bool ellipse = false;
        bool box = false;
        double bx = 0, by = 0, bw = 0, bh = 0;
        if (name == "path") {
            bool complete = true;
            shape.Outline = ParsePathData(node.Attributes.value("d"), &complete);
            if (!complete)
                Out.Note("range", "path data with an error: drawn up to it, as SVG viewers do");
        } else if (name == "rect") {
            bx = Attr(node, "x");
            by = Attr(node, "y");
            bw = Attr(node, "width");
            bh = Attr(node, "height");
            // -1 stands for a radius not given, which takes the other's value: rx="3" alone gives
            // 3 and 3. With neither given both stay negative and are raised to 0 for the outline.
            double rx = Attr(node, "rx", -1), ry = Attr(node, "ry", -1);
            if (rx < 0)
                rx = ry;
            if (ry < 0)
                ry = rx;
            shape.Outline = RectOutline(bx, by, bw, bh, std::max(rx, 0.0), std::max(ry, 0.0));
            box = rx <= 0 || ry <= 0;
        } else if (name == "circle" || name == "ellipse") {
            const double r = Attr(node, "r");
            const double rx = name == "circle" ? r : Attr(node, "rx");
            const double ry = name == "circle" ? r : Attr(node, "ry");
            bx = Attr(node, "cx") - rx;
            by = Attr(node, "cy") - ry;
            bw = 2 * rx;
            bh = 2 * ry;
            shape.Outline = EllipseOutline(Attr(node, "cx"), Attr(node, "cy"), rx, ry);
            ellipse = true;
        } else if (name == "line") {
            shape.Outline =
                PointsOutline({Attr(node, "x1"), Attr(node, "y1"), Attr(node, "x2"), Attr(node, "y2")}, false);
        } else if (name == "polyline" || name == "polygon") {
            std::vector<double> xy = ParseNumberList(node.Attributes.value("points"));
            // An odd coordinate at the end has no partner and is dropped.
            if (xy.size() % 2)
                xy.pop_back();
            shape.Outline = PointsOutline(xy, name == "polygon");
        } else {
            return;
        }
        // Boxes and ellipses without extent and point lists too short to draw arrive here with an
        // empty outline.
        if (shape.Outline.empty() || style.Visibility == "hidden" || style.Visibility == "collapse")
            return;
        shape.Fill = name == "line" ? std::nullopt : Paint(style.Fill, style, "fill");
        shape.Stroke = Paint(style.Stroke, style, "stroke");
        const std::optional<TLength> width = ParseLength(style.StrokeWidth);
        // An unreadable width counts as 1. A single number has to serve for both directions, hence
        // the mean scale of the map.
        shape.StrokeWidth = (width ? std::max(0.0, width->Value) : 1.0) * map.MeanScale();
        // Must come before the checks below, so that a stroke of no width is neither kept nor
        // reported for dashes, caps or joins.
        if (shape.StrokeWidth <= 0)
            shape.Stroke.reset();
        if (!shape.Fill && !shape.Stroke)
            return;
        if ((shape.Fill && Opacity(style.FillOpacity) < 1) || (shape.Stroke && Opacity(style.StrokeOpacity) < 1))
            Out.Note("effect", "opacity dropped: drawn opaque");
        if (shape.Stroke && style.Dasharray != "none" && !ParseNumberList(style.Dasharray).empty())
            Out.Note("dashes", "a dashed stroke drawn solid");
        if (shape.Stroke) {
            // Closed subpaths have no ends, so caps matter only if at least one is open.
            const bool open =
                std::any_of(shape.Outline.begin(), shape.Outline.end(), [](const TSvgSubpath& p) { return !p.Closed; });
            if (open && style.Linecap != "round")
                Out.Note("caps", QString("%1 line caps drawn round").arg(style.Linecap));
            if (style.Linejoin != "round" && (name != "line"))
                Out.Note("joins", QString("%1 joins drawn round").arg(style.Linejoin));
        }
        shape.EvenOdd = style.FillRule == "evenodd";
        // From here the outline is in the drawing's space, while bx, by, bw and bh are still in
        // the element's own and are mapped separately below.
        TransformOutline(shape.Outline, map);
        const bool circle = ellipse && std::abs(bw - bh) <= 1e-12 * std::max(bw, bh);
        if (circle && map.KeepsCircles() && !map.KeepsAxes()) {
            // A turned circle is the same circle about its turned centre.
            const double r = bw / 2 * map.MeanScale();
            const double cx = map.MapX(bx + bw / 2, by + bh / 2), cy = map.MapY(bx + bw / 2, by + bh / 2);
            shape.IsEllipse = true;
            shape.X0 = cx - r;
            shape.X1 = cx + r;
            shape.Y0 = cy - r;
            shape.Y1 = cy + r;
        } else if ((ellipse || box) && map.KeepsAxes()) {
            shape.IsEllipse = ellipse;
            shape.IsBox = box;
            // Two opposite corners are enough when the axes are kept, but a mirroring map swaps
            // them: x from 10 to 30 under a scale of -1 gives -10 and -30, so the smaller is
            // picked for X0.
            const double xa = map.MapX(bx, by), ya = map.MapY(bx, by);
            const double xb = map.MapX(bx + bw, by + bh), yb = map.MapY(bx + bw, by + bh);
            shape.X0 = std::min(xa, xb);
            shape.X1 = std::max(xa, xb);
            shape.Y0 = std::min(ya, yb);
            shape.Y1 = std::max(ya, yb);
        }
        Out.Shapes.push_back(std::move(shape));
    }
};

}  // namespace

TSvgDrawing CollectShapes(const TSvgTree& tree, int node, TSvgBudget& budget)
{
    TSvgDrawing drawing;
    TCollector collector(tree, drawing, budget);
    // The root's and the symbol's own properties reach their children.
    std::vector<int> chain;
    // Collected from the node upwards and applied in reverse, so the root's properties come first
    // and nearer ones override them.
    for (int up = node; up >= 0; up = tree.Nodes[std::size_t(up)].Parent)
        chain.push_back(up);
    TStyle style;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        style = Inherit(style, Properties(tree.Nodes[std::size_t(*it)]));
    // Starts from the identity map: transforms on the node or above it are not applied, only their
    // inherited style is.
    collector.Children(node, TAffine{}, style, 0);
    return drawing;
}
