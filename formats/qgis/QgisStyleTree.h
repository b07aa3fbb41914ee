// A QGIS style XML read into its symbols and their layers: the properties
// of each layer (the <prop k v> form and the newer <Option> map alike) and
// the sub-symbol of marker lines and pattern fills. Bounded as every reader
// of foreign files: size, depth, element count, entity expansion.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

#include <memory>
#include <vector>

struct TQgisSymbolDef;

struct TQgisLayerDef {
    QString Class;  // "SimpleMarker", "SvgMarker", "SimpleLine", ...
    bool Enabled = true;
    QHash<QString, QString> Props;
    std::shared_ptr<TQgisSymbolDef> SubSymbol;
};

struct TQgisSymbolDef {
    QString Type;  // "marker", "line" or "fill"
    QString Name;
    QString Tags;
    std::vector<TQgisLayerDef> Layers;
};

// The top-level symbols of <qgis_style><symbols>, in document order. On
// failure returns false with *error one line.
bool ParseQgisStyle(const QByteArray& bytes, std::vector<TQgisSymbolDef>& symbols, QString* error);
