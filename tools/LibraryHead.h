// The first symbols of a library file, read without reading the rest: what a
// thumbnail of a large library needs (a file manager asks for one per file it
// shows). The header's count is checked against the file's size, and every
// count read against the bytes that remain, so a damaged file is refused
// instead of read past its end; damage after the symbols asked for goes
// unnoticed.
#pragma once

#include "GisMapTypes.h"

#include <QString>

#include <string>

struct TLibraryHead {
    bool Ok = false;
    QString Problem;  // why the file was refused, when not Ok
    TGisSymbols Library;  // Items: the first symbols, Count: their number
};

// Reads at most `symbols` symbols from the start of `fileName` (either
// version of the format; symbols of the older version get their position as
// code and number, as the full reader gives them).
TLibraryHead ReadLibraryHead(const std::string& fileName, int32_t symbols);
