// Aligning and spacing selected strokes, centring them on the origin, and
// selecting every stroke, on the model.
#include "editor/editing/AlignStrokes.h"
#include "tests/editor/LibraryFixtures.h"
#include "editor/editing/SelectionCommands.h"

#include <gtest/gtest.h>

namespace {

// Checks that the align, distribute and centring calls shift strokes of a symbol in place, and
// that the selection rules match the strokes present. Each test builds a small symbol, selects
// strokes by index, runs one command and compares the boxes stored in the strokes, in stroke
// order, with figures worked out by hand. Some tests compare the points too, since points and
// stored box have to move together.
struct TBox {
    int32_t MinX, MinY, MaxX, MaxY;
    friend bool operator==(const TBox&, const TBox&) = default;
};

// Copies the stored extents without recomputing them from the points, so a command that moved
// points but left the box behind would show up here.
std::vector<TBox> Boxes(const TGisSymbol& s)
{
    std::vector<TBox> out;
    for (const TGisStroke& k : s.Strokes)
        out.push_back({k.MinX, k.MinY, k.MaxX, k.MaxY});
    return out;
}

TGisSymbol Symbol(std::vector<TGisStroke> strokes)
{
    return MakeSymbol("a", 400, 400, 1, std::move(strokes));
}

// Three strokes: a rectangle, a polyline of odd width, a polygon.
TGisSymbol Three()
{
    return Symbol({MakeStroke(skRectangle, {{0, 0}, {100, 50}}), MakeStroke(skPolyline, {{30, 100}, {81, 130}}),
                   MakeStroke(skPolygon, {{-20, 200}, {40, 200}, {10, 260}})});
}

TEST(AlignStrokes, LinesTheSelectedStrokesUpOnTheSelectionsBox)
{
    // The box of the three is -20..100 across, 0..260 up.
    struct TCase {
        TAlignEdge Edge;
        std::vector<TBox> Expected;
    } cases[] = {
        {TAlignEdge::Left, {{-20, 0, 80, 50}, {-20, 100, 31, 130}, {-20, 200, 40, 260}}},
        {TAlignEdge::Right, {{0, 0, 100, 50}, {49, 100, 100, 130}, {40, 200, 100, 260}}},
        // Middles to 40: the polyline's 55.5 moves by -15.5, rounded to -16.
        {TAlignEdge::Centre, {{-10, 0, 90, 50}, {14, 100, 65, 130}, {10, 200, 70, 260}}},
        {TAlignEdge::Top, {{0, 210, 100, 260}, {30, 230, 81, 260}, {-20, 200, 40, 260}}},
        {TAlignEdge::Bottom, {{0, 0, 100, 50}, {30, 0, 81, 30}, {-20, 0, 40, 60}}},
        {TAlignEdge::Middle, {{0, 105, 100, 155}, {30, 115, 81, 145}, {-20, 100, 40, 160}}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(int(c.Edge));
        // AlignStrokes changes the symbol it is given, so each edge starts from a new one;
        // otherwise a case would begin where the last one ended.
        TGisSymbol s = Three();
        AlignStrokes(s, SelectAllStrokes(s, 0), c.Edge);
        EXPECT_EQ(Boxes(s), c.Expected);
    }
    // Only the selected strokes move, against their own box.
    TGisSymbol s = Three();
    AlignStrokes(s, {TGisSelectItem{0, 0, -1, 0, 0, 0, 0}, TGisSelectItem{0, 1, -1, 0, 0, 0, 0}}, TAlignEdge::Right);
    EXPECT_EQ(Boxes(s), (std::vector<TBox>{{0, 0, 100, 50}, {49, 100, 100, 130}, {-20, 200, 40, 260}}));
    // The points get the same shift as the box: the right edge goes from 81 to 100, so both X
    // values gain 19.
    EXPECT_EQ(s.Strokes[1].Points, (std::vector<TPoint>{{49, 100}, {100, 130}}));
}

TEST(AlignStrokes, DistributeLeavesEqualGapsBetweenNeighbours)
{
    // Across, picked out of order: A 0..9, B 15..35, C 100..110, D 190..200.
    // Sizes 49 of 200: gaps of 151 / 3. B goes to 59.33, C to 129.67.
    TGisSymbol s =
        Symbol({MakeStroke(skRectangle, {{100, 0}, {110, 10}}), MakeStroke(skRectangle, {{0, 0}, {9, 10}}),
                MakeStroke(skRectangle, {{190, 50}, {200, 60}}), MakeStroke(skPolyline, {{15, 5}, {35, 5}})});
    // The strokes are stored as C, A, D, B, so neighbours have to be found by position, not by
    // index. The expected boxes below stay in stored order.
    TGisSelection all = SelectAllStrokes(s, 0);
    DistributeStrokes(s, all, TSpreadAxis::Across);
    // The outer two stay put. C lands on 130 only if rounding waits until the end: 59.33 + 20 +
    // 50.33 is 129.67, while going on from B's rounded 59 would give 129.
    EXPECT_EQ(Boxes(s), (std::vector<TBox>{{130, 0, 140, 10}, {0, 0, 9, 10}, {190, 50, 200, 60}, {59, 5, 79, 5}}));

    // Up and down.
    TGisSymbol u = Symbol({MakeStroke(skRectangle, {{0, 0}, {10, 10}}), MakeStroke(skRectangle, {{0, 12}, {10, 32}}),
                           MakeStroke(skRectangle, {{0, 90}, {10, 100}})});
    DistributeStrokes(u, SelectAllStrokes(u, 0), TSpreadAxis::UpAndDown);
    // Heights 10, 20 and 10 leave 60 of the 100 free, so each gap is 30 and the middle stroke
    // starts at 10 + 30 = 40.
    EXPECT_EQ(Boxes(u)[1], (TBox{0, 40, 10, 60}));

    // Two strokes have no gap between others to share: nothing moves.
    TGisSymbol two =
        Symbol({MakeStroke(skRectangle, {{0, 0}, {10, 10}}), MakeStroke(skRectangle, {{50, 0}, {60, 10}})});
    const std::vector<TBox> before = Boxes(two);
    DistributeStrokes(two, SelectAllStrokes(two, 0), TSpreadAxis::Across);
    EXPECT_EQ(Boxes(two), before);
}

TEST(AlignStrokes, CentreOnOriginMovesTheSelectionAsOne)
{
    // Middle (200.5, 100): moved by (-200, -100), -200.5 rounding to even.
    TGisSymbol s = Symbol({MakeStroke(skRectangle, {{100, 50}, {301, 120}}),
                           MakeStroke(skPolyline, {{150, 150}, {200, 90}}), MakeStroke(skPolyline, {{7, 7}, {8, 8}})});
    TGisSelection two = SelectAllStrokes(s, 0);
    // Drops the last stroke, which relies on the selection being in stroke order; that stroke must
    // then keep its points.
    two.pop_back();
    CentreOnOrigin(s, two);
    EXPECT_EQ(s.Strokes[0].Points, (std::vector<TPoint>{{-100, -50}, {101, 20}}));
    EXPECT_EQ(s.Strokes[1].Points, (std::vector<TPoint>{{-50, 50}, {0, -10}}));
    EXPECT_EQ(s.Strokes[2].Points, (std::vector<TPoint>{{7, 7}, {8, 8}}));
    EXPECT_EQ(Boxes(s)[0], (TBox{-100, -50, 101, 20}));
}

TEST(AlignStrokes, SelectAllNamesEveryStrokeInDrawingOrder)
{
    const TGisSymbol s = Three();
    // The 4 is only a label to be copied into each item; no library is involved.
    const TGisSelection all = SelectAllStrokes(s, 4);
    ASSERT_EQ(all.size(), 3u);
    for (std::size_t i = 0; i < all.size(); ++i) {
        EXPECT_EQ(all[i].SymbolIndex, 4);
        EXPECT_EQ(all[i].StrokeIndex, int32_t(i));
        EXPECT_EQ(all[i].PointIndex, -1);
    }
    EXPECT_TRUE(SelectAllStrokes(Symbol({}), 0).empty());
}

// Distinct strokes that exist in the symbol are what count: one allows Delete, two Align, three
// Distribute. A repeated index counts once, and index 7 in a symbol of three strokes counts for
// nothing.
TEST(AlignStrokes, TheSelectionAloneDecidesWhichCommandsApply)
{
    const TGisSymbol s = Three();
    const auto item = [](int32_t i) { return TGisSelectItem{0, i, -1, 0, 0, 0, 0}; };
    struct TCase {
        const char* Name;
        TGisSelection Selection;
        bool Delete, Align, Distribute;
    } cases[] = {
        {"none", {}, false, false, false},
        {"one", {item(1)}, true, false, false},
        {"one named twice", {item(1), item(1)}, true, false, false},
        {"two", {item(0), item(2)}, true, true, false},
        {"all", SelectAllStrokes(s, 0), true, true, true},
        {"a stale entry", {item(0), item(7)}, true, false, false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const TSelectionCommands commands = SelectionCommandsFor(&s, c.Selection);
        EXPECT_EQ(commands.Delete, c.Delete);
        EXPECT_EQ(commands.Align, c.Align);
        EXPECT_EQ(commands.Distribute, c.Distribute);
        // Select all depends on the symbol having strokes, not on the selection, so it holds even
        // for the empty one.
        EXPECT_TRUE(commands.SelectAll);
    }
    // With no symbol, an entry in the selection is not enough to allow Delete.
    EXPECT_FALSE(SelectionCommandsFor(nullptr, {item(0)}).Delete);
    const TGisSymbol empty = Symbol({});
    EXPECT_FALSE(SelectionCommandsFor(&empty, {}).SelectAll);
}

}  // namespace
