// Zoom and pan of the editing view without a window: the scale steps, a zoom
// that keeps the point under the cursor, fitting a symbol, the rulers' step,
// and the hit test's reach kept on the screen at every scale.
#include "editor/editing/EditTools.h"
#include "tests/editor/LibraryFixtures.h"
#include "editor/editing/ViewZoom.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The symbol point at view position (vx, vy), unrounded.
double SymbolX(const TViewMapping& m, int32_t vx)
{
    return double(vx - m.ViewOriginX) / m.ViewScale;
}
double SymbolY(const TViewMapping& m, int32_t vy)
{
    return double(vy - m.ViewOriginY) / m.ViewScale;
}

TEST(ViewZoom, ScaleStepsRunFromRealSizeTo400TimesAndStopAtTheEnds)
{
    const struct {
        int32_t Scale, Direction, Expected;
    } cases[] = {
        {10, 1, 12}, {10, -1, 8}, {1, -1, 1}, {400, 1, 400}, {200, 1, 250}, {7, 1, 8}, {7, -1, 6}, {2, -1, 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NextViewScale(c.Scale, c.Direction), c.Expected) << c.Scale << " " << c.Direction;
    // Stepping up from real size reaches 200x and beyond.
    int32_t scale = 1;
    for (int i = 0; i < 40; ++i)
        scale = NextViewScale(scale, 1);
    EXPECT_GE(scale, 200);
}

TEST(ViewZoom, ZoomingKeepsThePointUnderTheCursorWhereItIs)
{
    const TViewZoom start{10, 0, 0};
    const TViewMapping before = MakeViewMapping(30000, 20000, start);
    EXPECT_EQ(before.ViewOriginX, 15000);
    EXPECT_EQ(before.ViewOriginY, -10000);
    const struct {
        int32_t X, Y, Scale;
    } cases[] = {{2500, -3100, 20}, {15000, -10000, 200}, {29000, -19000, 1}, {0, 0, 3}};
    for (const auto& c : cases) {
        const TViewZoom zoom = ZoomAbout(start, before, c.Scale, c.X, c.Y);
        const TViewMapping after = MakeViewMapping(30000, 20000, zoom);
        EXPECT_EQ(after.ViewScale, c.Scale);
        // Within half a view unit of rounding, which is under a symbol unit.
        EXPECT_NEAR(SymbolX(after, c.X), SymbolX(before, c.X), 0.5 / c.Scale + 1e-9) << c.Scale;
        EXPECT_NEAR(SymbolY(after, c.Y), SymbolY(before, c.Y), 0.5 / c.Scale + 1e-9) << c.Scale;
    }
    // The designed view stays exactly what it was.
    EXPECT_EQ(MakeViewMapping(30000, 20000).ViewOriginX, before.ViewOriginX);
}

TEST(ViewZoom, FitPutsTheWholeSymbolInTheViewAtTheLargestStepAndCentresIt)
{
    TGisSymbol symbol = MakeSymbol("fit", 400, 200, 1, {MakeStroke(skRectangle, {{100, 50}, {900, 300}})});
    TGisStroke& stroke = symbol.Strokes[0];
    stroke.MinX = 100;
    stroke.MinY = 50;
    stroke.MaxX = 900;
    stroke.MaxY = 300;
    const TSymbolBox box = SymbolExtent(symbol);
    EXPECT_EQ(box.MinX, -200);
    EXPECT_EQ(box.MinY, -100);
    EXPECT_EQ(box.MaxX, 900);
    EXPECT_EQ(box.MaxY, 300);

    const TViewZoom zoom = FitZoom(30000, 20000, box, 1000);
    // 1100 x 400 units into 28000 x 18000: 25 fits (27 500), 30 does not.
    EXPECT_EQ(zoom.Scale, 25);
    const TViewMapping m = MakeViewMapping(30000, 20000, zoom);
    EXPECT_EQ(m.SymbolToViewX(box.MinX) + m.SymbolToViewX(box.MaxX), 30000);
    EXPECT_EQ(m.SymbolToViewY(box.MinY) + m.SymbolToViewY(box.MaxY), -20000);

    // A huge area pattern fits at real size; a dot zooms in to the end.
    EXPECT_EQ(FitZoom(30000, 20000, {-100000, -100000, 100000, 100000}, 1000).Scale, 1);
    EXPECT_EQ(FitZoom(30000, 20000, {0, 0, 0, 0}, 1000).Scale, kMaxViewScale);
}

TEST(ViewZoom, RulerStepIsANiceNumberAtLeastOneCentimetreApart)
{
    const struct {
        int32_t Scale, Step;
    } cases[] = {{10, 100}, {1, 1000}, {3, 500}, {8, 200}, {12, 100}, {25, 50}, {200, 5}, {400, 5}};
    for (const auto& c : cases)
        EXPECT_EQ(RulerStep(c.Scale), c.Step) << c.Scale;
}

TEST(ViewZoom, TheVertexReachKeepsItsSizeOnTheScreen)
{
    TGisSymbols library = MakeLibrary(1);
    library.Items[0] = MakeSymbol("reach", 400, 400, 1, {MakeStroke(skPolyline, {{0, 0}, {0, 300}})});
    TEditSelection selection;
    // 12 units off the end of the line: a vertex at the designed view
    // (reach 15), nothing at 20x (reach 7.5); 60 units off hits at 2x
    // (reach 75).
    const struct {
        int32_t Scale;
        TPoint At;
        bool OnVertex;
    } cases[] = {
        {10, {-12, 0}, true}, {20, {-12, 0}, false}, {20, {-7, 0}, true}, {2, {-60, 0}, true}, {10, {-60, 0}, false}};
    for (const auto& c : cases) {
        const TViewMapping view = MakeViewMapping(20000, 20000, TViewZoom{c.Scale, 0, 0});
        const TToolContext context{library, 0, selection, view};
        EXPECT_EQ(context.HitTest(c.At).OnVertex == 1, c.OnVertex) << c.Scale << " " << c.At.X;
        EXPECT_EQ(context.SnapToVertex(c.At) == TPoint({0, 0}), c.OnVertex) << c.Scale << " " << c.At.X;
    }
}

TEST(ViewZoom, ShowingAnotherSymbolDropsTheShapeUnderWay)
{
    TGisSymbols library = MakeLibrary(2);
    TEditSelection selection;
    const TViewMapping view = MakeViewMapping(20000, 20000);
    TEditTools tools;
    TEditTool& path = tools.Activate(TToolButton::Line);
    const TToolContext first{library, 0, selection, view};
    for (const TPoint p : {TPoint{0, 0}, TPoint{100, 0}}) {
        path.Press(first, TToolEvent{p, Qt::LeftButton, {}});
        path.Release(first, TToolEvent{p, Qt::LeftButton, {}});
    }
    ASSERT_TRUE(path.HasUnfinishedShape());
    tools.DropPresses();
    EXPECT_FALSE(path.HasUnfinishedShape());
    // A double click in the other symbol adds nothing begun in the first.
    const std::size_t strokes = library.Items[1].Strokes.size();
    path.DoubleClick(TToolContext{library, 1, selection, view});
    EXPECT_EQ(library.Items[1].Strokes.size(), strokes);
}

}  // namespace
