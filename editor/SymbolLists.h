// The fixed item lists of the window's drop-down lists, by stored value.
#pragma once

#include <QStringList>

// Symbol kinds 0..2: "Вид обозначений".
QStringList SymbolKindNames();
// The 16 topographic groups, by Group value.
QStringList SymbolGroupNames();
// Fill styles 0..7 of a stroke, by BrushStyle value.
QStringList BrushStyleNames();
