// The canvas's own rules: the brush rule, brush-style codes, mapping modes
// and the logical <-> device conversions.
#include "render/metafile/Metafile.h"
#include "render/canvas/ScreenMetrics.h"

#include <gtest/gtest.h>

namespace {

// A recording canvas is the lightest concrete TCanvas.
struct TCanvasFixture : ::testing::Test {
    // Declared before the canvas that records into it: members are constructed in this order and
    // destroyed in reverse, so the picture exists for the canvas's whole life.
    TMetafile Picture{1000, 1000};
    TMetafileCanvas Canvas{Picture};
};

using CanvasState = TCanvasFixture;

TEST_F(CanvasState, NewCanvasHasBlackPenAndSolidWhiteBrush)
{
    EXPECT_EQ(Canvas.Pen(), (TPenState{clBlack, 1, TPenStyle::Solid, TPenMode::Copy}));
    EXPECT_EQ(Canvas.Brush().Style, TBrushStyle::Solid);
    EXPECT_EQ(Canvas.Brush().Color, clWhite);
    EXPECT_EQ(Canvas.MapMode(), TMapMode::Text);
}

TEST_F(CanvasState, BrushRule)
{
    // A colour other than the default white, so the check after Clear shows that the style change
    // itself overwrote it.
    Canvas.SetBrushColor(0x123456);
    Canvas.SetBrushStyle(TBrushStyle::Clear);
    EXPECT_EQ(Canvas.Brush().Color, clWhite) << "clear makes the colour white";

    // Relies on the brush still being clear from the step above; on a hatch, as checked next,
    // setting a colour leaves the style alone.
    Canvas.SetBrushColor(0x00FF00);
    EXPECT_EQ(Canvas.Brush().Style, TBrushStyle::Solid) << "a colour on a clear brush makes it solid";

    Canvas.SetBrushStyle(TBrushStyle::Cross);
    Canvas.SetBrushColor(0x0000FF);
    EXPECT_EQ(Canvas.Brush().Style, TBrushStyle::Cross) << "a hatch keeps its style";
    EXPECT_EQ(Canvas.Brush().Color, 0x0000FF);

    QImage tile(8, 8, QImage::Format_RGB32);
    tile.fill(Qt::red);
    Canvas.SetBrushPattern(tile);
    EXPECT_EQ(Canvas.Brush().Style, TBrushStyle::Pattern);
    Canvas.SetBrushStyle(TBrushStyle::Solid);
    EXPECT_TRUE(Canvas.Brush().Pattern.isNull()) << "leaving the pattern style drops the tile";
}

TEST(BrushStyleCodes, StrokeCodesAsCanvasStyles)
{
    // Codes 0 to 7 each have their own entry; 8, -1 and 255 check that values on either side of
    // that range give Clear.
    const struct {
        int Code;
        TBrushStyle Style;
    } cases[] = {{0, TBrushStyle::Solid},    {1, TBrushStyle::Clear},     {2, TBrushStyle::Horizontal},
                 {3, TBrushStyle::Vertical}, {4, TBrushStyle::FDiagonal}, {5, TBrushStyle::BDiagonal},
                 {6, TBrushStyle::Cross},    {7, TBrushStyle::DiagCross}, {8, TBrushStyle::Clear},
                 {-1, TBrushStyle::Clear},   {255, TBrushStyle::Clear}};
    for (const auto& c : cases)
        EXPECT_EQ(BrushStyleFromCode(c.Code), c.Style) << c.Code;
}

TEST_F(CanvasState, StrokeBrushCodesZeroAndOneBothFillSolid)
{
    for (int code : {0, 1}) {
        // Style first, then colour. Code 1 makes the brush clear and white, and the colour that
        // follows turns it solid; in the opposite order code 1 would end as a clear white brush.
        Canvas.SetBrushStyle(BrushStyleFromCode(code));
        Canvas.SetBrushColor(0x00AA00);
        EXPECT_EQ(Canvas.Brush().Style, TBrushStyle::Solid) << code;
        EXPECT_EQ(Canvas.Brush().Color, 0x00AA00) << code;
    }
}

TEST_F(CanvasState, HiMetricMappingAt96Dpi)
{
    Canvas.SetMapMode(TMapMode::HiMetric);
    // Logical units are hundredths of a millimetre, so 2540 is one inch, or 96 pixels. Logical y
    // points up and device y down, hence the change of sign.
    EXPECT_EQ(Canvas.LPtoDP(TPoint{2540, -2540}), (TPoint{96, 96}));
    EXPECT_EQ(Canvas.DPtoLP(TPoint{96, 96}), (TPoint{2540, -2540}));
    // 950 * 2540 / 96 is 25135.4 and 729 * 2540 / 96 is 19288.1, so both round down here, while y
    // = 115 below gives 3042.7 and rounds up to 3043.
    EXPECT_EQ(Canvas.DPtoLP(TPoint{950, 729}), (TPoint{25135, -19288}));
    std::vector<TPoint> pts{{120, 115}, {0, 0}};
    Canvas.DPtoLP(pts);
    EXPECT_EQ(pts, (std::vector<TPoint>{{3175, -3043}, {0, 0}}));
    Canvas.SetMapMode(TMapMode::Text);
    EXPECT_EQ(Canvas.LPtoDP(TPoint{7, -3}), (TPoint{7, -3}));
}

TEST(CanvasMapping, RoundsHalvesToEven)
{
    // At half a pixel per unit every odd coordinate lands on a tie: 2.5 goes to 2 and 3.5 to 4.
    // Rounding halves away from zero would give 3 for the first.
    TDeviceResolution half;
    half.PixelsPerHmmX = half.PixelsPerHmmY = 0.5;
    TMetafile picture(0, 0, half);
    TMetafileCanvas canvas(picture);
    canvas.SetMapMode(TMapMode::HiMetric);
    EXPECT_EQ(canvas.LPtoDP(TPoint{5, -5}), (TPoint{2, 2}));
    EXPECT_EQ(canvas.LPtoDP(TPoint{7, -7}), (TPoint{4, 4}));
    EXPECT_EQ(canvas.LPtoDP(TPoint{-5, 5}), (TPoint{-2, -2}));
}

TEST_F(CanvasState, WorldTransformAppliesOnlyInAdvancedModeAndFirst)
{
    Canvas.SetMapMode(TMapMode::HiMetric);
    Canvas.SetWorldTransform(QTransform::fromTranslate(2540, 0));
    EXPECT_EQ(Canvas.LPtoDP(TPoint{0, 0}), (TPoint{0, 0})) << "compatible mode ignores the world transform";
    Canvas.SetGraphicsMode(TGraphicsMode::Advanced);
    // The shift of 2540 is applied in logical units and then mapped to 96 pixels; applied after
    // the mapping it would move the point by 2540 pixels.
    EXPECT_EQ(Canvas.LPtoDP(TPoint{0, 0}), (TPoint{96, 0}));
    EXPECT_EQ(Canvas.DPtoLP(TPoint{96, 0}), (TPoint{0, 0}));
    QTransform turn;
    turn.rotate(90);  // +X towards +Y
    Canvas.SetWorldTransform(turn);
    // The turn takes (2540, 0) to (0, 2540), and the mapping flips y to -96. The new transform
    // replaces the earlier translation, which would otherwise still shift the result.
    EXPECT_EQ(Canvas.LPtoDP(TPoint{2540, 0}), (TPoint{0, -96}));
}

TEST_F(CanvasState, SaveAndRestoreCoverPenBrushFontAndMapping)
{
    const TCanvasState saved = Canvas.Save();
    Canvas.SetPen({0x0000FF, 30, TPenStyle::Clear, TPenMode::Xor});
    Canvas.SetBrushStyle(TBrushStyle::Vertical);
    Canvas.SetFontSize(200);
    Canvas.SetMapMode(TMapMode::HiMetric);
    Canvas.SetGraphicsMode(TGraphicsMode::Advanced);
    Canvas.SetWorldTransform(QTransform::fromScale(2, 2));
    Canvas.SetPolyFillMode(TFillMode::Winding);
    Canvas.Restore(saved);
    // The state was saved from an untouched canvas, so default-constructed states are the expected
    // values.
    EXPECT_EQ(Canvas.Pen(), TPenState{});
    EXPECT_EQ(Canvas.Brush(), TBrushState{});
    EXPECT_EQ(Canvas.Font(), TFontState{});
    EXPECT_EQ(Canvas.MapMode(), TMapMode::Text);
    EXPECT_EQ(Canvas.GraphicsMode(), TGraphicsMode::Compatible);
    EXPECT_TRUE(Canvas.WorldTransform().isIdentity());
    EXPECT_EQ(Canvas.PolyFillMode(), TFillMode::Alternate);
}

TEST_F(CanvasState, FontHeightFollowsSizeAndFontDpi)
{
    Canvas.SetMapMode(TMapMode::HiMetric);
    Canvas.SetFontSize(200);
    // 200 * 96 / 72 gives the 267. The upper bound is loose because line height depends on the
    // font that is found.
    const TSize extent = Canvas.TextExtent(QStringLiteral("10"));
    // 267 units of em height; the extent's height is the line height.
    EXPECT_GE(extent.cy, 267);
    EXPECT_LE(extent.cy, 400);
    EXPECT_GT(extent.cx, 0);
}

TEST(ScreenMetrics, NinetySixDpiUnlessTold)
{
    // The screen resolution is shared by the whole process, so it is reset here and again at the
    // end. The checks are EXPECTs, which carry on after a failure, so the last reset still runs.
    ResetScreenResolution();
    EXPECT_EQ(ScreenResolution(), ResolutionForDpi(96, 96));
    EXPECT_EQ(ScreenPixelsToHmmX(950), 25135);
    EXPECT_EQ(ScreenHmmToPixelsY(2540), 96);
    SetScreenResolution(ResolutionForDpi(120, 120));
    EXPECT_EQ(ScreenHmmToPixelsX(2540), 120);
    EXPECT_DOUBLE_EQ(ScreenResolution().FontDpi, 120);
    ResetScreenResolution();
}

}  // namespace
