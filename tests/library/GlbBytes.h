// Library files built byte by byte for tests, field by field in little-endian
// order, independent of the model's record structs.
#pragma once

#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

// Assembles the bytes of a library file in a string, and reads a file back for comparison. Each
// appending call returns the object, so a header, its symbols and their strokes and points are
// chained in file order and then saved. Counts are written just as given and never checked against
// what follows, which lets a test build a damaged file as easily as a good one.
class TGlbBytes {
public:
    std::string Bytes;

    TGlbBytes& Raw(const std::string& s)
    {
        Bytes += s;
        return *this;
    }
    TGlbBytes& Byte(uint8_t b)
    {
        Bytes += char(b);
        return *this;
    }
    TGlbBytes& Int(int32_t v)
    {
        // Shifting the unsigned form is well defined for negative values too: -2 becomes FE FF FF
        // FF.
        const auto u = static_cast<uint32_t>(v);
        for (int k = 0; k < 4; ++k)
            Bytes += char((u >> (8 * k)) & 0xFF);
        return *this;
    }
    // A fixed text field: the text, then zero bytes up to `size`.
    TGlbBytes& Text(const std::string& s, std::size_t size)
    {
        // Longer text is cut to the field, and text that fills it gets no closing zero.
        std::string field = s.substr(0, size);
        field.resize(size, '\0');
        Bytes += field;
        return *this;
    }
    TGlbBytes& Header(const std::string& signature, int32_t count) { return Raw(signature).Int(count); }

    struct TSymbol {
        std::string Name;
        uint8_t Kind = 1;
        int32_t StrokeCount = 0, Length = 500, Height = 300, Code = 0, Number = 0, Group = 0, ScaleFrom = 0,
                ScaleTo = 0;
    };
    // Current-version symbol record, 133 bytes.
    TGlbBytes& Symbol(const TSymbol& s)
    {
        // The sum is 100 + 1 + 8 x 4 = 133.
        return Text(s.Name, 100)
            .Byte(s.Kind)
            .Int(s.StrokeCount)
            .Int(s.Length)
            .Int(s.Height)
            .Int(s.Code)
            .Int(s.Number)
            .Int(s.Group)
            .Int(s.ScaleFrom)
            .Int(s.ScaleTo);
    }
    // Older-version symbol record, 63 bytes.
    TGlbBytes& OldSymbol(const std::string& name, uint8_t kind, int32_t strokeCount, int32_t length, int32_t height)
    {
        // The sum is 50 + 1 + 3 x 4 = 63; code, number, group and scales have no place here.
        return Text(name, 50).Byte(kind).Int(strokeCount).Int(length).Int(height);
    }

    struct TStroke {
        uint8_t Kind = 0, Reserved1 = 0, Reserved2 = 0, BrushStyle = 0;
        int32_t BrushColor = 0xFFFFFF, PenColor = 0, PenWidth = 0, PointCount = 0;
        int32_t MinX = 0, MinY = 0, MaxX = 0, MaxY = 0;
    };
    // Stroke record, 36 bytes.
    TGlbBytes& Stroke(const TStroke& k)
    {
        // The sum is 4 x 1 + 8 x 4 = 36; the caller appends the points.
        return Byte(k.Kind)
            .Byte(k.Reserved1)
            .Byte(k.Reserved2)
            .Byte(k.BrushStyle)
            .Int(k.BrushColor)
            .Int(k.PenColor)
            .Int(k.PenWidth)
            .Int(k.PointCount)
            .Int(k.MinX)
            .Int(k.MinY)
            .Int(k.MaxX)
            .Int(k.MaxY);
    }
    TGlbBytes& Point(int32_t x, int32_t y) { return Int(x).Int(y); }

    void Save(const std::string& path) const
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(Bytes.data(), std::streamsize(Bytes.size()));
    }
};

inline std::string ReadWholeFile(const std::string& path)
{
    // A missing file reads as an empty string, just as an empty one does.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
