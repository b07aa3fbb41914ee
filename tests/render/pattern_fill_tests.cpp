#include "render/metafile/Metafile.h"
#include "render/canvas/PainterCanvas.h"
#include "render/canvas/ScreenMetrics.h"
#include "render/symbols/Symbols.h"
#include "tests/render/line_test_fixtures.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

using namespace fixtures;

namespace {

constexpr TColor Red = 0x0000FF;
constexpr int32_t Tile = 8;

// Remembers the pen and brush each polygon is drawn with.
class TSpyCanvas : public TCanvas {
public:
    struct TFill {
        TPenState Pen;
        TBrushState Brush;
        std::vector<TPoint> Points;
    };
    std::vector<TFill> Fills;

    void Polyline(const std::vector<TPoint>&) override {}
    void Polygon(const std::vector<TPoint>& pts) override { Fills.push_back({Pen(), Brush(), pts}); }
    void Ellipse(int32_t, int32_t, int32_t, int32_t) override {}
    void Rectangle(int32_t, int32_t, int32_t, int32_t) override {}
    void SetPixel(int32_t, int32_t, TColor) override {}
    void TextOut(int32_t, int32_t, const QString&) override {}
    TSize TextExtent(const QString&) override { return {}; }
    void DrawImage(const TRect&, const QImage&) override {}
};

const std::vector<TPoint> Square = {{0, 0}, {2000, 0}, {2000, -2000}, {0, -2000}};

// A black filled square in the middle of a 500 x 300 tile.
TGisSymbols CentredSquare()
{
    return Library(9, Tile, Symbol(500, 300, {Stroke(skRectangle, {{-50, -50}, {50, 50}}, 10, clBlack, 0, clBlack)}));
}

TSpyCanvas::TFill FillOnSpy(const TGisSymbols& lib, double scale, double angle = 0, bool outline = false)
{
    TSpyCanvas canvas;
    canvas.SetMapMode(TMapMode::HiMetric);
    std::vector<TPoint> pts = Square;
    DrawAreaPattern(lib, canvas, pts, Tile, clBlack, 0, 0, scale, scale, angle, 1, 1, outline, false);
    EXPECT_EQ(canvas.Fills.size(), outline ? 2u : 1u);
    EXPECT_EQ(canvas.Pen().Mode, TPenMode::Copy);
    return canvas.Fills.back();
}

}  // namespace

TEST(AreaPattern, TileIsTheScaledSymbolCentredAndFilledWithMask)
{
    // 1000 x 600 hundredths of a millimetre is 38 x 23 pixels at 96 DPI.
    const TSpyCanvas::TFill fill = FillOnSpy(CentredSquare(), 2);
    EXPECT_EQ(fill.Brush.Style, TBrushStyle::Pattern);
    ASSERT_EQ(fill.Brush.Pattern.size(), QSize(38, 23));
    EXPECT_EQ(fill.Pen.Style, TPenStyle::Clear);
    EXPECT_EQ(fill.Pen.Mode, TPenMode::Mask);
    EXPECT_EQ(fill.Points, Square);
    const QImage& tile = fill.Brush.Pattern;
    EXPECT_EQ(tile.pixel(19, 11) & 0xFFFFFF, 0u);
    EXPECT_EQ(tile.pixel(0, 0) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(tile.pixel(37, 22) & 0xFFFFFF, 0xFFFFFFu);
}

TEST(AreaPattern, ATileOfGigabytesIsNotMade)
{
    // Scale 1000: a 5 x 3 m tile, 18 898 x 11 339 pixels. The outline is
    // still drawn; the pattern is left out instead of freezing the caller.
    TSpyCanvas canvas;
    canvas.SetMapMode(TMapMode::HiMetric);
    std::vector<TPoint> pts = Square;
    DrawAreaPattern(CentredSquare(), canvas, pts, Tile, clBlack, 0, 0, 1000, 1000, 0, 1, 1, true, false);
    ASSERT_EQ(canvas.Fills.size(), 1u);
    EXPECT_NE(canvas.Fills[0].Brush.Style, TBrushStyle::Pattern);
    EXPECT_EQ(canvas.Pen().Mode, TPenMode::Copy);
}

TEST(AreaPattern, AngleTurnsOnlyTheFilledOutline)
{
    TSpyCanvas canvas;
    canvas.SetMapMode(TMapMode::HiMetric);
    std::vector<TPoint> pts = Square;
    DrawAreaPattern(CentredSquare(), canvas, pts, Tile, clBlack, 0, 0, 1, 1, 30, 1, 1, true, false);
    ASSERT_EQ(canvas.Fills.size(), 2u);
    // The outline is drawn where the caller gave it, the pattern fills the
    // outline turned 30 degrees counter-clockwise about the origin.
    EXPECT_EQ(canvas.Fills[0].Points, Square);
    const std::vector<TPoint> turned = {{0, 0}, {1732, 1000}, {2732, -732}, {1000, -1732}};
    EXPECT_EQ(canvas.Fills[1].Points, turned);
    EXPECT_EQ(pts, turned);
    EXPECT_EQ(canvas.Fills[1].Brush.Pattern.size(), QSize(19, 11));
}

TEST(AreaPattern, TileAndsWithWhatLiesBeneath)
{
    // Left half of the tile red, right half white.
    const TGisSymbols lib = Library(9, Tile,
                                    Symbol(2540, 2540,
                                           {
                                               Stroke(skRectangle, {{-1270, -1270}, {0, 1270}}, 1, Red, 0, Red),
                                           }));
    QImage image(200, 200, QImage::Format_RGB32);
    image.fill(QColor(0, 255, 0));
    {
        QPainter painter(&image);
        TPainterCanvas canvas(painter);
        std::vector<TPoint> pts = {{20, 20}, {180, 20}, {180, 180}, {20, 180}};  // pixels
        canvas.SetMapMode(TMapMode::Text);
        DrawAreaPattern(lib, canvas, pts, Tile, clBlack, 0, 0, 1, 1, 0, 1, 1, false, false);
    }
    int black = 0, green = 0, other = 0;
    for (int y = 25; y < 175; ++y)
        for (int x = 25; x < 175; ++x) {
            const QRgb c = image.pixel(x, y) & 0xFFFFFF;
            c == 0 ? ++black : c == 0x00FF00 ? ++green : ++other;
        }
    // Red AND green is black; white leaves the green.
    EXPECT_GT(black, 5000);
    EXPECT_GT(green, 5000);
    EXPECT_EQ(other, 0);
    EXPECT_EQ(image.pixel(5, 5) & 0xFFFFFF, 0x00FF00u);
    EXPECT_EQ(image.pixel(195, 195) & 0xFFFFFF, 0x00FF00u);
}

TEST(AreaPattern, PenWidthsInTheTileFollowTheScale)
{
    // A 4-wide pen is drawn 10 wide at scale 1 and 20 at scale 2: on a
    // screen of 10 pixels per millimetre, one and two pixels.
    const TGisSymbols lib = Library(9, Tile, Symbol(1000, 1000, {Stroke(skPolyline, {{-500, 0}, {500, 0}}, 4)}));
    SetScreenResolution(ResolutionForDpi(254, 254));
    for (auto [scale, expected] : {std::pair{1.0, 1}, std::pair{2.0, 2}}) {
        const QImage tile = FillOnSpy(lib, scale).Brush.Pattern;
        ASSERT_EQ(tile.width(), int(100 * scale));
        int dark = 0;
        for (int y = 0; y < tile.height(); ++y)
            dark += (tile.pixel(tile.width() / 3, y) & 0xFFFFFF) == 0;
        EXPECT_EQ(dark, expected) << scale;
    }
    ResetScreenResolution();
}
