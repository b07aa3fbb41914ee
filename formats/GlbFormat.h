// The program's own library file as a registry row, and the one-line text of
// a failed .glb read or write that glbtool prints.
#pragma once

#include "formats/FileFormat.h"

#include "library/LibraryFile.h"

// "cannot open F: reason", "cannot write F: reason", or the reader's sentence.
QString FileResultText(const QString& fileName, const TFileResult& result);

// The loss report of a library carried whole: every symbol exact.
TLossReport ExactReport(const QString& source, const TGisSymbols& library, const std::vector<int32_t>& indices);

// 0, 1, ... count - 1: every symbol of the library.
std::vector<int32_t> AllIndices(const TGisSymbols& library);

// "point", "line" or "area" for a symbol's Kind, as the loss report names them.
QString SymbolTypeName(int32_t kind);
