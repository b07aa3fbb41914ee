/*
 * Converts names between Windows-1251 bytes and UTF-8 through one shared table. Decoding looks
 * each byte up in ToUnicode and writes the character with AppendUtf8; encoding reads characters
 * with NextUtf8 and looks them up in FromUnicode. Both directions come from kUpperHalf, so they
 * cannot drift apart.
 */
#include "library/Cp1251.h"

#include <array>
#include <cstdint>
#include <unordered_map>

namespace {

// Bytes 0x80..0xFF in Windows-1251 (the code page's published table; 0x98,
// which it leaves undefined, as U+0098). Carried here rather than asked of
// iconv: a converter that fails to load would quietly decode every name as
// Latin-1.
constexpr std::array<char16_t, 128> kUpperHalf = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021,  // 0x80
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F,  // 0x88
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 0x90
    0x0098, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F,  // 0x98
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7,  // 0xA0
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,  // 0xA8
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,  // 0xB0
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,  // 0xB8
    0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417,  // 0xC0
    0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E, 0x041F,  // 0xC8
    0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427,  // 0xD0
    0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F,  // 0xD8
    0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437,  // 0xE0
    0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F,  // 0xE8
    0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447,  // 0xF0
    0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F,  // 0xF8
};

// Holds both directions of the code page. Bytes below 128 stand for themselves; byte 0xC0 takes
// entry 64 of kUpperHalf, U+0410.
struct TCp1251Table {
    std::array<char32_t, 256> ToUnicode{};
    std::unordered_map<char32_t, unsigned char> FromUnicode;

    TCp1251Table()
    {
        for (int b = 0; b < 128; ++b)
            ToUnicode[b] = char32_t(b);
        for (int b = 128; b < 256; ++b)
            ToUnicode[b] = char32_t(kUpperHalf[b - 128]);
        // Counting down lets the lowest byte win should two bytes ever share a character.
        for (int b = 255; b >= 0; --b)
            FromUnicode[ToUnicode[b]] = static_cast<unsigned char>(b);
    }
};

const TCp1251Table& Table()
{
    // Built on the first call and constant afterwards, so later calls share it without rebuilding
    // the map.
    static const TCp1251Table table;
    return table;
}

// The first byte marks the length and each further byte carries six bits: U+0410 becomes 0xD0
// 0x90.
void AppendUtf8(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

// Decodes one UTF-8 character at text[i]; advances i. Returns -1 for an
// invalid sequence (i then moves past one byte).
int32_t NextUtf8(const std::string& text, std::size_t& i)
{
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char b0 = byte(i);
    if (b0 < 0x80) {
        ++i;
        return b0;
    }
    int extra;
    char32_t c;
    // The smallest character that needs this length; anything below it is an overlong form and is
    // refused at the end.
    char32_t min;
    if ((b0 & 0xE0) == 0xC0) {
        extra = 1;
        c = b0 & 0x1F;
        min = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        extra = 2;
        c = b0 & 0x0F;
        min = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        extra = 3;
        c = b0 & 0x07;
        min = 0x10000;
    } else {
        // A continuation byte cannot start a character, nor can 0xF8 and above.
        ++i;
        return -1;
    }
    // The last byte needed is at i + extra, so it must lie inside the text before the loop reads
    // it.
    if (i + extra >= text.size()) {
        ++i;
        return -1;
    }  // cut short
    for (int k = 1; k <= extra; ++k) {
        const unsigned char b = byte(i + k);
        if ((b & 0xC0) != 0x80) {
            // Only the first byte is given up, so a valid character starting at the very next byte
            // is still found.
            ++i;
            return -1;
        }
        c = (c << 6) | (b & 0x3F);
    }
    // Besides overlong forms this refuses surrogates and values past Unicode's end, which the bit
    // patterns alone let through.
    if (c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
        ++i;
        return -1;
    }
    i += extra + 1;
    return int32_t(c);
}

}  // namespace

std::string Cp1251ToUtf8(const char* bytes, std::size_t size)
{
    const TCp1251Table& t = Table();
    std::string out;
    out.reserve(size);
    // The size is tested first because a name that fills its field has no zero. The cast keeps
    // bytes from 0x80 up from becoming negative indices where char is signed.
    for (std::size_t i = 0; i < size && bytes[i] != 0; ++i)
        AppendUtf8(out, t.ToUnicode[static_cast<unsigned char>(bytes[i])]);
    return out;
}

// Valid characters outside the code page and invalid bytes end in the same '?' and count. The euro
// sign, 0xE2 0x82 0xAC, decodes to U+20AC and becomes byte 0x88; its first two bytes alone give
// two '?'.
std::string Utf8ToCp1251(const std::string& text, std::size_t* unmappable)
{
    const TCp1251Table& t = Table();
    std::string out;
    out.reserve(text.size());
    std::size_t bad = 0;
    for (std::size_t i = 0; i < text.size();) {
        const int32_t c = NextUtf8(text, i);
        if (c >= 0) {
            const auto it = t.FromUnicode.find(char32_t(c));
            if (it != t.FromUnicode.end()) {
                out += char(it->second);
                continue;
            }
        }
        out += '?';
        ++bad;
    }
    if (unmappable)
        *unmappable = bad;
    return out;
}
