// The JSON form of a symbol library used by `glbtool dump` and `glbtool build`:
//
//   {"signature": "GISSYMBOL6", "symbols": [{"name": "...", "kind": 1,
//    "length": 500, "height": 300, "code": 5, "number": 2, "group": 3,
//    "scaleFrom": 500, "scaleTo": 10000, "strokes": [{"kind": 0,
//    "reserved1": 0, "reserved2": 0, "brushStyle": 0, "brushColor": 16777215,
//    "penColor": 0, "penWidth": 0, "minX": 0, "minY": 0, "maxX": 10,
//    "maxY": 10, "points": [[0, 0], [10, 10]]}]}]}
//
// Names are UTF-8 here and Windows-1251 in the model. The count fields are not
// written: they are the lengths of the arrays.
#pragma once

#include "library/GisMapTypes.h"

#include <QByteArray>
#include <QIODevice>

#include <cstdio>
#include <string>

// Writes the library as UTF-8 JSON, one symbol a line; false when writing to
// `out` fails.
bool WriteLibraryJson(const TGisSymbols& library, std::FILE* out);

// The same into a string.
std::string LibraryToJson(const TGisSymbols& library);

// Parses the JSON form into a current-version library. Every key of the form
// is required except a stroke's minX, minY, maxX, maxY: without all four the
// box is computed from the points. Unknown keys are refused, byte fields must
// be 0..255, other numbers int32 (colours also 0..4294967295, kept as the same
// 32 bits), points pairs of integers, names at most 100 bytes in Windows-1251
// with no character outside it. On failure returns false with `error` set to
// one line that names the place in the input (e.g. "symbols[2].strokes[0].kind").
bool LibraryFromJson(const QByteArray& json, TGisSymbols& library, std::string& error);

// The same from a file, read a piece at a time so that a large library never
// needs the whole parsed document in memory. Returns false, with `library`
// unchanged, for input it is not sure of (anything LibraryFromJson would
// refuse, among others, and any device that cannot be read twice): the
// caller then reads the whole text from the start and gives it to
// LibraryFromJson, whose result and message count.
bool LibraryFromJsonPieces(QIODevice& in, TGisSymbols& library);
