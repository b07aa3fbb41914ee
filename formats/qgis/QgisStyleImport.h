// A QGIS style XML read as symbols: markers as point signs (simple and SVG
// markers), lines as line styles (simple lines with their dashes and
// offsets, marker lines), fills as area fills (simple, line-pattern and
// point-pattern fills); every other layer named in the loss report. Our own
// export comes back with its name, code and catalogue tags.
#pragma once

#include "formats/FileFormat.h"

#include <QByteArray>
#include <QString>

TImportResult ReadQgisStyleBytes(const QByteArray& bytes, const QString& source);
TImportResult ReadQgisStyleFile(const QString& path, const TImportOptions& options);
