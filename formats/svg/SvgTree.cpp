/*
 * Reads SVG bytes in one streaming pass into a flat list of nodes linked by index, and looks up
 * references among them. A stack of open elements gives each new node its parent and directs text
 * to the innermost one. Foreign elements are counted instead of stored, which keeps the stack in
 * step with the end tags. Any failure empties the tree, so no caller sees half a drawing.
 */
#include "formats/svg/SvgTree.h"

#include <QXmlStreamReader>

namespace {

const QString SvgNamespace = QStringLiteral("http://www.w3.org/2000/svg");
const QString XlinkNamespace = QStringLiteral("http://www.w3.org/1999/xlink");

}  // namespace

int TSvgTree::Find(const QString& reference) const
{
    QString id = reference.trimmed();
    // `url("#a")` is reduced to `#a`: first the wrapper goes, then one character at each end if it
    // starts with a quote.
    if (id.startsWith("url(")) {
        const int close = id.indexOf(')');
        id = id.mid(4, close < 0 ? -1 : close - 4).trimmed();
        if (id.size() >= 2 && (id.front() == '"' || id.front() == '\''))
            id = id.mid(1, id.size() - 2);
    }
    // Only references within the same drawing are resolved; another file's address gives -1.
    if (!id.startsWith('#'))
        return -1;
    return Ids.value(id.mid(1), -1);
}

bool ParseSvgTree(const QByteArray& bytes, TSvgTree& tree, QString* error, const TSvgLimits& limits)
{
    tree = {};
    auto fail = [&](const QString& text) {
        tree = {};
        if (error)
            *error = text;
        return false;
    };
    if (bytes.size() > limits.MaxBytes)
        return fail(QString("the drawing is larger than %1 MB").arg(limits.MaxBytes / (1024 * 1024)));
    QXmlStreamReader xml(bytes);
    // Internal entities may not grow the text beyond this (an entity bomb
    // stops here with the reader's error); external ones are never fetched.
    xml.setEntityExpansionLimit(4096);
    // Holds indices, not pointers, because Nodes may move its elements as it grows.
    std::vector<int> open;  // the SVG elements being read, innermost last
    int skipped = 0;  // depth inside an element of another namespace
    int depth = 0;
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::StartElement) {
            // Counts skipped elements too, so foreign content cannot nest deeper either.
            if (++depth > limits.MaxDepth)
                return fail(QString("the drawing nests elements more than %1 deep").arg(limits.MaxDepth));
            const QString ns = xml.namespaceUri().toString();
            const bool svg = ns == SvgNamespace || ns.isEmpty();
            if (tree.Nodes.empty()) {
                if (!svg || xml.name() != QLatin1String("svg"))
                    return fail(QString("not an SVG drawing: the root element is <%1>").arg(xml.qualifiedName()));
            }
            // Inside a foreign element even SVG elements are skipped, and each adds one so that
            // its own end tag takes it off again.
            if (skipped > 0 || !svg) {
                ++skipped;
                continue;
            }
            if (int(tree.Nodes.size()) >= limits.MaxElements)
                return fail(QString("the drawing has more than %1 elements").arg(limits.MaxElements));
            TSvgNode node;
            node.Name = xml.name().toString();
            node.Parent = open.empty() ? -1 : open.back();
            for (const QXmlStreamAttribute& a : xml.attributes()) {
                const QString ans = a.namespaceUri().toString();
                // A plain href wins over xlink:href in either order: it overwrites, while the
                // other is added only if none is there.
                if (ans.isEmpty() || ans == SvgNamespace)
                    node.Attributes.insert(a.name().toString(), a.value().toString());
                else if (ans == XlinkNamespace && a.name() == QLatin1String("href") &&
                         !node.Attributes.contains("href"))
                    node.Attributes.insert("href", a.value().toString());
            }
            const int index = int(tree.Nodes.size());
            const QString id = node.Attributes.value("id");
            if (!id.isEmpty() && !tree.Ids.contains(id))
                tree.Ids.insert(id, index);
            if (node.Parent >= 0)
                tree.Nodes[std::size_t(node.Parent)].Children.push_back(index);
            tree.Nodes.push_back(std::move(node));
            open.push_back(index);
        } else if (token == QXmlStreamReader::EndElement) {
            --depth;
            if (skipped > 0)
                --skipped;
            else if (!open.empty())
                open.pop_back();
        } else if (token == QXmlStreamReader::Characters && skipped == 0 && !open.empty()) {
            TSvgNode& node = tree.Nodes[std::size_t(open.back())];
            if (node.Name == QLatin1String("title") || node.Name == QLatin1String("text") ||
                node.Name == QLatin1String("tspan"))
                node.Text += xml.text();
        }
    }
    // A reader error also ends the loop above, so it must be told apart from a normal end here.
    if (xml.hasError()) {
        return fail(
            QString("not a well-formed SVG drawing (line %1: %2)").arg(xml.lineNumber()).arg(xml.errorString()));
    }
    if (tree.Nodes.empty())
        return fail("not an SVG drawing: no <svg> element");
    return true;
}
