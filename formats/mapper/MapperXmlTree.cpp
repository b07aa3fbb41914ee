/*
 * Turns a file's bytes into a tree of TXmlNode in one forward pass, then answers lookups on it by
 * name. ReadXmlTree pulls tokens from a QXmlStreamReader and keeps a stack of the elements still
 * open: a start tag adds a child to the top one and is pushed, an end tag pops it. A broken limit
 * or a syntax error ends the read with a reason and an emptied root. Lookups search one node's own
 * attributes or direct children, and the first match wins.
 */
#include "formats/mapper/MapperXmlTree.h"

#include "formats/mapper/MapperNames.h"

#include <QXmlStreamReader>

// An attribute that is present but empty gives its empty value, not the fallback; Has tells it
// from an absent one.
QString TXmlNode::Attr(const char* name, const QString& fallback) const
{
    for (const auto& [key, value] : Attributes)
        if (key == QLatin1String(name))
            return value;
    return fallback;
}

bool TXmlNode::Has(const char* name) const
{
    for (const auto& attribute : Attributes)
        if (attribute.first == QLatin1String(name))
            return true;
    return false;
}

// The result points into Children, so it is valid only while that vector is left unchanged.
const TXmlNode* TXmlNode::Child(const char* name) const
{
    for (const TXmlNode& child : Children)
        if (!child.Ours && child.Name == QLatin1String(name))
            return &child;
    return nullptr;
}

const TXmlNode* TXmlNode::OurChild(const char* name) const
{
    for (const TXmlNode& child : Children)
        if (child.Ours && child.Name == QLatin1String(name))
            return &child;
    return nullptr;
}

bool ReadXmlTree(const QByteArray& bytes, TXmlNode& root, QString* error, const TXmlLimits& limits)
{
    // Each refusal goes through here, so `error` must point to a string. Clearing the root keeps a
    // half-read tree from the caller.
    auto fail = [&](const QString& why) {
        *error = why;
        root = {};
        return false;
    };
    if (bytes.size() > limits.MaxBytes)
        return fail(QString("larger than %1 MiB, more than any symbol set").arg(limits.MaxBytes >> 20));
    QXmlStreamReader xml(bytes);
    // Entities could only come from a document type declaration, which is
    // refused below; the limit guards the declaration's own text.
    xml.setEntityExpansionLimit(0);
    std::vector<TXmlNode*> open;
    qint64 elements = 0;
    bool haveRoot = false;
    while (!xml.atEnd()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::DTD: return fail("a document type declaration, which a Mapper file never has");
        case QXmlStreamReader::EntityReference: return fail("an entity reference, which a Mapper file never has");
        case QXmlStreamReader::StartElement: {
            if (++elements > limits.MaxElements)
                return fail("more elements than any symbol set holds");
            // The stack holds the ancestors of the new element: with a limit of 64, the 65th level
            // is refused.
            if (int(open.size()) >= limits.MaxDepth)
                return fail(
                    QString("elements nested deeper than %1 at line %2").arg(limits.MaxDepth).arg(xml.lineNumber()));
            TXmlNode* node = nullptr;
            if (open.empty()) {
                if (haveRoot)
                    return fail("a second root element");
                haveRoot = true;
                node = &root;
            } else {
                // Growing this vector may move the siblings, but those are closed and off the
                // stack. The pointers in `open` are ancestors, whose own vectors cannot grow while
                // they are open, so they stay valid.
                open.back()->Children.emplace_back();
                node = &open.back()->Children.back();
            }
            node->Name = xml.name().toString();
            node->Ours = xml.namespaceUri() == QLatin1String(kOurNamespace);
            node->Line = xml.lineNumber();
            const QXmlStreamAttributes attributes = xml.attributes();
            node->Attributes.reserve(attributes.size());
            for (const QXmlStreamAttribute& a : attributes)
                node->Attributes.emplace_back(a.name().toString(), a.value().toString());
            open.push_back(node);
            break;
        }
        case QXmlStreamReader::EndElement: open.pop_back(); break;
        case QXmlStreamReader::Characters:
            // Only coordinates are read as text; descriptions and the like
            // would cost memory for nothing.
            if (!open.empty() && open.back()->Name == QLatin1String("coords") && !xml.isWhitespace())
                open.back()->Text += xml.text();
            break;
        default: break;
        }
    }
    // The loop also ends on an error, so a cut-off file is told from a complete one only here.
    if (xml.hasError())
        return fail(QString("not well-formed XML at line %1: %2").arg(xml.lineNumber()).arg(xml.errorString()));
    if (!haveRoot)
        return fail("not XML: no root element");
    return true;
}
