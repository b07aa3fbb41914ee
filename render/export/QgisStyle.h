// A library's symbols as a QGIS style (the XML that QGIS's Style Manager
// imports): point signs as SVG markers, line styles as simple lines and
// marker lines along the line, area fills as point patterns or, for the
// standard hatch indices, line-pattern fills. Each sign travels as our own SVG, embedded.
#pragma once

#include "library/GisMapTypes.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

// The QGIS symbol's name: "<code> <name>", the name from Windows-1251, its
// spaces simplified and characters XML cannot carry left out.
QString QgisSymbolName(const TGisSymbol& symbol);

// The tags: the group's name, the kind's name, "№ <number>" and the scale
// range "1:<from>–1:<to>". QGIS keeps tags as one comma-separated list, so a
// comma inside a name becomes a semicolon.
QStringList QgisSymbolTags(const TGisSymbol& symbol);

// The style XML holding one symbol for each of `indices` (indices outside
// the library are skipped). Names that would repeat get " #<index>" added,
// since QGIS keeps one symbol per name.
QByteArray QgisStyleXml(const TGisSymbols& library, const std::vector<int32_t>& indices);

// Writes the style to `path` whole or not at all. On failure returns false
// and sets *error.
bool WriteQgisStyle(const TGisSymbols& library, const std::vector<int32_t>& indices, const QString& path,
                    QString* error = nullptr);
