// The names of the stored kind, group and fill-style values, as the
// window's drop-down lists and the printed catalogue show them.
#pragma once

#include <QStringList>

// Symbol kinds 0..2: "Вид обозначений".
QStringList SymbolKindNames();
// The 16 topographic groups, by Group value.
QStringList SymbolGroupNames();
// Fill styles 0..7 of a stroke, by BrushStyle value.
QStringList BrushStyleNames();
