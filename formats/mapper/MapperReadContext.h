// What the conversion of one Mapper symbol into ours needs: the file's
// colours and the loss entry being filled. Shared by the readers of the
// symbol types (MapperPointIn, MapperLineIn, MapperAreaIn).
#pragma once

#include "formats/LossReport.h"
#include "formats/mapper/MapperXmlTree.h"

#include "library/GisMapTypes.h"

#include <QString>

#include <cstdint>
#include <stdexcept>
#include <vector>

// A file this reader refuses; the text is the reason.
struct TMapperError : std::runtime_error {
    explicit TMapperError(const QString& why) : std::runtime_error(why.toStdString()) {}
};

struct TMapperColour {
    int32_t Rgb = 0;
    int Priority = 0;  // Mapper draws lower priorities over higher ones
    bool Exact = true;  // false: defined by spot or CMYK values, or not opaque
    QString Name;
};

struct TMapperCoord {
    int64_t X = 0;
    int64_t Y = 0;
    int Flags = 0;
};

struct TReadContext {
    std::vector<TMapperColour> Colours;
    TSymbolLosses* Entry = nullptr;

    // A loss, named once per tag and symbol.
    void Note(const char* tag, const QString& detail) const;
    // The colour of an index, nullptr for -1 or an index without a colour.
    const TMapperColour* Colour(int index) const;
    // Our units from Mapper's; Y is turned over by the caller.
    int32_t Unit(int64_t mapper) const;
};

// Mapper's integer attribute; refuses text that is not a number.
int IntAttr(const TXmlNode& node, const char* name, int fallback = 0);
double RealAttr(const TXmlNode& node, const char* name, double fallback = 0);
bool BoolAttr(const TXmlNode& node, const char* name);

// The coordinates of an <object> (text "x y flags;" or <coord> children);
// refuses a count that does not match and values beyond 32 bits.
std::vector<TMapperCoord> ReadCoords(const TXmlNode& object);

// A piece of a drawing on its way to a stroke: which Mapper colour decides
// its place in the drawing order, and whether it is an area that an outline
// of the same path may join.
struct TPiece {
    TGisStroke Stroke;
    int Priority = 0;
    bool OpenArea = false;  // an area whose outline is still the fill's
    bool Line = false;
};

// The elements of a <point_symbol> (and its own dot and ring), shifted by
// (dx, dy) and turned by `rotation` radians, in Mapper units; appended to
// `pieces`.
void ReadPointSymbol(const TXmlNode& pointSymbol, const TReadContext& context, double dx, double dy, double rotation,
                     std::vector<TPiece>& pieces, int depth = 0);
// The pieces in Mapper's drawing order (by colour priority, stable), areas
// joined with their outlines, as strokes.
std::vector<TGisStroke> PiecesToStrokes(std::vector<TPiece> pieces, const TReadContext& context);

// The frame of a sign around its origin: twice the farthest reach of its
// strokes' boxes on each axis.
void FrameOfStrokes(const std::vector<TGisStroke>& strokes, int32_t& length, int32_t& height);

// The Mapper <line_symbol> of a line symbol as our line style: strokes of
// one copy and its Length and Height.
void ReadLineSymbol(const TXmlNode& lineSymbol, const TReadContext& context, TGisSymbol& symbol);
// The <area_symbol> as our tile.
void ReadAreaSymbol(const TXmlNode& areaSymbol, const TReadContext& context, TGisSymbol& symbol);
