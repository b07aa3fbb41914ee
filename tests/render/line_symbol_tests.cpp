#include "render/symbols/LineGeometry.h"
#include "render/metafile/Metafile.h"
#include "render/symbols/Symbols.h"
#include "tests/render/line_test_fixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace fixtures;

namespace {

constexpr TColor Blue = 0xFF0000;
constexpr TColor Red = 0x0000FF;
// Any index without a fixed meaning.
constexpr int32_t Sym = 2;

struct Drawn {
    QStringList Lines;
    TCanvasState End;
};

Drawn DrawLine(const TGisSymbols& lib, std::vector<TPoint> pts, int32_t index = Sym, TColor color = 0,
               int32_t width = 0, bool drawAll = true, double scale = 1, double frameW = 100000, double frameH = 100000)
{
    TMetafile mf;
    TMetafileCanvas canvas(mf);
    canvas.SetMapMode(TMapMode::HiMetric);
    DrawLineSymbol(lib, canvas, std::move(pts), index, color, width, scale, scale, frameW, frameH, drawAll);
    return {mf.TraceLines(), canvas.Save()};
}

// A 100-long copy: a tick at its beginning and a rule along its top.
TGisSymbols TickLibrary(int32_t count = 3)
{
    return Library(count, Sym, Symbol(100, 40, {Stroke(skPolyline, {{-50, -10}, {-50, 10}, {50, 10}})}));
}

TGisSymbols RuleLibrary()
{
    return Library(3, Sym, Symbol(100, 40, {Stroke(skPolyline, {{-50, 10}, {50, 10}})}));
}

}  // namespace

TEST(LineGeometry, DirectionAngleCoversAllQuadrantsAndZeroLength)
{
    struct Case {
        int x2, y2;
        double expected;
    } cases[] = {
        {10, 0, 0},      {10, 10, 45},  {0, 10, 90},    {-10, 10, 135}, {-10, 0, 180},
        {-10, -10, 225}, {0, -10, 270}, {10, -10, 315}, {0, 0, 90},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(double(DirectionAngle(0, 0, c.x2, c.y2)), c.expected, 1e-12) << c.x2 << "," << c.y2;
}

TEST(LineGeometry, PolarOffsetGoesBackwardsForNegativeDistance)
{
    const TRealPoint p = PolarOffset(10, 20, 90, -5);
    EXPECT_NEAR(double(p.X), 10, 1e-12);
    EXPECT_NEAR(double(p.Y), 15, 1e-12);
}

TEST(LineGeometry, SlopeAngleNudgesVerticalAndHorizontalLines)
{
    EXPECT_NEAR(SlopeAngle(0, 0, 0, 10), std::atan(10 / -0.00001), 1e-15);
    EXPECT_NEAR(SlopeAngle(0, 0, 10, 0), std::atan(-0.00001 / 10), 1e-15);
    EXPECT_NEAR(SlopeAngle(0, 0, 10, 10), std::numbers::pi / 4, 1e-15);
    // A zero-length segment divides by the nudge, not by zero.
    EXPECT_TRUE(std::isfinite(SlopeAngle(3, 3, 3, 3)));
}

TEST(LineGeometry, SegmentCrossingOnlyWithinBothSegments)
{
    const auto hit = SegmentCrossing({20, -10}, {40, 10}, {30, -80}, {30, 80});
    ASSERT_TRUE(hit);
    EXPECT_NEAR(double(hit->X), 30, 1e-5);
    EXPECT_NEAR(double(hit->Y), 0, 1e-5);
    // The lines cross at x = 30, but beyond the first segment.
    EXPECT_FALSE(SegmentCrossing({0, 0}, {20, 0}, {30, -80}, {30, 80}));
    // Parallel lines give no crossing and no arithmetic error.
    EXPECT_FALSE(SegmentCrossing({0, 0}, {20, 0}, {0, 5}, {20, 5}));
}

TEST(LineSymbol, StraightLineOfTenCopiesAndTheEleventhCutAtTheEnd)
{
    const Drawn d = DrawLine(TickLibrary(), {{0, 0}, {1000, 0}});
    QStringList expected;
    for (int n = 0; n < 10; ++n)
        expected << QString("%1,-10;%1,10;%2,10").arg(n * 100).arg(n * 100 + 100);
    // The eleventh begins on the end: only its run position 0 remains.
    expected << "1000,-10;1000,10";
    EXPECT_EQ(Geometries(d.Lines), expected);
    // DrawAll forces every pen to the line's colour and width.
    for (const QString& l : d.Lines)
        EXPECT_EQ(PenOf(l), "0/0/solid/copy");
}

TEST(LineSymbol, RightAngleCornerCarriesTheCopyRoundTheVertex)
{
    const Drawn d = DrawLine(RuleLibrary(), {{0, 0}, {250, 0}, {250, 300}});
    EXPECT_EQ(Geometries(d.Lines), QStringList({
                                       "0,10;100,10",
                                       "100,10;200,10",
                                       "200,10;250,10",  // cut at the vertex...
                                       "240,0;240,50",  // ...and its remainder turned up the next side
                                       "240,50;240,150",
                                       "240,150;240,250",
                                       "240,250;240,300",
                                   }));
}

TEST(LineSymbol, SegmentShorterThanACopyDrawsItsPieceOfThatCopy)
{
    // The first copy runs 80 along the first side, 10 up the short one and
    // its last 10 along the third.
    const Drawn d = DrawLine(RuleLibrary(), {{0, 0}, {80, 0}, {80, 10}, {180, 10}});
    EXPECT_EQ(Geometries(d.Lines), QStringList({"0,10;80,10", "70,0;70,10", "80,20;90,20", "90,20;180,20"}));
}

TEST(LineSymbol, OvalAtAVertexIsDrawnOnlyAfterItFollowingTheLineByPosition)
{
    const TGisSymbols lib = Library(3, Sym, Symbol(100, 40, {Stroke(skOval, {{20, -10}, {40, 10}})}));
    const Drawn d = DrawLine(lib, {{0, 0}, {180, 0}, {180, 200}});
    // The second copy's oval straddles the vertex: nothing of it before the
    // corner; after it, the part beyond the cut, box upright.
    EXPECT_EQ(Geometries(OfKind(d.Lines, "ellipse")), QStringList({"70,-10,90,10", "170,0,180,10", "170,90,190,110"}));
}

TEST(LineSymbol, WidthFiftyDoublesTheSymbolAndRecoloursEveryPen)
{
    const TGisSymbols lib = Library(3, Sym, Symbol(100, 40, {Stroke(skPolyline, {{-50, 10}, {50, 10}}, 3, Red)}));
    const Drawn d = DrawLine(lib, {{0, 0}, {400, 0}}, Sym, Blue, 50, false);
    EXPECT_EQ(Geometries(d.Lines), QStringList({"0,20;200,20", "200,20;400,20"}));
    for (const QString& l : d.Lines)
        EXPECT_EQ(PenOf(l), QString("%1/100/solid/copy").arg(Blue));
}

TEST(LineSymbol, ColourOverrideKeepsWhiteFills)
{
    const TGisSymbols lib = Library(3, Sym,
                                    Symbol(100, 40,
                                           {
                                               Stroke(skRectangle, {{-40, -10}, {-20, 10}}, 10, Red, 0, clWhite),
                                               Stroke(skRectangle, {{20, -10}, {40, 10}}, 10, Red, 0, Red),
                                           }));
    const Drawn d = DrawLine(lib, {{0, 0}, {100, 0}}, Sym, Blue, 1, false);
    const QStringList polygons = OfKind(d.Lines, "polygon");
    ASSERT_GE(polygons.size(), 2);
    EXPECT_EQ(BrushOf(polygons[0]), QString("solid/%1").arg(clWhite));
    EXPECT_EQ(BrushOf(polygons[1]), QString("solid/%1").arg(Blue));
    EXPECT_EQ(PenOf(polygons[0]), QString("%1/10/solid/copy").arg(Blue));
}

TEST(LineSymbol, TwoPointRectangleTurnsWithTheLineOthersKeepTheirPoints)
{
    const TGisSymbols lib = Library(3, Sym,
                                    Symbol(100, 40,
                                           {
                                               Stroke(skRectangle, {{-10, 0}, {10, 10}}),
                                               Stroke(skRectangle, {{-10, 0}, {10, 0}, {0, 10}}),
                                           }));
    // Straight up: run along +Y, the symbol's +Y to the left (-X).
    const Drawn d = DrawLine(lib, {{0, 0}, {0, 100}});
    const QStringList polygons = Geometries(OfKind(d.Lines, "polygon"));
    ASSERT_EQ(polygons.size(), 2);
    EXPECT_EQ(polygons[0], "0,40;0,60;-10,60;-10,40;0,40");
    EXPECT_EQ(polygons[1], "0,40;0,60;-10,50");
}

TEST(LineSymbol, FixedIndices)
{
    const TGisSymbols lib = TickLibrary(35);
    const std::vector<TPoint> pts = {{0, 0}, {200, 0}, {200, 100}};
    TMetafile probe;
    TMetafileCanvas fresh(probe);
    const TCanvasState before = fresh.Save();

    for (int32_t index : {0, 33, -1, 35}) {
        const Drawn d = DrawLine(lib, pts, index, Blue, 5, false);
        EXPECT_TRUE(d.Lines.isEmpty()) << index;
    }

    const Drawn base = DrawLine(lib, pts, 1, Blue, 5, false);
    ASSERT_EQ(base.Lines.size(), 1);
    EXPECT_EQ(Geometry(base.Lines[0]), "0,0;200,0;200,100");
    EXPECT_EQ(PenOf(base.Lines[0]), QString("%1/5/solid/copy").arg(Blue));

    const Drawn both = DrawLine(lib, pts, 34, Blue, 5, false);
    ASSERT_GT(both.Lines.size(), 1);
    EXPECT_EQ(both.Lines[0], base.Lines[0]);

    // Whatever was drawn, the canvas ends as it began.
    for (int32_t index : {0, 1, 33, 34}) {
        TMetafile mf;
        TMetafileCanvas canvas(mf);
        DrawLineSymbol(lib, canvas, pts, index, Blue, 5, 1, 1, 1000, 1000, false);
        const TCanvasState after = canvas.Save();
        EXPECT_EQ(after.Pen, before.Pen) << index;
        EXPECT_EQ(after.Brush, before.Brush) << index;
        EXPECT_EQ(after.MapMode, before.MapMode) << index;
    }
}

TEST(LineSymbol, VisibilityWindowWidenedByTwentyMillimetres)
{
    const TGisSymbols lib = TickLibrary();
    // Partly above the top of the area: still drawn.
    EXPECT_EQ(DrawLine(lib, {{-2000, 10}, {-1800, 10}}, Sym, 0, 0, false, 1, 1000, 500).Lines.size(), 3);
    // The first copy reaches 1 unit past the widened left margin.
    const Drawn d = DrawLine(lib, {{-2001, 10}, {-1801, 10}}, Sym, 0, 0, false, 1, 1000, 500);
    EXPECT_EQ(Geometries(d.Lines), QStringList({"-1901,0;-1901,20;-1801,20", "-1801,0;-1801,20"}));
    // Wholly below the area.
    EXPECT_TRUE(DrawLine(lib, {{0, -600}, {500, -600}}, Sym, 0, 0, false, 1, 1000, 500).Lines.isEmpty());
    // DrawAll skips the test.
    EXPECT_EQ(DrawLine(lib, {{0, -600}, {500, -600}}, Sym, 0, 0, true, 1, 1000, 500).Lines.size(), 6);
}

TEST(LineSymbol, PixelCanvasVerticesAreConvertedAndTheMappingComesBack)
{
    TDeviceResolution res;
    res.PixelsPerHmmX = res.PixelsPerHmmY = 0.01;  // one pixel is 1 mm
    TMetafile mf(0, 0, res);
    TMetafileCanvas canvas(mf);
    ASSERT_EQ(canvas.MapMode(), TMapMode::Text);
    DrawLineSymbol(TickLibrary(), canvas, {{0, 1}, {2, 1}}, Sym, 0, 0, 1, 1, 1000, 1000, true);
    const QStringList lines = mf.TraceLines();
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(Geometry(lines[0]), "0,-110;0,-90;100,-90");
    EXPECT_EQ(canvas.MapMode(), TMapMode::Text);
}

TEST(LineSymbol, StepsThatDoNotAdvanceDrawNoCopiesAndEnd)
{
    TGisSymbols lib = TickLibrary();
    for (int32_t length : {0, -100}) {
        lib.Items[Sym].Length = length;
        EXPECT_TRUE(DrawLine(lib, {{0, 0}, {1000, 0}}).Lines.isEmpty()) << length;
    }
    // A height of 0 does not stop the step: such a symbol is drawn like any other.
    lib = TickLibrary();
    lib.Items[Sym].Height = 0;
    EXPECT_EQ(DrawLine(lib, {{0, 0}, {1000, 0}}).Lines, DrawLine(TickLibrary(), {{0, 0}, {1000, 0}}).Lines);
    // A scale so small that the step rounds to 0.
    EXPECT_TRUE(DrawLine(TickLibrary(), {{0, 0}, {1000, 0}}, Sym, 0, 0, true, 0.004).Lines.isEmpty());
}

TEST(LineSymbol, NoSegmentDrawsOnlyTheBaseLine)
{
    for (const std::vector<TPoint>& pts : {std::vector<TPoint>{}, std::vector<TPoint>{{5, 5}}}) {
        EXPECT_TRUE(DrawLine(TickLibrary(35), pts, 34).Lines.isEmpty());
        EXPECT_TRUE(DrawLine(TickLibrary(), pts, Sym).Lines.isEmpty());
    }
}
