/*
 * Reads a QGIS style in one pass over its XML into a list of symbols with their layers, properties
 * and nested sub-symbols. Three stacks follow the open elements: their names, the symbols and the
 * layers. A symbol or layer that is out of place is pushed as null, so that its end tag still pops
 * the right entry and its contents are ignored. A top-level symbol joins the result at its end
 * tag, when it is complete.
 */
#include "formats/qgis/QgisStyleTree.h"

#include <QXmlStreamReader>

namespace {

// The same limit as the file reader's, checked here too because the bytes may come from elsewhere.
constexpr qint64 MaxBytes = 256 * 1024 * 1024;
constexpr int MaxDepth = 64;
constexpr long long MaxElements = 5000000;

}  // namespace

bool ParseQgisStyle(const QByteArray& bytes, std::vector<TQgisSymbolDef>& symbols, QString* error)
{
    symbols.clear();
    // Any failure empties the list, so the caller never gets half a style. `error` may be null.
    auto fail = [&](const QString& text) {
        symbols.clear();
        if (error)
            *error = text;
        return false;
    };
    if (bytes.size() > MaxBytes)
        return fail("the style is larger than 256 MB");
    QXmlStreamReader xml(bytes);
    xml.setEntityExpansionLimit(4096);
    // The symbols and layers being read, innermost last.
    std::vector<std::shared_ptr<TQgisSymbolDef>> openSymbols;
    // These point into the Layers vector of an open symbol. They hold because the next layer is
    // added to that symbol only after the current one has closed, and a nested symbol has its own
    // vector.
    std::vector<TQgisLayerDef*> openLayers;
    std::vector<QString> path;  // element names from the root
    long long elements = 0;
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::StartElement) {
            if (++elements > MaxElements)
                return fail(QString("the style has more than %1 elements").arg(MaxElements));
            const QString name = xml.name().toString();
            if (path.empty() && name != "qgis_style")
                return fail(QString("not a QGIS style: the root element is <%1>").arg(name));
            path.push_back(name);
            if (int(path.size()) > MaxDepth)
                return fail(QString("the style nests elements more than %1 deep").arg(MaxDepth));
            const QXmlStreamAttributes a = xml.attributes();
            if (name == "symbol") {
                // A symbol directly in <symbols> is the style's; one in a
                // layer that is read is that layer's sub-symbol (a layer out
                // of place is left out, and so is what it holds).
                const bool top = path.size() == 3 && path[1] == "symbols";
                const bool sub =
                    !openLayers.empty() && openLayers.back() && path.size() >= 2 && path[path.size() - 2] == "layer";
                auto symbol = std::make_shared<TQgisSymbolDef>();
                symbol->Type = a.value("type").toString();
                symbol->Name = a.value("name").toString();
                symbol->Tags = a.value("tags").toString();
                if (sub)
                    openLayers.back()->SubSymbol = symbol;
                if (top || sub)
                    openSymbols.push_back(symbol);
                else
                    openSymbols.push_back(nullptr);
            } else if (name == "layer" && !openSymbols.empty() && openSymbols.back() &&
                       path[path.size() - 2] == "symbol") {
                TQgisLayerDef layer;
                layer.Class = a.value("class").toString();
                // A layer without the attribute counts as enabled.
                layer.Enabled = a.value("enabled") != QLatin1String("0");
                openSymbols.back()->Layers.push_back(std::move(layer));
                openLayers.push_back(&openSymbols.back()->Layers.back());
            } else if (name == "layer") {
                openLayers.push_back(nullptr);
            } else if (!openLayers.empty() && openLayers.back() && path.size() >= 2 &&
                       path[path.size() - 2] == "layer" && name == "prop") {
                // A <prop> overwrites, while an <Option> below is taken only for a key not yet
                // present, so <prop> wins in whichever order they come. Both must sit at their
                // exact depth, which keeps the settings of deeper elements out.
                openLayers.back()->Props.insert(a.value("k").toString(), a.value("v").toString());
            } else if (!openLayers.empty() && openLayers.back() && path.size() >= 3 &&
                       path[path.size() - 3] == "layer" && path[path.size() - 2] == "Option" && name == "Option" &&
                       a.hasAttribute("name") && !openLayers.back()->Props.contains(a.value("name").toString())) {
                // <layer><Option type="Map"><Option name= value=/>: QGIS 3.26 on.
                openLayers.back()->Props.insert(a.value("name").toString(), a.value("value").toString());
            }
        } else if (token == QXmlStreamReader::EndElement) {
            const QString name = path.empty() ? QString() : path.back();
            if (name == "symbol" && !openSymbols.empty()) {
                const std::shared_ptr<TQgisSymbolDef> done = openSymbols.back();
                openSymbols.pop_back();
                // Sub-symbols are not listed, as they already hang on their layer. The path is
                // popped only afterwards, because this test counts the symbol's own name.
                if (done && path.size() == 3 && path[1] == "symbols")
                    symbols.push_back(*done);
            } else if (name == "layer" && !openLayers.empty()) {
                openLayers.pop_back();
            }
            if (!path.empty())
                path.pop_back();
        }
    }
    // A parse error also ends the loop, so it is told from a normal end only here.
    if (xml.hasError())
        return fail(QString("not a well-formed QGIS style (line %1: %2)").arg(xml.lineNumber()).arg(xml.errorString()));
    return true;
}
