// Windows metafile (WMF) constants and little-endian byte helpers shared by
// the writer and the reader.
#pragma once

#include <QByteArray>

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace wmf {

constexpr uint32_t PlaceableKey = 0x9AC6CDD7;
constexpr int PlaceableHeaderBytes = 22;
constexpr int HeaderWords = 9;
constexpr uint16_t UnitsPerInch = 96;

// Our own comment record: the picture's frame in 0.01 mm and the 0.01 mm
// per WMF unit, so that our reader restores the picture exactly.
constexpr char CommentTag[] = "GLYPHSMITH";  // 10 bytes without the zero
constexpr uint16_t MfComment = 0x000F;

enum Function : uint16_t {
    Eof = 0x0000,
    RealizePalette = 0x0035,
    SaveDc = 0x001E,
    SetBkMode = 0x0102,
    SetMapMode = 0x0103,
    SetRop2 = 0x0104,
    SetPolyFillMode = 0x0106,
    RestoreDc = 0x0127,
    SetTextAlign = 0x012E,
    DibCreatePatternBrush = 0x0142,
    DeleteObject = 0x01F0,
    CreatePatternBrush = 0x01F9,
    SetBkColor = 0x0201,
    SetTextColor = 0x0209,
    SetWindowOrg = 0x020B,
    SetWindowExt = 0x020C,
    SetViewportOrg = 0x020D,
    SetViewportExt = 0x020E,
    OffsetWindowOrg = 0x020F,
    LineTo = 0x0213,
    MoveTo = 0x0214,
    CreatePenIndirect = 0x02FA,
    CreateFontIndirect = 0x02FB,
    CreateBrushIndirect = 0x02FC,
    SelectObject = 0x012D,
    CreatePalette = 0x00F7,
    Polygon = 0x0324,
    Polyline = 0x0325,
    ScaleWindowExt = 0x0410,
    Ellipse = 0x0418,
    Rectangle = 0x041B,
    SetPixel = 0x041F,
    TextOut = 0x0521,
    PolyPolygon = 0x0538,
    Escape = 0x0626,
    CreateRegion = 0x06FF,
    DibBitBlt = 0x0940,
    ExtTextOut = 0x0A32,
    DibStretchBlt = 0x0B41,
    StretchDib = 0x0F43,
};

enum MapModeValue : uint16_t { MmText = 1, MmAnisotropic = 8 };
enum Rop2 : uint16_t { R2XorPen = 7, R2MaskPen = 9, R2CopyPen = 13 };
enum PolyFill : uint16_t { Alternate = 1, Winding = 2 };
enum BrushStyleValue : uint16_t { BsSolid = 0, BsNull = 1, BsHatched = 2, BsPattern = 3, BsDibPatternPt = 6 };
enum Hatch : uint16_t {
    HsHorizontal = 0,
    HsVertical = 1,
    HsFDiagonal = 2,
    HsBDiagonal = 3,
    HsCross = 4,
    HsDiagCross = 5
};
enum PenStyleValue : uint16_t { PsSolid = 0, PsNull = 5 };
constexpr uint16_t Transparent = 1;
constexpr uint32_t SrcCopy = 0x00CC0020;
constexpr uint8_t AnsiCharset = 0;
constexpr uint8_t RussianCharset = 204;

// Appends little-endian values.
struct TWriter {
    QByteArray Bytes;
    void U8(uint8_t v) { Put(reinterpret_cast<const char*>(&v), 1); }
    void U16(uint16_t v)
    {
        const char b[2] = {char(v), char(v >> 8)};
        Put(b, 2);
    }
    void I16(int16_t v) { U16(uint16_t(v)); }
    void U32(uint32_t v)
    {
        const char b[4] = {char(v), char(v >> 8), char(v >> 16), char(v >> 24)};
        Put(b, 4);
    }
    void Raw(const QByteArray& b) { Put(b.constData(), b.size()); }
    // A picture of millions of records is written a few bytes at a time:
    // room is made in doubling steps and the bytes copied in, without
    // QByteArray's general insertion for every value.
    void Put(const char* data, qsizetype n)
    {
        if (n <= 0)
            return;
        const qsizetype at = Bytes.size();
        if (Bytes.capacity() - at < n)
            Bytes.reserve(std::max<qsizetype>(64, 2 * (at + n)));
        Bytes.resize(at + n);
        std::memcpy(Bytes.data() + at, data, std::size_t(n));
    }
};

// Reads little-endian values from a bounded span; reading past the end
// sets Failed and yields zeros, so a malformed record can never read
// outside its bytes.
struct TReader {
    const uint8_t* Data = nullptr;
    std::size_t Size = 0;
    std::size_t Pos = 0;
    bool Failed = false;

    bool Has(std::size_t n) const { return Pos <= Size && Size - Pos >= n; }
    uint8_t U8()
    {
        if (!Has(1)) {
            Failed = true;
            return 0;
        }
        return Data[Pos++];
    }
    uint16_t U16()
    {
        const uint16_t lo = U8();
        return uint16_t(lo | (uint16_t(U8()) << 8));
    }
    int16_t I16() { return int16_t(U16()); }
    uint32_t U32()
    {
        const uint32_t lo = U16();
        return lo | (uint32_t(U16()) << 16);
    }
    int32_t I32() { return int32_t(U32()); }
    void Skip(std::size_t n)
    {
        if (!Has(n)) {
            Failed = true;
            Pos = Size;
        } else {
            Pos += n;
        }
    }
};

}  // namespace wmf
