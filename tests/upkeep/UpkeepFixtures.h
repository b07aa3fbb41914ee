// Small libraries made in the tests of the upkeep commands.
#pragma once

#include "library/GisMapTypes.h"
#include "library/LibraryFile.h"
#include "library/ModelEdits.h"

#include <QString>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

// Builds test libraries from the inside out: strokes go into signs, signs into a library, and the
// last helper writes that library to a file for tests that work on disk. A stroke's pen and brush
// get the same colour, so a test names one colour per stroke.
inline TGisStroke Stroke(uint8_t kind, std::vector<TPoint> points, int32_t pen = 20, int32_t colour = 0xFF0000)
{
    TGisStroke s = MakeStroke(kind, std::move(points));
    s.PenWidth = pen;
    s.PenColor = colour;
    s.BrushColor = colour;
    return s;
}

// The name's bytes, zero padded (a 100-byte name has no terminator).
inline void SetName(TGisSymbol& s, const char* name)
{
    std::memset(s.Name, 0, sizeof s.Name);
    std::memcpy(s.Name, name, std::min(std::strlen(name), sizeof s.Name));
}

inline TGisSymbol Sign(int32_t code, const char* name, std::vector<TGisStroke> strokes = {}, uint8_t kind = 1,
                       int32_t length = 400, int32_t height = 400)
{
    TGisSymbol s;
    SetName(s, name);
    s.Kind = kind;
    s.Code = code;
    // Number follows Code here, so a test that needs them to differ sets Number itself.
    s.Number = code;
    s.Length = length;
    s.Height = height;
    s.ScaleFrom = 500;
    s.ScaleTo = 10000;
    SetStrokes(s, std::move(strokes));
    return s;
}

inline TGisSymbols Library(std::vector<TGisSymbol> signs)
{
    TGisSymbols library;
    // Copies exactly ten characters, without a terminator.
    std::memcpy(library.Signature, "GISSYMBOL6", 10);
    AppendSymbols(library, signs);
    return library;
}

inline void Save(const QString& path, const TGisSymbols& library)
{
    const TFileResult r = WriteLibrary(path.toStdString(), library);
    // Throws, so a test cannot go on unnoticed with a file that was not written.
    if (!r.Ok)
        throw std::runtime_error(r.Message);
}
