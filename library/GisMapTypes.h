// The symbol library model: the library, its symbols and their strokes.
//
// Each record is split in two: a packed base that is byte for byte the
// record's form in the .glb file, and the in-memory record that adds the
// dynamic array the file form is followed by. The sizes of the file forms
// are fixed by the format and checked below.
#pragma once

#include <cstdint>
#include <vector>

// A point of the platform: two signed 32-bit integers.
struct TPoint {
    int32_t X = 0;
    int32_t Y = 0;
    friend bool operator==(const TPoint&, const TPoint&) = default;
};
static_assert(sizeof(TPoint) == 8, "a point is two int32 in the file");

#pragma pack(push, 1)

// Header of a library file: "GISSYMBOL6" (current) or "GISSYMBOLS" (older).
struct TGisSymbolsHeader {
    char Signature[10] = {};
    int32_t Count = 0;
};

// Symbol record of the current version. Name is 100 raw bytes in the ANSI
// code page (Windows-1251), zero padded, not necessarily terminated.
struct TGisSymbolRecord {
    char Name[100] = {};
    uint8_t Kind = 0;  // 0 background/area, 1 point sign, 2 line style
    int32_t StrokeCount = 0;
    int32_t Length = 0;  // nominal frame width, 0.01 mm
    int32_t Height = 0;  // nominal frame height, 0.01 mm
    int32_t Code = 0;
    int32_t Number = 0;
    int32_t Group = 0;  // topographic group 0..15
    int32_t ScaleFrom = 0;
    int32_t ScaleTo = 0;
};

// Stroke record. Kind: 0 polyline, 1 oval, 2 rectangle, 3 polygon.
struct TGisStrokeRecord {
    uint8_t Kind = 0;
    uint8_t Reserved1 = 0;  // carried along unchanged, never interpreted
    uint8_t Reserved2 = 0;
    uint8_t BrushStyle = 0;  // canvas brush-style code 0..7
    int32_t BrushColor = 0xFFFFFF;
    int32_t PenColor = 0;
    int32_t PenWidth = 0;
    int32_t PointCount = 0;
    int32_t MinX = 0;
    int32_t MinY = 0;
    int32_t MaxX = 0;
    int32_t MaxY = 0;
};

#pragma pack(pop)

static_assert(sizeof(TGisSymbolsHeader) == 14, "library header is 14 bytes");
static_assert(sizeof(TGisSymbolRecord) == 133, "symbol record is 133 bytes");
static_assert(sizeof(TGisStrokeRecord) == 36, "stroke record is 36 bytes");

// Invariant: PointCount == Points.size(), kept by the mutators of
// ModelEdits.h.
struct TGisStroke : TGisStrokeRecord {
    std::vector<TPoint> Points;
};

// Invariant: StrokeCount == Strokes.size() (ModelEdits.h).
struct TGisSymbol : TGisSymbolRecord {
    std::vector<TGisStroke> Strokes;
};

// Invariant: Count == Items.size() (ModelEdits.h). A library never read from a file has ten
// zero bytes as its signature.
struct TGisSymbols : TGisSymbolsHeader {
    std::vector<TGisSymbol> Items;
};

// Stroke kinds.
enum : uint8_t { skPolyline = 0, skOval = 1, skRectangle = 2, skPolygon = 3 };

// A stroke of the given kind through the points, its count and box set, with
// a new stroke's defaults otherwise (solid white fill, black pen, width 0).
TGisStroke MakeStroke(uint8_t kind, std::vector<TPoint> points);

// Recomputes the stroke's MinX..MaxY from its points; with no points the old
// box stays.
void UpdateStrokeBounds(TGisStroke& stroke);
// The same for stroke strokeIndex of symbol symbolIndex; callers pass valid
// indices.
void UpdateStrokeBounds(TGisSymbols& library, int32_t symbolIndex, int32_t strokeIndex);
