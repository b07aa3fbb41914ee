/*
 * Converts symbol names between Windows-1251 bytes and UTF-8 through one shared table that holds
 * both directions. Decoding looks up each byte and writes its code point as UTF-8; encoding parses
 * one UTF-8 character at a time and searches the reverse map. The table is built on first use and
 * only read afterwards, so both directions rest on the same 256 pairs.
 */
#include "Cp1251.h"

#include <iconv.h>

#include <array>
#include <cstdint>
#include <unordered_map>

namespace {

// Byte -> Unicode code point, built once from glibc's iconv.
struct TCp1251Table {
    std::array<char32_t, 256> ToUnicode{};
    std::unordered_map<char32_t, unsigned char> FromUnicode;

    TCp1251Table()
    {
        for (int b = 0; b < 128; ++b)
            ToUnicode[b] = char32_t(b);
        // Filled before iconv is tried, so a failed iconv_open, or a failure on a single byte,
        // still leaves every entry usable.
        for (int b = 128; b < 256; ++b)
            ToUnicode[b] = char32_t(b);  // fallback: C1 / Latin-1
        iconv_t cd = iconv_open("UTF-32LE", "CP1251");
        if (cd != iconv_t(-1)) {
            for (int b = 128; b < 256; ++b) {
                char in = char(b);
                unsigned char out[8] = {};
                char* inp = &in;
                char* outp = reinterpret_cast<char*>(out);
                size_t inLeft = 1, outLeft = sizeof out;
                // Resets the conversion state, so a byte that failed cannot affect the next one.
                iconv(cd, nullptr, nullptr, nullptr, nullptr);
                // outLeft starts at 8, so 4 left means exactly one UTF-32 unit was written.
                if (iconv(cd, &inp, &inLeft, &outp, &outLeft) != size_t(-1) && outLeft == 4)
                    ToUnicode[b] =
                        char32_t(out[0]) | char32_t(out[1]) << 8 | char32_t(out[2]) << 16 | char32_t(out[3]) << 24;
                // else: undefined in Windows-1251 (0x98): keeps U+0098.
            }
            iconv_close(cd);
        }
        // Runs downwards so that, if two bytes shared a code point, the lower one would be stored
        // last and win.
        for (int b = 255; b >= 0; --b)
            FromUnicode[ToUnicode[b]] = static_cast<unsigned char>(b);
    }
};

const TCp1251Table& Table()
{
    static const TCp1251Table table;
    return table;
}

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
    // Smallest code point that needs this length; a lower result is an overlong form, such as C0
    // 80 for U+0000, and is rejected below.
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
        ++i;
        return -1;
    }
    if (i + extra >= text.size()) {
        ++i;
        return -1;
    }  // cut short
    for (int k = 1; k <= extra; ++k) {
        const unsigned char b = byte(i + k);
        if ((b & 0xC0) != 0x80) {
            ++i;
            return -1;
        }
        // For D0 90, c starts as 0x10 and becomes 0x10 << 6 | 0x10 = 0x410.
        c = (c << 6) | (b & 0x3F);
    }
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
    for (std::size_t i = 0; i < size && bytes[i] != 0; ++i)
        AppendUtf8(out, t.ToUnicode[static_cast<unsigned char>(bytes[i])]);
    return out;
}

// Each step consumes at least one byte and appends exactly one, so the reserved size suffices. A
// broken sequence can count more than once: E2 82 at the end of the text gives two '?' and adds 2
// to the count.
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
