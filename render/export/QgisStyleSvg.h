// Our SVG of a sign made recolourable in QGIS: a sign drawn in one colour
// (white aside, which stays white as the paper) gets QGIS's colour
// parameters, so the symbol's colour button recolours it.
#pragma once

#include "library/GisMapTypes.h"

#include <QByteArray>

#include <optional>

// The one colour (0x00BBGGRR) every pen and brush of the sign is drawn in,
// white left out; nothing when there are several, or none.
std::optional<int32_t> SingleSignColor(const TGisSymbol& symbol);

// The SVG with every fill and stroke of `color` written as QGIS's fill
// parameter, `color` kept as the value readers without parameters use.
QByteArray WithColorParameter(const QByteArray& svg, int32_t color);

// "r,g,b,255", as QGIS writes colours.
QString QgisColor(int32_t color);
