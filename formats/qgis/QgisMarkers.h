// QGIS marker layers as strokes about the symbol's origin: simple markers
// (the shapes QGIS draws by name) and SVG markers, read by the SVG importer
// from the style itself ("base64:") or from QGIS's svg folder.
#pragma once

#include "formats/qgis/QgisStyleTree.h"

#include "library/GisMapTypes.h"
#include "formats/LossReport.h"

#include <QString>

#include <vector>

// Where a style's relative SVG names are looked up (Debian's
// qgis-providers-common); a test may point it elsewhere.
QString QgisSvgFolder();

// "r,g,b,a" (QGIS) into 0x00BBGGRR and the alpha 0..255; false when unreadable.
bool ParseQgisColor(const QString& text, int32_t& color, int& alpha);

// Millimetres of a QGIS length in `unit` ("MM", "Point", "Pixel", "Inch",
// "MapUnit", ...); units that depend on the map are taken as millimetres and
// named.
double QgisMm(const QString& value, const QString& unit, TSymbolLosses& losses);

struct TSvgBudget;

// The strokes of the marker symbol's enabled layers, in 0.01 mm, Y up. SVG
// markers spend from `budget`, shared by a whole style.
std::vector<TGisStroke> MarkerStrokes(const TQgisSymbolDef& marker, TSymbolLosses& losses, TSvgBudget& budget);
