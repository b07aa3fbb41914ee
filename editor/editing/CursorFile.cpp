/*
 * Turns the bytes of an icon or cursor container into an ARGB image with its hot spot.
 * LoadCursorFile reads the file and passes the bytes to DecodeCursorFile, which walks the
 * directory, chooses one entry and hands its bytes to Qt's PNG reader or to DecodeDib. A failure
 * at any stage gives an empty result, and no second entry is tried when the chosen one does not
 * decode.
 */
#include "editor/editing/CursorFile.h"

#include <QFile>

#include <algorithm>
#include <cstdint>

namespace {

// Reads little-endian integers at an offset of a byte array whose bounds the
// caller has checked.
uint32_t U8(const QByteArray& d, qsizetype at)
{
    // char may be signed: without the cast a byte of 0xFF would widen to 0xFFFFFFFF and spoil the
    // shifts and ors in U16 and U32.
    return uint8_t(d[at]);
}
uint32_t U16(const QByteArray& d, qsizetype at)
{
    return U8(d, at) | (U8(d, at + 1) << 8);
}
uint32_t U32(const QByteArray& d, qsizetype at)
{
    return U16(d, at) | (U16(d, at + 2) << 16);
}

struct TDirEntry {
    int Width = 0;
    int Height = 0;
    int HotX = 0;
    int HotY = 0;
    uint32_t Size = 0;
    uint32_t Offset = 0;
};

// Bytes of one bitmap row, padded to whole 32-bit words.
qsizetype RowBytes(int width, int bitCount)
{
    // Rounds the bits up to whole words: 17 pixels of 1 bit give (17 + 31) / 32 = 1 word or 4
    // bytes, 33 pixels give 2 words or 8 bytes.
    return ((qsizetype(width) * bitCount + 31) / 32) * 4;
}

std::optional<QImage> DecodeDib(const QByteArray& d)
{
    // The fields below are read at fixed offsets up to byte 35, so this test has to come first.
    if (d.size() < 40)
        return std::nullopt;
    const uint32_t headerSize = U32(d, 0);
    const int32_t width = int32_t(U32(d, 4));
    const int32_t doubleHeight = int32_t(U32(d, 8));
    const int bitCount = int(U16(d, 14));
    const uint32_t compression = U32(d, 16);
    uint32_t colorsUsed = U32(d, 32);
    if (headerSize < 40 || headerSize > uint32_t(d.size()) || compression != 0)
        return std::nullopt;
    // The height counts the colour bits and the mask together.
    const int32_t height = doubleHeight / 2;
    // A negative height, which in a DIB means rows stored top-down, is refused here too, so the
    // loops below can rely on bottom-up rows.
    if (width <= 0 || width > 256 || height <= 0 || height > 256)
        return std::nullopt;
    if (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 24 && bitCount != 32)
        return std::nullopt;

    qsizetype at = headerSize;
    std::vector<QRgb> palette;
    if (bitCount <= 8) {
        const uint32_t maxColors = 1u << bitCount;
        if (colorsUsed == 0 || colorsUsed > maxColors)
            colorsUsed = maxColors;
        if (at + qsizetype(colorsUsed) * 4 > d.size())
            return std::nullopt;
        // Colours are stored blue first, here and in the 24-bit and 32-bit pixels, hence the
        // offsets 2, 1, 0.
        for (uint32_t i = 0; i < colorsUsed; ++i, at += 4)
            palette.push_back(qRgb(int(U8(d, at + 2)), int(U8(d, at + 1)), int(U8(d, at))));
        // A pixel can name an index beyond a short palette: at 4 bits it reaches 15 even if the
        // file stores 3 colours. Padding with black keeps each lookup in range.
        palette.resize(maxColors, qRgb(0, 0, 0));
    }
    const qsizetype colorRow = RowBytes(width, bitCount);
    const qsizetype maskRow = RowBytes(width, 1);
    const qsizetype colorStart = at;
    const qsizetype maskStart = colorStart + colorRow * height;
    // Data that ends before the mask is still accepted, and its pixels then count as unmasked;
    // missing colour rows are refused.
    const bool hasMask = maskStart + maskRow * height <= d.size();
    if (maskStart > d.size())
        return std::nullopt;

    QImage image(width, height, QImage::Format_ARGB32);
    // Stays false when every alpha byte of a 32-bit image is zero; the alpha then says nothing and
    // the mask decides.
    bool anyAlpha = false;
    for (int y = 0; y < height; ++y) {
        // Rows are stored bottom-up.
        const qsizetype row = colorStart + colorRow * (height - 1 - y);
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            QRgb c = 0;
            switch (bitCount) {
            case 32: {
                const qsizetype p = row + qsizetype(x) * 4;
                c = qRgba(int(U8(d, p + 2)), int(U8(d, p + 1)), int(U8(d, p)), int(U8(d, p + 3)));
                anyAlpha = anyAlpha || qAlpha(c) != 0;
                break;
            }
            case 24: {
                const qsizetype p = row + qsizetype(x) * 3;
                c = qRgb(int(U8(d, p + 2)), int(U8(d, p + 1)), int(U8(d, p)));
                break;
            }
            case 8: c = palette[U8(d, row + x)]; break;
            // The leftmost pixel sits in the highest bits of its byte: at 4 bits x = 0 shifts by 4
            // and x = 1 by 0, at 1 bit x = 0 shifts by 7.
            case 4: c = palette[(U8(d, row + x / 2) >> (x % 2 ? 0 : 4)) & 0x0F]; break;
            case 1: c = palette[(U8(d, row + x / 8) >> (7 - x % 8)) & 1]; break;
            }
            line[x] = c;
        }
    }

    // A 32-bit image with real alpha needs no mask; otherwise the AND mask
    // says which pixels are transparent. A masked pixel with colour would
    // invert the screen, which a Qt cursor cannot do: it is drawn black.
    if (bitCount == 32 && anyAlpha)
        return image;
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        const qsizetype row = maskStart + maskRow * (height - 1 - y);
        for (int x = 0; x < width; ++x) {
            const bool transparent = hasMask && ((U8(d, row + x / 8) >> (7 - x % 8)) & 1);
            const QRgb c = line[x];
            if (!transparent)
                line[x] = qRgba(qRed(c), qGreen(c), qBlue(c), 255);
            else if ((c & 0xFFFFFF) != 0)
                line[x] = qRgba(0, 0, 0, 255);
            else
                line[x] = 0;
        }
    }
    return image;
}

}  // namespace

std::optional<TCursorImage> DecodeCursorFile(const QByteArray& data)
{
    if (data.size() < 6 || U16(data, 0) != 0)
        return std::nullopt;
    const uint32_t type = U16(data, 2);
    const uint32_t count = U16(data, 4);
    if ((type != 1 && type != 2) || count == 0 || 6 + qsizetype(count) * 16 > data.size())
        return std::nullopt;

    // The largest image wins; a cursor file usually holds one.
    std::optional<TDirEntry> best;
    for (uint32_t i = 0; i < count; ++i) {
        const qsizetype e = 6 + qsizetype(i) * 16;
        TDirEntry entry;
        // A side is kept in one byte, which cannot hold 256, so 0 stands for it.
        entry.Width = U8(data, e) == 0 ? 256 : int(U8(data, e));
        entry.Height = U8(data, e + 1) == 0 ? 256 : int(U8(data, e + 1));
        // Only a cursor (type 2) keeps its hot spot in these fields; an icon uses them otherwise
        // and gets the top left corner.
        entry.HotX = type == 2 ? int(U16(data, e + 4)) : 0;
        entry.HotY = type == 2 ? int(U16(data, e + 6)) : 0;
        entry.Size = U32(data, e + 8);
        entry.Offset = U32(data, e + 12);
        // An entry that is empty or runs past the end is passed over, so that another one can
        // still be chosen.
        if (qsizetype(entry.Offset) + qsizetype(entry.Size) > data.size() || entry.Size == 0)
            continue;
        // Strictly greater: among entries of equal area the first in the directory stays.
        if (!best || entry.Width * entry.Height > best->Width * best->Height)
            best = entry;
    }
    if (!best)
        return std::nullopt;

    const QByteArray bytes = data.mid(best->Offset, best->Size);
    std::optional<QImage> image;
    if (bytes.startsWith("\x89PNG")) {
        QImage png;
        if (png.loadFromData(bytes, "PNG"))
            image = png.convertToFormat(QImage::Format_ARGB32);
    } else {
        image = DecodeDib(bytes);
    }
    if (!image || image->isNull())
        return std::nullopt;

    TCursorImage result;
    result.Image = *image;
    // The file's hot spot may lie outside the decoded image: 40 in an image 32 wide becomes 31.
    // The null test above ensures that the upper bound is not below 0.
    result.HotX = std::clamp(best->HotX, 0, image->width() - 1);
    result.HotY = std::clamp(best->HotY, 0, image->height() - 1);
    return result;
}

std::optional<TCursorImage> LoadCursorFile(const QString& path)
{
    QFile file(path);
    // Cursor files are a few kilobytes; anything far larger is not one.
    if (!file.open(QIODevice::ReadOnly) || file.size() > 4 * 1024 * 1024)
        return std::nullopt;
    return DecodeCursorFile(file.readAll());
}
