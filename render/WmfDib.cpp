/*
 * Converts between a QImage and a packed DIB, which is a BMP without its 14-byte file header, and
 * leaves the pixel formats to Qt's BMP code. ImageToDib() saves a BMP and cuts that header off;
 * DibToImage() works out where the pixels start and puts a header back. Both return an empty
 * result on failure.
 */
#include "WmfDib.h"

#include <QBuffer>
#include <QPainter>

#include <cstring>

QByteArray ImageToDib(const QImage& image)
{
    QImage plain;
    // Palette images pass unchanged, so they stay small and keep their colour table.
    if (image.format() == QImage::Format_Indexed8 || image.format() == QImage::Format_Mono) {
        plain = image;
    } else if (image.hasAlphaChannel()) {
        // The DIB is to carry no alpha, so transparent parts are blended onto white.
        plain = QImage(image.size(), QImage::Format_RGB32);
        plain.fill(Qt::white);
        QPainter p(&plain);
        p.drawImage(0, 0, image);
    } else {
        plain = image.convertToFormat(QImage::Format_RGB32);
    }
    QByteArray bmp;
    QBuffer buffer(&bmp);
    buffer.open(QIODevice::WriteOnly);
    if (!plain.save(&buffer, "BMP") || bmp.size() <= 14)
        return {};
    return bmp.mid(14);  // drop BITMAPFILEHEADER
}

QImage DibToImage(const uint8_t* data, std::size_t size)
{
    if (size < 12)
        return {};
    uint32_t headerSize = 0;
    std::memcpy(&headerSize, data, 4);  // little-endian hosts only read files here
    // Either the 12-byte core header, with 3-byte palette entries, or one of at least 40 bytes;
    // this also keeps the field reads below within the data.
    if (headerSize > size || (headerSize != 12 && headerSize < 40))
        return {};
    uint32_t colours = 0;
    uint32_t paletteEntryBytes = 4;
    uint16_t bitCount = 0;
    uint32_t compression = 0;
    if (headerSize == 12) {
        std::memcpy(&bitCount, data + 10, 2);
        paletteEntryBytes = 3;
        if (bitCount <= 8)
            colours = 1u << bitCount;
    } else {
        std::memcpy(&bitCount, data + 14, 2);
        std::memcpy(&compression, data + 16, 4);
        uint32_t used = 0;
        std::memcpy(&used, data + 32, 4);
        colours = used ? used : (bitCount <= 8 ? 1u << bitCount : 0);
        if (colours > 256 && bitCount <= 8)
            return {};
    }
    // With a 40-byte header, 8 bits and no stated colour count this is 14 + 40 + 256 * 4 = 1078.
    // The sum is 64-bit because the count comes from the data and could overflow 32 bits.
    uint64_t offset = 14ull + headerSize + uint64_t(colours) * paletteEntryBytes;
    // Only the 40-byte header is followed by separate masks; longer ones hold them inside.
    if (headerSize == 40 && (compression == 3 || compression == 6))
        offset += compression == 3 ? 12 : 16;  // BI_BITFIELDS masks after the header
    if (offset - 14 > size)
        return {};
    QByteArray bmp;
    bmp.reserve(qsizetype(size + 14));
    const uint32_t fileSize = uint32_t(size + 14);
    const uint32_t off = uint32_t(offset);
    bmp.append("BM", 2);
    bmp.append(reinterpret_cast<const char*>(&fileSize), 4);
    bmp.append(4, '\0');
    bmp.append(reinterpret_cast<const char*>(&off), 4);
    bmp.append(reinterpret_cast<const char*>(data), qsizetype(size));
    return QImage::fromData(bmp, "BMP");
}
