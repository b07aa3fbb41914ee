// The selection geometry of the edit tools, without a window: the box of
// the selection, the stroke and handle hit tests, the rubber band and the
// drag transform; and what the feedback draws.
#include "tests/editor/LibraryFixtures.h"
#include "tests/editor/RecordingCanvas.h"
#include "render/canvas/ScreenMetrics.h"
#include "editor/editing/SelectionGeometry.h"
#include "editor/editing/ToolFeedback.h"

#include <gtest/gtest.h>

namespace {

TGisSelectItem Item(int32_t symbol, int32_t stroke)
{
    return TGisSelectItem{symbol, stroke, -1, 0, 0, 0, 0};
}

TEST(SelectionBounds, CentreRoundsTheMiddleAndEmptySelectionsKeepTheBox)
{
    TGisSymbols lib = MakeLibrary(1);
    lib.Items[0].Strokes = {MakeStroke(skPolyline, {{1, 0}, {2, 0}}), MakeStroke(skPolyline, {{-7, 3}, {-6, 8}})};
    // Round(1 + 0.5) = 2: the middle is rounded, not half the width (the
    // view's redraw gives 1 here).
    const TSelectionBox one = SelectionBounds(lib, {Item(0, 0)}, {});
    EXPECT_EQ(one.MinX, 1);
    EXPECT_EQ(one.MaxX, 2);
    EXPECT_EQ(one.CentreX, 2);
    const TSelectionBox both = SelectionBounds(lib, {Item(0, 0), Item(0, 1)}, {});
    EXPECT_EQ(both.MinX, -7);
    EXPECT_EQ(both.MaxY, 8);
    EXPECT_EQ(both.CentreX, -2);  // Round(-7 + 4.5) = Round(-2.5) = -2
    EXPECT_EQ(both.CentreY, 4);  // Round(0 + 4) = 4

    // Nothing selected (or only strokes that do not exist): the old box
    // stays and its centre is computed afresh.
    const TSelectionBox old{10, 20, 13, 25, 0, 0};
    for (const TGisSelection& none : {TGisSelection{}, TGisSelection{Item(0, 5)}, TGisSelection{Item(3, 0)}}) {
        const TSelectionBox kept = SelectionBounds(lib, none, old);
        EXPECT_EQ(kept.MinX, 10);
        EXPECT_EQ(kept.MaxY, 25);
        EXPECT_EQ(kept.CentreX, 12);  // Round(11.5)
        EXPECT_EQ(kept.CentreY, 22);  // Round(22.5)
    }
}

struct THitCase {
    const char* What;
    int32_t X, Y;
    int32_t Stroke;  // -1: nothing
    int32_t PointIndex;
    uint8_t OnEdge, OnVertex;
    TPoint At;  // X, Y of the result
};

TEST(HitTestStroke, EdgesVerticesAndAreas)
{
    const TGisSymbol sym =
        MakeSymbol("hits", 100, 100, 1,
                   {
                       // 0: a polyline, a 100-unit segment then a 10-unit one
                       MakeStroke(skPolyline, {{0, 0}, {100, 0}, {110, 0}}),
                       // 1: an oval in the box (200, 0)..(300, 60)
                       MakeStroke(skOval, {{200, 0}, {300, 60}}),
                       // 2: a triangle
                       MakeStroke(skPolygon, {{400, 0}, {500, 0}, {400, 100}}),
                       // 3: a square polygon, its closing side on x = 600
                       MakeStroke(skPolygon, {{600, 0}, {700, 0}, {700, 100}, {600, 100}}),
                       // 4: a closed polyline (not filled)
                       MakeStroke(skPolyline, {{800, 0}, {900, 0}, {900, 100}, {800, 100}, {800, 0}}),
                       // 5: a 10-unit segment
                       MakeStroke(skPolyline, {{1000, 0}, {1010, 0}}),
                   });
    const THitCase cases[] = {
        {"middle of the segment", 50, 0, 0, -1, 1, 0, {50, 0}},
        // The band around a 100-unit segment is about 10 units wide at its middle.
        {"edge band, 10 off the middle", 50, 10, 0, -1, 1, 0, {50, 10}},
        {"just outside the band", 50, 11, -1, -1, 0, 0, {0, 0}},
        {"9 off the middle", 50, 9, 0, -1, 1, 0, {50, 9}},
        {"band narrows towards the end", 80, 9, -1, -1, 0, 0, {0, 0}},
        {"vertex within 15", 3, 4, 0, 0, 0, 1, {0, 0}},
        {"vertex at exactly 15 past the end", 125, 0, 0, 2, 0, 1, {110, 0}},
        {"16 past the end", 126, 0, -1, -1, 0, 0, {0, 0}},
        // The first segment's end is met before the second segment's start.
        {"shared vertex", 104, 0, 0, 1, 0, 1, {100, 0}},
        // Both ends of a short segment are near: A wins, the edge flag stays.
        {"A beats B, edge stays", 1004, 0, 5, 0, 1, 1, {1000, 0}},
        {"oval near its centre", 250, 40, 1, -1, 0, 0, {250, 40}},
        // Beyond the centre-distance test but inside the ellipse: an area hit.
        {"inside the oval, off centre", 296, 30, 1, -1, 0, 0, {296, 30}},
        {"oval box corner, outside the ellipse", 298, 57, -1, -1, 0, 0, {0, 0}},
        {"inside the triangle", 425, 25, 2, -1, 0, 0, {425, 25}},
        {"triangle box, outside the triangle", 480, 80, -1, -1, 0, 0, {0, 0}},
        // The closing side is no edge: inside it is an area hit, without flags.
        {"on the closing side", 600, 50, 3, -1, 0, 0, {600, 50}},
        {"just outside the closing side", 597, 50, -1, -1, 0, 0, {0, 0}},
        {"inside a closed polyline", 850, 50, -1, -1, 0, 0, {0, 0}},
    };
    for (const THitCase& c : cases) {
        const TGisSelectItem hit = HitTestStroke(sym, 7, c.X, c.Y);
        EXPECT_EQ(hit.StrokeIndex, c.Stroke) << c.What;
        EXPECT_EQ(hit.SymbolIndex, c.Stroke < 0 ? -1 : 7) << c.What;
        EXPECT_EQ(hit.PointIndex, c.PointIndex) << c.What;
        EXPECT_EQ(hit.OnEdge, c.OnEdge) << c.What;
        EXPECT_EQ(hit.OnVertex, c.OnVertex) << c.What;
        EXPECT_EQ((TPoint{hit.X, hit.Y}), c.At) << c.What;
    }
}

TEST(HitTestStroke, AreaHitsGiveWayToLaterStrokesAndEdgesEndTheScan)
{
    const TGisStroke background = MakeStroke(skRectangle, {{-100, -100}, {100, 100}});
    const TGisStroke disc = MakeStroke(skOval, {{-50, -50}, {50, 50}});
    const TGisStroke line = MakeStroke(skPolyline, {{-100, 0}, {100, 0}});
    // Areas on top of each other: the last stroke wins.
    EXPECT_EQ(HitTestStroke(MakeSymbol("a", 1, 1, 1, {background, disc}), 0, 10, 20).StrokeIndex, 1);
    EXPECT_EQ(HitTestStroke(MakeSymbol("a", 1, 1, 1, {disc, background}), 0, 10, 20).StrokeIndex, 1);
    // An edge replaces an earlier area, and a later area does not replace it.
    const TGisSelectItem edgeOverArea = HitTestStroke(MakeSymbol("a", 1, 1, 1, {background, line, disc}), 0, 30, 0);
    EXPECT_EQ(edgeOverArea.StrokeIndex, 1);
    EXPECT_EQ(edgeOverArea.OnEdge, 1);
    EXPECT_EQ(HitTestStroke(MakeSymbol("a", 1, 1, 1, {line, disc}), 0, 30, 0).StrokeIndex, 0);
}

TEST(HitTestHandle, HandleSquaresAndTheirOrder)
{
    const TViewMapping m = MakeViewMapping(20000, 20000);
    const TSelectionBox box{0, 0, 100, 30, 50, 15};
    struct TCase {
        TPoint At;
        bool Rotate;
        int32_t Code;
    } cases[] = {
        {{0, 0}, false, 1},
        {{7, -7}, false, 1},
        {{8, 0}, false, 0},
        {{0, 15}, false, 2},
        {{0, 30}, false, 3},
        {{50, 30}, false, 4},
        {{100, 30}, false, 5},
        {{100, 15}, false, 6},
        {{100, 0}, false, 7},
        {{50, 0}, false, 8},
        {{50, 15}, false, 9},
        {{58, 7}, false, 9},
        {{59, 15}, false, 0},
        {{30, 20}, false, 0},
        // Rotate mode offers the corners and the centre only.
        {{0, 15}, true, 0},
        {{50, 30}, true, 0},
        {{100, 0}, true, 7},
        {{0, 30}, true, 3},
        {{50, 15}, true, 9},
    };
    for (const auto& c : cases)
        EXPECT_EQ(HitTestHandle(m, c.At, box, c.Rotate, false), c.Code) << c.At.X << "," << c.At.Y << " " << c.Rotate;
    EXPECT_EQ(HitTestHandle(m, {0, 0}, box, false, true), 0);

    // Overlapping handles of a tiny selection: the later one wins, the centre
    // over all.
    const TSelectionBox tiny{0, 0, 10, 10, 5, 5};
    EXPECT_EQ(HitTestHandle(m, {0, 0}, tiny, false, false), 9);
    EXPECT_EQ(HitTestHandle(m, {-5, -3}, tiny, false, false), 1);
    EXPECT_EQ(HitTestHandle(m, {-4, 3}, tiny, false, false), 2);  // 1 and 3 match too; 2 is tested last
}

TEST(HitTestHandle, CursorsOfTheHandles)
{
    const int32_t normal[] = {-6, -9, -8, -7, -6, -9, -8, -7, -22};
    for (int32_t code = 1; code <= 9; ++code)
        EXPECT_EQ(HandleCursor(code, false), normal[code - 1]) << code;
    for (int32_t code : {1, 3, 5, 7})
        EXPECT_EQ(HandleCursor(code, true), 21);
    EXPECT_EQ(HandleCursor(9, true), 24);
}

TEST(FindInSelection, OnlyTheFirstEntryOfAStrokeCounts)
{
    const TGisSelection sel = {Item(2, 4), Item(2, 1), Item(3, 1), Item(3, 6)};
    EXPECT_EQ(FindInSelection(sel, 2, 1), 1);
    EXPECT_EQ(FindInSelection(sel, 3, 6), 3);
    EXPECT_EQ(FindInSelection(sel, 3, 1), -1);  // the first entry of stroke 1 is of symbol 2
    EXPECT_EQ(FindInSelection(sel, 2, 9), -1);
    EXPECT_EQ(FindInSelection({}, 0, 0), -1);
}

TEST(SelectInRect, BoxesInsideTheBandOrTheBandInsideABox)
{
    const TGisSymbol sym = MakeSymbol("band", 100, 100, 1,
                                      {
                                          MakeStroke(skRectangle, {{-100, -100}, {100, 100}}),  // background
                                          MakeStroke(skPolygon, {{0, 0}, {60, 0}, {0, 60}}),  // box 0..60
                                          MakeStroke(skPolyline, {{70, 70}, {90, 80}}),  // box 70..90 x 70..80
                                      });
    struct TCase {
        const char* What;
        TPoint A, B;
        std::vector<int32_t> Strokes;
    } cases[] = {
        {"zero size inside two boxes", {45, 45}, {45, 45}, {0, 1}},
        {"zero size on a box edge", {60, 30}, {60, 30}, {0, 1}},
        {"band holding the small boxes, any corner order", {95, -5}, {-5, 150}, {1, 2}},
        {"band exactly the polyline's box", {70, 70}, {90, 80}, {0, 2}},
        {"band half over a box", {50, 50}, {80, 75}, {0}},
        {"band larger than everything", {-200, -200}, {200, 200}, {0, 1, 2}},
        {"band outside everything", {300, 300}, {300, 300}, {}},
    };
    for (const auto& c : cases) {
        const TGisSelection sel = SelectInRect(sym, 4, c.A.X, c.A.Y, c.B.X, c.B.Y);
        std::vector<int32_t> got;
        for (const auto& item : sel) {
            EXPECT_EQ(item.SymbolIndex, 4);
            got.push_back(item.StrokeIndex);
        }
        EXPECT_EQ(got, c.Strokes) << c.What;
    }
}

struct TDragCase {
    const char* What;
    int32_t Mode;
    bool Rotate;
    TPoint Press, Current;
    TPoint In, Out;
};

TEST(DragTransformPoint, MovesResizesMirrorsAndRotates)
{
    // A box 100 wide and 30 high.
    const TSelectionBox box{0, 0, 100, 30, 50, 15};
    const TDragCase cases[] = {
        {"move", 0, false, {10, 10}, {13, 5}, {20, 20}, {23, 15}},
        {"centre moves", 9, false, {50, 15}, {40, 25}, {100, 0}, {90, 10}},
        {"centre moves in rotate mode too", 9, true, {50, 15}, {40, 25}, {100, 0}, {90, 10}},
        // Handle 2 dragged right by 30: x' = Round(100 - (100 - x) * 70 / 100).
        {"left side, left corner", 2, false, {0, 15}, {30, 15}, {0, 7}, {30, 7}},
        {"left side, middle", 2, false, {0, 15}, {30, 15}, {50, 30}, {65, 30}},
        {"left side keeps the right side", 2, false, {0, 15}, {30, 15}, {100, 0}, {100, 0}},
        {"left side, halves to even", 2, false, {0, 0}, {50, 0}, {1, 0}, {50, 0}},  // 50.5
        {"left side, halves to even up", 2, false, {0, 0}, {50, 0}, {3, 0}, {52, 0}},  // 51.5
        // Handle 6 dragged past the left side mirrors.
        {"right side past the left", 6, false, {100, 15}, {-100, 15}, {100, 30}, {-100, 30}},
        {"right side past the left, middle", 6, false, {100, 15}, {-100, 15}, {30, 0}, {-30, 0}},
        {"top doubles the height", 4, false, {50, 30}, {50, 60}, {7, 15}, {7, 30}},
        {"bottom past the top", 8, false, {50, 0}, {50, 60}, {7, 0}, {7, 60}},
        {"lower left corner", 1, false, {0, 0}, {50, 15}, {0, 0}, {50, 15}},
        {"upper left corner", 3, false, {0, 30}, {-100, 60}, {50, 15}, {0, 30}},
        {"upper right corner", 5, false, {100, 30}, {200, 0}, {100, 30}, {200, 0}},
        {"lower right corner", 7, false, {100, 0}, {50, 30}, {100, 0}, {50, 30}},
        // Rotate mode: the corners turn about the pivot (50, 15).
        {"quarter turn", 5, true, {60, 15}, {50, 25}, {60, 15}, {50, 25}},
        {"quarter turn of a corner", 1, true, {60, 15}, {50, 25}, {100, 30}, {35, 65}},
        {"half turn", 7, true, {60, 15}, {40, 15}, {0, 0}, {100, 30}},
    };
    for (const TDragCase& c : cases) {
        const TDragFrame frame{box, 50, 15, c.Mode, c.Rotate};
        EXPECT_EQ(DragTransformPoint(c.In.X, c.In.Y, c.Press, c.Current, frame), c.Out) << c.What;
    }
}

TEST(DragTransformPoint, ZeroSizeAxesKeepTheirCoordinatesAndTheOriginPivotTurns)
{
    // A vertical line: no width, so the horizontal factor is 1.
    const TDragFrame line{{10, 0, 10, 40, 10, 20}, 10, 20, 5, false};
    EXPECT_EQ(DragTransformPoint(10, 40, {10, 40}, {60, 50}, line), (TPoint{10, 50}));

    // A selection centred on the symbol's origin turns like any other.
    const TDragFrame origin{{-10, -10, 10, 10, 0, 0}, 0, 0, 5, true};
    EXPECT_EQ(DragTransformPoint(10, 0, {10, 10}, {-10, 10}, origin), (TPoint{0, 10}));
    EXPECT_EQ(DragTransformPoint(10, 10, {10, 10}, {10, 10}, origin), (TPoint{10, 10}));
}

TEST(TransformSelection, MovesEachSelectedStrokeOnceAndRenewsItsBox)
{
    TGisSymbols lib = MakeLibrary(1);
    lib.Items[0].Strokes = {MakeStroke(skPolyline, {{0, 0}, {10, 10}}), MakeStroke(skOval, {{0, 0}, {4, 4}}),
                            MakeStroke(skPolyline, {{0, 0}, {1, 1}})};
    const TDragFrame move{{0, 0, 10, 10, 5, 5}, 5, 5, 0, false};
    TransformSelection(lib, {Item(0, 0), Item(0, 1), Item(0, 0), Item(0, 9)}, {0, 0}, {5, -5}, move);
    EXPECT_EQ(lib.Items[0].Strokes[0].Points, (std::vector<TPoint>{{5, -5}, {15, 5}}));
    EXPECT_EQ(lib.Items[0].Strokes[0].MinY, -5);
    EXPECT_EQ(lib.Items[0].Strokes[1].MaxX, 9);
    EXPECT_EQ(lib.Items[0].Strokes[2].Points[1], (TPoint{1, 1}));
}

TEST(ToolFeedback, DraggedStrokesAreXoredInBlueWithTheirOwnFill)
{
    const TViewMapping m = MakeViewMapping(ScreenPixelsToHmmX(200), ScreenPixelsToHmmY(200));
    TRecordingCanvas mapping;  // 96 DPI, as the screen in these tests
    mapping.SetMapMode(TMapMode::HiMetric);
    auto pixel = [&](const QImage& image, int32_t x, int32_t y) {
        const TPoint d = mapping.LPtoDP(TPoint{m.SymbolToViewX(x), m.SymbolToViewY(y)});
        return image.pixelColor(d.X, d.Y);
    };
    // A green square; the drag moves it 10 to the right.
    const TGisStroke square = MakeStroke(skRectangle, {{0, 0}, {40, 40}}, 0, 0, 0, 0x00FF00);
    const TGisSymbol sym =
        MakeSymbol("fb", 100, 100, 1, {square, square, MakeStroke(skPolyline, {{0, -30}, {40, -30}})});
    const TDragFrame move{{0, 0, 40, 40, 20, 20}, 20, 20, 0, false};
    QImage target(200, 200, QImage::Format_RGB32);
    QImage scratch;

    target.fill(Qt::white);
    XorDragShapes(target, scratch, m, sym, {Item(0, 0), Item(0, 2)}, {0, 0}, {10, 0}, move);
    EXPECT_EQ(pixel(target, 30, 20), QColor(255, 0, 255));  // white XOR green
    EXPECT_EQ(pixel(target, 50, 20), QColor(255, 255, 0));  // the pen: white XOR blue
    EXPECT_EQ(pixel(target, -5, 20), QColor(Qt::white));  // left of the moved square
    EXPECT_EQ(pixel(target, 30, -30), QColor(255, 255, 0));  // a polyline has no fill
    EXPECT_EQ(pixel(target, 30, -20), QColor(Qt::white));
    // The scratch raster is left transparent for the next frame.
    QImage clear(target.size(), QImage::Format_ARGB32_Premultiplied);
    clear.fill(Qt::transparent);
    EXPECT_EQ(scratch, clear);

    // Two strokes on the same pixels cancel out, as XOR does.
    target.fill(Qt::white);
    XorDragShapes(target, scratch, m, sym, {Item(0, 0), Item(0, 1)}, {0, 0}, {10, 0}, move);
    EXPECT_EQ(pixel(target, 30, 20), QColor(Qt::white));
    EXPECT_EQ(pixel(target, 50, 20), QColor(Qt::white));
}

TEST(ToolFeedback, RubberBandIsABlueOutline)
{
    const TViewMapping m = MakeViewMapping(20000, 20000);
    TRecordingCanvas band;
    band.SetMapMode(TMapMode::HiMetric);
    DrawRubberBand(band, m, {0, 0}, {-5, 7});
    ASSERT_EQ(band.Drawn.size(), 1u);
    EXPECT_EQ(band.Drawn[0].Kind, TRecordedPrimitive::Rectangle);
    EXPECT_EQ(band.Drawn[0].Brush.Style, TBrushStyle::Clear);
    EXPECT_EQ(band.Drawn[0].Pen.Mode, TPenMode::Copy);
    EXPECT_EQ(band.Drawn[0].Pen.Color, 0xFF0000);
}

}  // namespace
