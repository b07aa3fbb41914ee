// Reading .cur files: hot spots, the 32-bit alpha image, the AND mask of
// older images, PNG images, and damaged files.
#include "editor/editing/CursorFile.h"

#include <QBuffer>
#include <QImage>

#include <gtest/gtest.h>

namespace {

void Put16(QByteArray& b, int v)
{
    b.append(char(v & 0xFF)).append(char((v >> 8) & 0xFF));
}
void Put32(QByteArray& b, uint32_t v)
{
    Put16(b, int(v & 0xFFFF));
    Put16(b, int(v >> 16));
}

// A cursor file with one image: the container, then `image`.
QByteArray Container(int width, int height, int hotX, int hotY, const QByteArray& image)
{
    QByteArray b;
    Put16(b, 0);
    Put16(b, 2);  // cursor
    Put16(b, 1);
    b.append(char(width)).append(char(height)).append(char(0)).append(char(0));
    Put16(b, hotX);
    Put16(b, hotY);
    Put32(b, uint32_t(image.size()));
    Put32(b, 22);
    return b + image;
}

QByteArray DibHeader(int width, int height, int bitCount)
{
    QByteArray b;
    Put32(b, 40);
    Put32(b, uint32_t(width));
    Put32(b, uint32_t(height * 2));
    Put16(b, 1);
    Put16(b, bitCount);
    for (int i = 0; i < 6; ++i)
        Put32(b, 0);
    return b;
}

// 2 x 2, 32-bit: bottom row red opaque and transparent, top row green
// half-transparent and blue opaque; mask all zero.
QByteArray Alpha32()
{
    QByteArray b = DibHeader(2, 2, 32);
    b.append("\x00\x00\xFF\xFF", 4).append("\x00\x00\x00\x00", 4);  // bottom row (stored first)
    b.append("\x00\xFF\x00\x80", 4).append("\xFF\x00\x00\xFF", 4);  // top row
    b.append(QByteArray(8, '\0'));  // AND mask, 2 rows of 4 bytes
    return b;
}

// 8 x 2, 1-bit, palette black/white: every pixel white; the AND mask makes
// the left half of each row transparent.
QByteArray Mono()
{
    QByteArray b = DibHeader(8, 2, 1);
    b.append("\x00\x00\x00\x00", 4).append("\xFF\xFF\xFF\x00", 4);  // palette
    b.append("\x00\x00\x00\x00", 4).append("\x00\x00\x00\x00", 4);  // colour rows: index 0 (black)
    b.append("\xF0\x00\x00\x00", 4).append("\xF0\x00\x00\x00", 4);  // mask rows
    return b;
}

TEST(CursorFile, ReadsTheHotSpotAndA32BitImageWithAlpha)
{
    const auto cursor = DecodeCursorFile(Container(2, 2, 1, 0, Alpha32()));
    ASSERT_TRUE(cursor);
    EXPECT_EQ(cursor->HotX, 1);
    EXPECT_EQ(cursor->HotY, 0);
    ASSERT_EQ(cursor->Image.size(), QSize(2, 2));
    EXPECT_EQ(cursor->Image.pixel(0, 1), qRgba(255, 0, 0, 255));  // rows are bottom-up
    EXPECT_EQ(qAlpha(cursor->Image.pixel(1, 1)), 0);
    EXPECT_EQ(cursor->Image.pixel(0, 0), qRgba(0, 255, 0, 0x80));
    EXPECT_EQ(cursor->Image.pixel(1, 0), qRgba(0, 0, 255, 255));
}

TEST(CursorFile, AppliesTheAndMaskToImagesWithoutAlpha)
{
    const auto cursor = DecodeCursorFile(Container(8, 2, 7, 1, Mono()));
    ASSERT_TRUE(cursor);
    for (int x = 0; x < 8; ++x) {
        EXPECT_EQ(qAlpha(cursor->Image.pixel(x, 0)), x < 4 ? 0 : 255) << x;
        if (x >= 4) {
            EXPECT_EQ(cursor->Image.pixel(x, 0), qRgb(0, 0, 0));
        }
    }
    EXPECT_EQ(cursor->HotX, 7);
}

TEST(CursorFile, ReadsPngImages)
{
    QImage png(4, 3, QImage::Format_ARGB32);
    png.fill(qRgba(10, 20, 30, 255));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(png.save(&buffer, "PNG"));
    const auto cursor = DecodeCursorFile(Container(4, 3, 9, 9, bytes));
    ASSERT_TRUE(cursor);
    EXPECT_EQ(cursor->Image.size(), QSize(4, 3));
    EXPECT_EQ(cursor->HotX, 3);  // kept inside the image
    EXPECT_EQ(cursor->HotY, 2);
}

TEST(CursorFile, RefusesDamagedFiles)
{
    const QByteArray good = Container(2, 2, 0, 0, Alpha32());
    QByteArray wrongType = good;
    wrongType[2] = 3;
    QByteArray farOffset = good;
    farOffset[18] = char(0x7F);
    QByteArray hugeWidth = good;
    hugeWidth[22 + 4] = char(0x01);
    hugeWidth[22 + 5] = char(0x10);  // 4097 pixels wide
    const QByteArray cases[] = {
        QByteArray(),
        QByteArray("\0\0\2\0", 4),
        wrongType,
        farOffset,
        good.left(good.size() - 20),
        hugeWidth,
        Container(2, 2, 0, 0, "not an image at all, but long enough to hold a header of forty bytes"),
    };
    for (const QByteArray& data : cases)
        EXPECT_FALSE(DecodeCursorFile(data)) << data.size() << " bytes";
    EXPECT_FALSE(LoadCursorFile("/nonexistent/pick.cur"));
}

}  // namespace
