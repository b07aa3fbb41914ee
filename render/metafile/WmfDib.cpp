/*
 * Converts between QImage and DIB bytes through Qt's BMP support. One direction saves a BMP and
 * cuts off its 14-byte file header; the other works out where the pixels start, puts such a header
 * in front and lets Qt decode the result. Failure shows as an empty array or a null image.
 */
#include "render/metafile/WmfDib.h"

#include "render/metafile/WmfFormat.h"

#include <QBuffer>
#include <QPainter>

QByteArray ImageToDib(const QImage& image)
{
    QImage plain;
    if (image.format() == QImage::Format_Indexed8 || image.format() == QImage::Format_Mono) {
        plain = image;
    } else if (image.hasAlphaChannel()) {
        plain = QImage(image.size(), QImage::Format_RGB32);
        // The fill must come before the drawing: the image is blended over it, and a new QImage
        // has undefined pixels.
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
    wmf::TReader in{data, size, 0, false};
    const uint32_t headerSize = in.U32();
    // Accepted are the 12-byte core header and headers of 40 bytes or more.
    if (headerSize > size || (headerSize != 12 && headerSize < 40))
        return {};
    uint32_t colours = 0;
    uint32_t paletteEntryBytes = 4;
    uint16_t bitCount = 0;
    uint32_t compression = 0;
    if (headerSize == 12) {  // BITMAPCOREHEADER
        in.Skip(6);
        bitCount = in.U16();
        paletteEntryBytes = 3;
        if (bitCount <= 8)
            colours = 1u << bitCount;
    } else {
        // Passes over width, height and planes to the bit count; the later skip of 12 passes over
        // the image size and both resolutions.
        in.Skip(10);
        bitCount = in.U16();
        compression = in.U32();
        in.Skip(12);
        const uint32_t used = in.U32();
        // Zero used colours means a full palette, 256 entries at 8 bits; above 8 bits it means
        // none.
        colours = used ? used : (bitCount <= 8 ? 1u << bitCount : 0);
        if (colours > 256 && bitCount <= 8)
            return {};
    }
    if (in.Failed || bitCount == 0 || bitCount > 32)
        return {};
    // The pixel offset counted from the file header: 8 bits with a full palette give 14 + 40 + 256
    // * 4 = 1078. The sum is 64-bit, so a huge colour count cannot wrap it past the check below.
    uint64_t offset = 14ull + headerSize + uint64_t(colours) * paletteEntryBytes;
    if (headerSize == 40 && (compression == 3 || compression == 6))
        offset += compression == 3 ? 12 : 16;  // BI_BITFIELDS masks after the header
    if (offset - 14 > size)
        return {};
    QByteArray bmp;
    bmp.reserve(qsizetype(size + 14));
    wmf::TWriter header;
    header.U8('B'), header.U8('M');
    header.U32(uint32_t(size + 14));
    header.U32(0);
    header.U32(uint32_t(offset));
    bmp.append(header.Bytes);
    bmp.append(reinterpret_cast<const char*>(data), qsizetype(size));
    return QImage::fromData(bmp, "BMP");
}
