// The edit view drawn for a small picture whose numbers were worked out by
// hand from the drawing rules: every guide in order, the rulers' ticks and
// label places with half-unit roundings, and the selection handles.
#include "editor/editing/EditView.h"
#include "tests/editor/RecordingCanvas.h"
#include "editor/editing/ViewMapping.h"

#include <gtest/gtest.h>

namespace {

// Characters 75 units wide and 265 high, so that half of an odd width or
// height has to be rounded.
class TOddTextCanvas : public TRecordingCanvas {
public:
    TSize TextExtent(const QString& text) override { return {int32_t(75 * text.size()), 265}; }
};

// Records which picture of the image list each mark is drawn with: picture n
// is filled with the grey level n.
class TMarkCanvas : public TRecordingCanvas {
public:
    std::vector<int> Pictures;
    void DrawImage(const TRect& dest, const QImage& image) override
    {
        TRecordingCanvas::DrawImage(dest, image);
        Pictures.push_back(qRed(image.pixel(0, 0)));
    }
};

std::vector<QImage> NumberedPictures()
{
    std::vector<QImage> images;
    for (int n = 0; n < 8; ++n) {
        QImage image(16, 16, QImage::Format_RGB32);
        image.fill(QColor(n, n, n));
        images.push_back(image);
    }
    return images;
}

using P = std::vector<TPoint>;

}  // namespace

// A picture of 5000 x 3001 view units: the centre (2500, -1501) becomes
// (2500, -1500) after rounding 1500.5 to even, and the snap takes 2.5 cm to 2
// and -1.5 cm to -2, so the origin is (2000, -2000).
TEST(ViewCrosscheck, GuidesOfASmallPictureInOrder)
{
    const TViewMapping m = MakeViewMapping(5000, 3001);
    ASSERT_EQ(m.ViewOriginX, 2000);
    ASSERT_EQ(m.ViewOriginY, -2000);

    TOddTextCanvas canvas;
    canvas.SetMapMode(TMapMode::HiMetric);
    const TColor face = 0xF0F0F0;
    // Length 7: Round(-3.5) = -4 and Round(3.5) = 4; height 5: Round(+-2.5) = +-2.
    DrawViewGuides(canvas, m, 7, 5, face);
    const auto& d = canvas.Drawn;

    ASSERT_GE(d.size(), 5u);
    EXPECT_EQ(d[0].Points, (P{{0, -2000}, {5000, -2000}}));
    EXPECT_EQ(d[1].Points, (P{{2000, 0}, {2000, -3001}}));
    EXPECT_EQ(d[0].Pen.Color, kViewAxisColor);
    EXPECT_EQ(d[1].Pen.Color, kViewAxisColor);
    // Height bar, length bar, frame.
    EXPECT_EQ(d[2].Kind, TRecordedPrimitive::Rectangle);
    EXPECT_EQ(d[2].Points, (P{{50, -2020}, {200, -1980}}));
    EXPECT_EQ(d[2].Pen.Color, face);
    EXPECT_EQ(d[3].Points, (P{{1960, -50}, {2040, -200}}));
    EXPECT_EQ(d[3].Pen.Color, face);
    EXPECT_EQ(d[4].Points, (P{{1960, -2020}, {2040, -1980}}));
    EXPECT_EQ(d[4].Pen.Color, kViewFrameColor);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(d[std::size_t(i)].Brush.Style, TBrushStyle::Clear) << i;

    // Dots column by column, strictly inside the picture: 4 x 3.
    std::size_t i = 5;
    for (int32_t gx = 1000; gx <= 4000; gx += 1000)
        for (int32_t gy = 1000; gy <= 3000; gy += 1000, ++i) {
            ASSERT_LT(i, d.size());
            EXPECT_EQ(d[i].Kind, TRecordedPrimitive::Pixel);
            EXPECT_EQ(d[i].Points[0], (TPoint{gx, -gy}));
            EXPECT_EQ(d[i].PixelColor, kViewDotColor);
        }

    // Top ruler: t runs from -1000 while t < 5000, so the ticks stand at 1000
    // to 6000, the last two beyond the picture. Label x = tick - Round(w / 2):
    // "0" is 75 wide, Round(37.5) = 38; "-1" is 150 wide, 75.
    struct TLabel {
        int32_t Tick;
        const char* Text;
        int32_t X;
    };
    const TLabel top[] = {{1000, "-1", 925}, {2000, "0", 1962}, {3000, "1", 2962},
                          {4000, "2", 3962}, {5000, "3", 4962}, {6000, "4", 5962}};
    for (const TLabel& l : top) {
        ASSERT_LT(i + 1, d.size());
        EXPECT_EQ(d[i].Kind, TRecordedPrimitive::Polyline);
        EXPECT_EQ(d[i].Points, (P{{l.Tick, -550}, {l.Tick, -750}})) << l.Text;
        EXPECT_EQ(d[i].Pen.Color, clBlack);
        EXPECT_EQ(d[i + 1].Kind, TRecordedPrimitive::TextOut);
        EXPECT_EQ(d[i + 1].Text, QString(l.Text));
        EXPECT_EQ(d[i + 1].Points[0], (TPoint{l.X, -200})) << l.Text;
        i += 2;
    }

    // Left ruler: d = 1000, 2000, 3000 (3000 < 3001); labels Round((-2000 + d)
    // / 1000); text top at Round(265 / 2) - d = 132 - d.
    const TLabel left[] = {{1000, "-1", 0}, {2000, "0", 0}, {3000, "1", 0}};
    for (const TLabel& l : left) {
        ASSERT_LT(i + 1, d.size());
        EXPECT_EQ(d[i].Points, (P{{650, -l.Tick}, {850, -l.Tick}})) << l.Text;
        EXPECT_EQ(d[i + 1].Text, QString(l.Text));
        EXPECT_EQ(d[i + 1].Points[0], (TPoint{300, 132 - l.Tick})) << l.Text;
        i += 2;
    }
    EXPECT_EQ(i, d.size());
}

// A picture exactly 3000 wide: 3000 is not < 3000, so no dot and no label
// tick at the right edge beyond t = 2000 - origin.
TEST(ViewCrosscheck, EdgesOfTheDotGridAndRulersAreExclusive)
{
    const TViewMapping m = MakeViewMapping(3000, 2000);  // origin (2000, -1000)
    ASSERT_EQ(m.ViewOriginX, 2000);
    ASSERT_EQ(m.ViewOriginY, -1000);
    TRecordingCanvas canvas;
    canvas.SetMapMode(TMapMode::HiMetric);
    DrawViewGuides(canvas, m, 10, 10, 0);
    EXPECT_EQ(canvas.OfKind(TRecordedPrimitive::Pixel).size(), 2u);  // (1000, -1000), (2000, -1000)
    QStringList texts;
    for (const auto& t : canvas.OfKind(TRecordedPrimitive::TextOut))
        texts << t.Text;
    // Top: t = -1000, 0, 1000, 2000; left: d = 1000 only, label Round(0) = 0.
    EXPECT_EQ(texts, (QStringList{"-1", "0", "1", "2", "0"}));
}

// The selection box (-3, -5)..(8, 6) with its centre (3, 1) on the origin
// (2000, -2000).
TEST(ViewCrosscheck, HandleSquaresAndCrossPlaces)
{
    const TViewMapping m = MakeViewMapping(5000, 3001);
    const TSelectionBox box{-3, -5, 8, 6, 3, 1};
    TRecordingCanvas canvas;
    canvas.SetMapMode(TMapMode::HiMetric);
    DrawSelectionHandles(canvas, m, box, false, {});
    const auto& d = canvas.Drawn;
    ASSERT_EQ(d.size(), 10u);
    const TPoint centres[] = {{1970, -2050}, {2080, -2050}, {2080, -1940}, {1970, -1940},
                              {2080, -1990}, {2030, -2050}, {2030, -1940}, {1970, -1990}};
    for (int k = 0; k < 8; ++k) {
        const TPoint c = centres[k];
        EXPECT_EQ(d[std::size_t(k)].Kind, TRecordedPrimitive::Rectangle);
        EXPECT_EQ(d[std::size_t(k)].Points, (P{{c.X - 70, c.Y - 70}, {c.X + 70, c.Y + 70}})) << k;
        EXPECT_EQ(d[std::size_t(k)].Pen.Width, 0);
        EXPECT_EQ(d[std::size_t(k)].Pen.Color, kViewFrameColor);
        EXPECT_EQ(d[std::size_t(k)].Brush.Style, TBrushStyle::Solid);
        EXPECT_EQ(d[std::size_t(k)].Brush.Color, kViewFrameColor);
    }
    EXPECT_EQ(d[8].Points, (P{{1950, -2070}, {2110, -1910}}));
    EXPECT_EQ(d[9].Points, (P{{1950, -1910}, {2110, -2070}}));
    EXPECT_EQ(d[8].Pen.Width, 50);
    EXPECT_EQ(d[9].Pen.Width, 50);
}

// In rotate mode: pictures 6, 4, 2, 0 at the corners in pixels (96 DPI:
// 1970 -> 74, 2080 -> 79, -2050 -> 77, -1940 -> 73), then the ring drawn in
// XOR and again in green, then the centre square.
TEST(ViewCrosscheck, RotateMarksPicturesPlacesAndRing)
{
    const TViewMapping m = MakeViewMapping(5000, 3001);
    const TSelectionBox box{-3, -5, 8, 6, 3, 1};
    TMarkCanvas canvas;
    canvas.SetMapMode(TMapMode::HiMetric);
    canvas.SetPenColor(0x123456);
    DrawSelectionHandles(canvas, m, box, true, NumberedPictures());
    EXPECT_EQ(canvas.Pictures, (std::vector<int>{6, 4, 2, 0}));
    const auto images = canvas.OfKind(TRecordedPrimitive::Image);
    ASSERT_EQ(images.size(), 4u);
    const TPoint places[] = {{74 - 5, 77 - 10}, {79 - 10, 77 - 10}, {79 - 10, 73 - 5}, {74 - 5, 73 - 5}};
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(images[std::size_t(k)].Points, (P{places[k], {places[k].X + 16, places[k].Y + 16}})) << k;
        EXPECT_EQ(images[std::size_t(k)].MapMode, TMapMode::Text);
    }
    const auto& d = canvas.Drawn;
    ASSERT_EQ(d.size(), 7u);
    EXPECT_EQ(d[4].Kind, TRecordedPrimitive::Ellipse);
    EXPECT_EQ(d[4].Points, (P{{1880, -2140}, {2180, -1840}}));
    EXPECT_EQ(d[4].Pen.Width, 50);
    EXPECT_EQ(d[4].Pen.Mode, TPenMode::Xor);
    EXPECT_EQ(d[4].Pen.Color, kViewFrameColor);
    EXPECT_EQ(d[4].Brush.Style, TBrushStyle::Clear);
    EXPECT_EQ(d[5].Points, d[4].Points);
    EXPECT_EQ(d[5].Pen.Width, 1);
    EXPECT_EQ(d[5].Pen.Mode, TPenMode::Copy);
    EXPECT_EQ(d[5].Brush.Style, TBrushStyle::Clear);
    EXPECT_EQ(d[6].Kind, TRecordedPrimitive::Rectangle);
    EXPECT_EQ(d[6].Points, (P{{1990, -2030}, {2070, -1950}}));
    EXPECT_EQ(d[6].Brush.Style, TBrushStyle::Solid);
    EXPECT_EQ(d[6].Brush.Color, kViewFrameColor);
    EXPECT_EQ(d[6].Pen.Width, 1);
}

// ScreenToSymbol with the 950 x 729 image at 96 DPI: the origin pixel of
// (13000, -10000) is (491, 378); a pixel is 2540/96 view units, a tenth of
// that in symbol units.
TEST(ViewCrosscheck, ScreenToSymbolOfTheDefaultImage)
{
    TViewMapping m = MakeViewMapping(25135, 19288);
    TRecordingCanvas canvas;
    canvas.SetMapMode(TMapMode::HiMetric);
    m.OriginPixel = canvas.LPtoDP(TPoint{m.ViewOriginX, m.ViewOriginY});
    EXPECT_EQ(m.OriginPixel, (TPoint{491, 378}));
    // (501 - 491) / (950 / 25135) / 10 = 26.4579 -> 26; (378 - 300) ... = 206.37 -> 206.
    EXPECT_EQ(ScreenToSymbolPoint(m, 501, 300, 950, 729, 25135, 19288), (TPoint{26, 206}));
    EXPECT_EQ(ScreenToSymbolPoint(m, 0, 729, 950, 729, 25135, 19288), (TPoint{-1299, -929}));
}
