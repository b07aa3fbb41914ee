// Playing a picture in bands must give exactly the image of one whole play:
// hatches, pattern tiles, XOR pens, text and pictures across band edges.
#include "Metafile.h"
#include "PicturePlayback.h"
#include "ScreenMetrics.h"

#include <QImage>

#include <gtest/gtest.h>

namespace {

// Records a page of overlapping drawing calls, then plays it once whole as the reference and again
// in 2, 3 and 4 bands, comparing the pixels. The shapes step down the page so that the cuts fall
// through them.
TMetafile MixedPicture(int widthPx, int heightPx)
{
    TMetafile picture(ScreenPixelsToHmmX(widthPx), ScreenPixelsToHmmY(heightPx), ScreenResolution());
    TMetafileCanvas c(picture);
    c.SetMapMode(TMapMode::HiMetric);
    QImage tile(5, 3, QImage::Format_RGB32);
    tile.fill(Qt::white);
    tile.setPixel(1, 1, qRgb(200, 0, 0));
    tile.setPixel(4, 2, qRgb(0, 0, 200));
    for (int i = 0; i < 12; ++i) {
        const int32_t x = 200 + i * 900;
        // HiMetric y grows upward, so going down the page takes negative values.
        const int32_t y = -300 - i * 1100;
        c.SetPenWidth(100 + 20 * i);
        c.SetPenColor(0x102030 * (i + 1));
        // Twelve shapes run through codes 0 to 7, then 0 to 3 again.
        c.SetBrushStyle(BrushStyleFromCode(i % 8));
        c.SetBrushColor(0x00FF00 + i);
        c.Polygon({{x, y}, {x + 3000, y - 700}, {x + 1500, y - 4000}});
        c.Ellipse(x + 500, y - 500, x + 2600, y - 2900);
    }
    c.SetBrushPattern(tile);
    c.Rectangle(300, -2000, 9000, -14000);
    // XOR undoes itself when repeated, so an outline pixel played by two bands would show.
    c.SetPenMode(TPenMode::Xor);
    c.SetPenWidth(60);
    c.SetBrushStyle(TBrushStyle::Clear);
    c.Ellipse(1000, -1000, 12000, -15000);
    c.SetPenMode(TPenMode::Copy);
    c.SetFontSize(200);
    for (int i = 0; i < 20; ++i)
        c.TextOut(100 + 500 * i, -200 - 800 * i, QString::number(i * 7));
    QImage mark(16, 16, QImage::Format_ARGB32);
    mark.fill(qRgba(0, 0, 255, 128));
    // Text mode counts pixels with y downward; the 16 x 16 rectangle keeps the mark unscaled.
    c.SetMapMode(TMapMode::Text);
    c.DrawImage(TRect{40, 60, 56, 76}, mark);
    return picture;
}

TEST(PicturePlayback, BandsGiveTheSameImageAsOneWholePlay)
{
    const TMetafile picture = MixedPicture(500, 620);
    QImage whole(500, 620, QImage::Format_RGB32);
    // A new QImage holds uninitialised pixels, so both images need the same ground.
    whole.fill(Qt::white);
    PlayPicture(picture, whole, 1);
    for (int bands : {2, 3, 4}) {
        QImage banded(500, 620, QImage::Format_RGB32);
        banded.fill(Qt::white);
        PlayPicture(picture, banded, bands);
        EXPECT_TRUE(banded == whole) << bands << " bands";
    }
}

}  // namespace
