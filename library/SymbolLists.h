// The names of the stored kind, group and fill-style values, as the
// window's drop-down lists and the printed catalogue show them, and a
// symbol's own name as text.
#pragma once

#include "library/GisMapTypes.h"

#include <QString>
#include <QStringList>

// Symbol kinds 0..2: "Вид обозначений".
QStringList SymbolKindNames();
// The 16 topographic groups, by Group value.
QStringList SymbolGroupNames();
// Fill styles 0..7 of a stroke, by BrushStyle value.
QStringList BrushStyleNames();

// A symbol's name: its bytes up to the first zero (all 100 when there is
// none), decoded from Windows-1251. Line breaks stay CR LF.
QString SymbolNameText(const TGisSymbol& symbol);
