// The view's drawing of the snapping grid and of the vertex marks, recorded.
#include "RecordingCanvas.h"
#include "SnapView.h"

#include <gtest/gtest.h>

namespace {

using TKind = TRecordedPrimitive::TKind;

TEST(SnapView, GridDotsStandOnTheNodesTheZoomCanShow)
{
    // A 5000 x 3000 picture, origin at (2000, -1000).
    TViewMapping m = MakeViewMapping(5000, 3000);
    m.ViewOriginX = 2000;
    m.ViewOriginY = -1000;
    TRecordingCanvas off;
    DrawSnapGrid(off, m, TSnapGrid{});
    EXPECT_TRUE(off.Drawn.empty());

    struct TCase {
        TSnapGrid Grid;
        int32_t Scale;
        int64_t Spacing;  // view units between dots
    } cases[] = {{{true, 1.0}, 10, 1000}, {{true, 0.1}, 10, 200}, {{true, 2.0}, 1, 200}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Spacing);
        m.ViewScale = c.Scale;
        TRecordingCanvas canvas;
        DrawSnapGrid(canvas, m, c.Grid);
        ASSERT_FALSE(canvas.Drawn.empty());
        const int64_t columns = 5000 / c.Spacing, rows = 3000 / c.Spacing;
        EXPECT_EQ(int64_t(canvas.Drawn.size()), columns * rows);
        for (const TRecordedPrimitive& p : canvas.Drawn) {
            EXPECT_EQ(p.Kind, TKind::Pixel);
            EXPECT_EQ(p.PixelColor, clSnapDot);
            EXPECT_EQ((p.Points[0].X - 2000) % c.Spacing, 0);
            EXPECT_EQ((p.Points[0].Y + 1000) % c.Spacing, 0);
            EXPECT_GE(p.Points[0].X, 0);
            EXPECT_LT(p.Points[0].X, 5000);
            EXPECT_GE(p.Points[0].Y, -3000);
            EXPECT_LT(p.Points[0].Y, 0);
        }
    }
}

TEST(SnapView, VertexMarksAreSmallSquaresAndTheHoveredOneIsFilled)
{
    const TViewMapping m = MakeViewMapping(20000, 20000);  // origin (10000, -10000)
    TRecordingCanvas canvas;
    canvas.SetPenColor(0x123456);
    DrawVertexMarks(canvas, m, TVertexMarks{{{0, 0}, {100, 50}, {-20, 30}}, 1});
    ASSERT_EQ(canvas.Drawn.size(), 3u);
    EXPECT_EQ(canvas.Drawn[0].Points, (std::vector<TPoint>{{9960, -10040}, {10040, -9960}}));
    EXPECT_EQ(canvas.Drawn[0].Brush.Color, clWhite);
    EXPECT_EQ(canvas.Drawn[1].Points, (std::vector<TPoint>{{9760, -9740}, {9840, -9660}}));
    // The hovered one comes last, on top, larger and filled.
    EXPECT_EQ(canvas.Drawn[2].Points, (std::vector<TPoint>{{10940, -9560}, {11060, -9440}}));
    EXPECT_EQ(canvas.Drawn[2].Brush.Color, clVertexMark);
    EXPECT_EQ(canvas.Drawn[2].Pen.Color, clVertexMark);
    EXPECT_EQ(canvas.Pen().Color, 0x123456);  // restored
}

}  // namespace
