// Wide pens on raster targets: round caps and joins, fills left beneath the
// outline, and the pen modes, whichever way the backend strokes them.
#include "PainterCanvas.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <functional>

namespace {

// QRgb holds red in the high colour byte and TColor in the low one, so the same red is 0xFFFF0000
// when read from an image and 0x0000FF when set on a canvas.
constexpr QRgb Red = 0xFFFF0000, Green = 0xFF00FF00, Black = 0xFF000000, White = 0xFFFFFFFF;
constexpr TColor WinRed = 0x0000FF, WinGreen = 0x00FF00;

QImage Surface(QRgb background)
{
    // RGB32 pixels read back with alpha 0xFF, so they can be compared directly with the constants
    // above.
    QImage image(100, 100, QImage::Format_RGB32);
    image.fill(background);
    return image;
}

void Draw(QImage& image, const std::function<void(TCanvas&)>& draw)
{
    // The painter must outlive the canvas that draws through it, and both end on return, before
    // the caller reads pixels.
    QPainter painter(&image);
    TPainterCanvas canvas(painter);
    draw(canvas);
}

TEST(PainterCanvasWidePen, PolylineHasRoundCapsAndJoins)
{
    QImage image = Surface(White);
    Draw(image, [](TCanvas& c) {
        c.SetPenColor(WinRed);
        c.SetPenWidth(10);
        c.Polyline({{20, 20}, {60, 20}, {60, 60}});
    });
    struct Case { int x, y; QRgb expected; const char* what; };
    // Half the width is 5. Points 4 pixels from the line are covered and those 8 away are not.
    // Diagonally, (63, 17) is 4.2 from the corner (60, 20) and inside the round join, while (64,
    // 16) is 5.7 away and outside.
    const Case cases[] = {
        {40, 16, Red, "inside the first segment"},
        {40, 12, White, "beyond half the width"},
        {16, 20, Red, "round cap reaches past the start"},
        {12, 20, White, "but no further than half the width"},
        {16, 16, White, "a round cap leaves the square's corner"},
        {63, 17, Red, "round join covers near the outer corner"},
        {64, 16, White, "a round join is not mitred"},
        {60, 64, Red, "round cap at the end"},
    };
    for (const Case& k : cases)
        EXPECT_EQ(image.pixel(k.x, k.y), k.expected) << k.what;
}

TEST(PainterCanvasWidePen, OutlineLiesOverTheFillAndHatchesStayTransparent)
{
    QImage image = Surface(White);
    Draw(image, [](TCanvas& c) {
        c.SetPenColor(WinRed);
        c.SetPenWidth(8);
        c.SetBrushStyle(TBrushStyle::Cross);
        c.SetBrushColor(WinGreen);
        c.Ellipse(10, 10, 90, 90);
        // Only the style changes; the rectangle is filled with the green set for the hatch.
        c.SetBrushStyle(TBrushStyle::Solid);
        c.Rectangle(30, 40, 70, 60);
    });
    EXPECT_EQ(image.pixel(50, 10), Red) << "ellipse ring";
    // The ring reaches 4 pixels either side of y = 10, so y = 5 is just clear of it.
    EXPECT_EQ(image.pixel(50, 5), White) << "outside the ring";
    int green = 0, white = 0;
    // This block holds hatch only: its farthest corner is 35.4 from the centre, within the ring's
    // inner radius of 36, and the rectangle's outline starts at y = 36.
    for (int y = 25; y < 33; ++y)
        for (int x = 25; x < 33; ++x) {
            green += image.pixel(x, y) == Green;
            white += image.pixel(x, y) == White;
        }
    EXPECT_GT(green, 0) << "hatch lines inside the ellipse";
    EXPECT_GT(white, 0) << "hatch background stays transparent";
    EXPECT_EQ(image.pixel(50, 50), Green) << "solid rectangle fill";
    EXPECT_EQ(image.pixel(30, 50), Red) << "rectangle outline";
    EXPECT_EQ(image.pixel(50, 40), Red);
}

TEST(PainterCanvasWidePen, XorTwiceRestoresAndMaskAndsEverywhere)
{
    QImage image = Surface(White);
    Draw(image, [](TCanvas& c) {
        c.SetPenMode(TPenMode::Xor);
        c.SetPenWidth(12);
        c.SetBrushStyle(TBrushStyle::Clear);
        for (int i = 0; i < 2; ++i) {
            c.Polyline({{10, 10}, {80, 30}, {20, 90}});
            c.Polygon({{30, 30}, {70, 40}, {40, 70}});
        }
    });
    // ASSERT ends the test at the first wrong pixel instead of reporting up to 10000 of them.
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x)
            ASSERT_EQ(image.pixel(x, y), White) << x << "," << y;

    QImage masked = Surface(Green);
    Draw(masked, [](TCanvas& c) {
        c.SetPenMode(TPenMode::Mask);
        c.SetPenColor(WinRed);
        c.SetPenWidth(12);
        c.Polyline({{10, 10}, {80, 30}, {20, 90}});
    });
    // Red AND green is 0, and ANDing red again leaves 0, so overlapping segments do not show.
    EXPECT_EQ(masked.pixel(80, 30), Black) << "the join, drawn over itself, is still red AND green";
    EXPECT_EQ(masked.pixel(45, 20), Black);
    EXPECT_EQ(masked.pixel(95, 95), Green);
}

} // namespace
