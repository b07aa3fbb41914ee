// An SVG file read into a small tree of elements: the SVG elements with
// their attributes (local names; xlink:href is "href") and the text of
// <title>. Elements of other namespaces (Inkscape's metadata, RDF) are left
// out with everything inside them. Reading is bounded: the file's size, the
// number of elements, the depth of nesting and what entities may expand to.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

#include <vector>

struct TSvgNode {
    QString Name;  // local name: "svg", "g", "path", ...
    QHash<QString, QString> Attributes;
    QString Text;  // the character data directly inside (for <title>)
    int Parent = -1;
    std::vector<int> Children;
};

struct TSvgTree {
    std::vector<TSvgNode> Nodes;  // Nodes[0] is the root <svg>, in document order
    QHash<QString, int> Ids;  // id -> node (the first of a repeated id)

    const TSvgNode& Root() const { return Nodes.front(); }
    // The node an "#id" or "url(#id)" reference names; -1 when none.
    int Find(const QString& reference) const;
};

struct TSvgLimits {
    qint64 MaxBytes = 64 * 1024 * 1024;
    int MaxElements = 1000000;
    int MaxDepth = 256;
};

// On failure returns false with *error one line ("not an SVG drawing: the
// root element is <html>").
bool ParseSvgTree(const QByteArray& bytes, TSvgTree& tree, QString* error, const TSvgLimits& limits = {});
