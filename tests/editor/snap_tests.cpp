// The snapping rule over plain values, and the tools taking it from their
// context: with the grid on every tool's points land on the grid, axes,
// frame or a vertex; with it off they behave as they always did.
#include "editor/editing/EditTools.h"
#include "tests/editor/LibraryFixtures.h"
#include "editor/editing/SnapGrid.h"
#include "editor/editing/VertexMarks.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using TTarget = TSnapTarget;

constexpr TSnapGrid kGridOff{false, 1.0};
constexpr TSnapGrid kGrid1mm{true, 1.0};

struct TSnapCase {
    const char* Name;
    TPoint At;
    TSnapGrid Grid;
    int32_t ViewScale;
    std::vector<TPoint> Vertices;
    TSnapFrame Frame;
    TPoint Expected;
    TTarget X, Y;
};

const TSnapCase kSnapCases[] = {
    {"grid off: kept", {123, 47}, kGridOff, 10, {}, {333, 200}, {123, 47}, TTarget::None, TTarget::None},
    {"grid off: a vertex in reach",
     {110, 95},
     kGridOff,
     10,
     {{100, 100}},
     {},
     {100, 100},
     TTarget::Vertex,
     TTarget::Vertex},
    {"grid off: a vertex 16 away",
     {116, 100},
     kGridOff,
     10,
     {{100, 100}},
     {},
     {116, 100},
     TTarget::None,
     TTarget::None},
    {"grid off: axes do not catch", {5, -5}, kGridOff, 10, {}, {}, {5, -5}, TTarget::None, TTarget::None},
    {"grid: nearest line", {149, 251}, kGrid1mm, 10, {}, {}, {100, 300}, TTarget::Grid, TTarget::Grid},
    {"grid: halves to even", {150, 250}, kGrid1mm, 10, {}, {}, {200, 200}, TTarget::Grid, TTarget::Grid},
    {"grid: negative halves", {-150, -250}, kGrid1mm, 10, {}, {}, {-200, -200}, TTarget::Grid, TTarget::Grid},
    {"a frame side before the grid", {160, 47}, kGrid1mm, 10, {}, {333, 200}, {166, 0}, TTarget::Frame, TTarget::Grid},
    {"the lower frame side", {-20, -112}, {true, 0.1}, 10, {}, {333, 200}, {-20, -100}, TTarget::Grid, TTarget::Frame},
    {"an axis before a fine grid", {14, 40}, {true, 0.1}, 10, {}, {}, {0, 40}, TTarget::Axis, TTarget::Grid},
    {"zoomed in, the reach shrinks", {158, 47}, kGrid1mm, 20, {}, {333, 200}, {200, 0}, TTarget::Grid, TTarget::Grid},
    {"zoomed out, the reach grows",
     {95, 0},
     {false, 1.0},
     5,
     {{120, 0}},
     {},
     {120, 0},
     TTarget::Vertex,
     TTarget::Vertex},
    {"a vertex before axis and grid",
     {103, 8},
     kGrid1mm,
     10,
     {{100, 0}, {0, 0}},
     {},
     {100, 0},
     TTarget::Vertex,
     TTarget::Vertex},
    {"the nearer of two vertices",
     {105, 0},
     kGridOff,
     10,
     {{100, 0}, {108, 0}},
     {},
     {108, 0},
     TTarget::Vertex,
     TTarget::Vertex},
    {"a 2.5 mm grid", {370, -130}, {true, 2.5}, 10, {}, {}, {250, -250}, TTarget::Grid, TTarget::Grid},
};

TEST(SnapPoint, CatchesOnVerticesThenAxesAndFrameThenTheGrid)
{
    for (const TSnapCase& c : kSnapCases) {
        SCOPED_TRACE(c.Name);
        const TSnapResult r = SnapPoint(c.At, c.Grid, c.ViewScale, c.Vertices, c.Frame);
        EXPECT_EQ(r.At, c.Expected);
        EXPECT_EQ(r.X, c.X);
        EXPECT_EQ(r.Y, c.Y);
    }
}

TEST(SnapPoint, StepReachAndDotsFollowTheSettingsAndTheZoom)
{
    EXPECT_EQ(GridStepUnits(TSnapGrid{}), 100);  // 1 mm at start
    EXPECT_FALSE(TSnapGrid{}.Enabled);
    EXPECT_EQ(GridStepUnits({true, 0.25}), 25);
    EXPECT_EQ(GridStepUnits({true, 0.001}), 1);  // never below one unit
    EXPECT_EQ(GridStepUnits({true, 0.125}), 12);  // 12.5 rounds to even
    EXPECT_DOUBLE_EQ(SnapReach(10), 15);
    EXPECT_DOUBLE_EQ(SnapReach(40), 3.75);
    EXPECT_DOUBLE_EQ(SnapReach(2), 75);
    // Dots at least 2 mm apart on the screen.
    EXPECT_EQ(GridDotStep({true, 1.0}, 10), 100);
    EXPECT_EQ(GridDotStep({true, 0.1}, 10), 20);
    EXPECT_EQ(GridDotStep({true, 1.0}, 1), 200);
    EXPECT_EQ(GridDotStep({true, 0.1}, 3), 100);
}

// A symbol with a 400 x 400 frame on a canvas at the designed scale.
class GridToolTest : public ::testing::Test {
protected:
    void Use(std::vector<TGisStroke> strokes)
    {
        Library = MakeLibrary(1);
        Library.Items[0] = MakeSymbol("grid", 400, 400, 1, std::move(strokes));
    }
    TToolContext Context() { return TToolContext{Library, 0, Selection, View, Grid}; }
    static TToolEvent At(TPoint p, Qt::MouseButtons held = Qt::NoButton)
    {
        return TToolEvent{p, held ? Qt::NoButton : Qt::LeftButton, TMouseShift{{}, held, false}};
    }
    TToolFeedback Drag(TEditTool& tool, TPoint from, TPoint to)
    {
        tool.Press(Context(), At(from));
        const TToolFeedback feedback = tool.Move(Context(), At(to, Qt::LeftButton));
        tool.Release(Context(), At(to));
        return feedback;
    }
    const std::vector<TGisStroke>& Strokes() const { return Library.Items[0].Strokes; }

    TGisSymbols Library;
    TEditSelection Selection;
    TViewMapping View = MakeViewMapping(20000, 20000);
    TSnapGrid Grid = kGrid1mm;
};

TEST_F(GridToolTest, TwoPointShapesDrawnWithTheGridHaveTheirCornersOnIt)
{
    struct TCase {
        TToolButton Button;
        TPoint From, To;
        std::vector<TPoint> Expected;
    } cases[] = {
        // A 10 mm square, begun on the origin's axes.
        {TToolButton::Rectangle, {3, -4}, {1004, 996}, {{0, 0}, {1000, 1000}}},
        {TToolButton::Rectangle, {1212, 1290}, {2236, 2310}, {{1200, 1300}, {2200, 2300}}},
        {TToolButton::Ellipse, {-480, 530}, {-1520, -470}, {{-500, 500}, {-1500, -500}}},
        // The frame's side (200) catches before the grid.
        {TToolButton::Section, {190, 640}, {710, -690}, {{200, 600}, {700, -700}}},
    };
    for (const TCase& c : cases) {
        Use({});
        TEditTools tools;
        const TToolFeedback feedback = Drag(tools.Activate(c.Button), c.From, c.To);
        EXPECT_EQ(feedback.Points, c.Expected);  // shown as it will be saved
        ASSERT_EQ(Strokes().size(), 1u);
        EXPECT_EQ(Strokes()[0].Points, c.Expected);
    }
}

TEST_F(GridToolTest, PathAndVertexToolsSnapToTheGridAndStillCatchVertices)
{
    Use({MakeStroke(skPolyline, {{133, 77}, {733, 77}})});
    TEditTools tools;
    TEditTool& polygon = tools.Activate(TToolButton::Polygon);
    for (const TPoint p : {TPoint{-480, 660}, TPoint{140, 80}, TPoint{-390, -310}}) {
        polygon.Press(Context(), At(p));
        polygon.Release(Context(), At(p));
    }
    EXPECT_EQ(tools.Path.Points(), (std::vector<TPoint>{{-500, 700}, {133, 77}, {-400, -300}}));
    polygon.DoubleClick(Context());
    ASSERT_EQ(Strokes().size(), 2u);

    // The vertex tool drags the line's end onto the grid; with the grid off,
    // where the mouse is, as before.
    TEditTool& vertex = tools.Activate(TToolButton::Edit);
    Drag(vertex, {733, 77}, {912, 488});
    EXPECT_EQ(Strokes()[0].Points[1], (TPoint{900, 500}));
    Grid.Enabled = false;
    Drag(vertex, {900, 500}, {912, 488});
    EXPECT_EQ(Strokes()[0].Points[1], (TPoint{912, 488}));
}

TEST_F(GridToolTest, AMoveLandsTheSelectionsCornerOnTheGridAndAResizeIsNotSnapped)
{
    Use({MakeStroke(skRectangle, {{30, 20}, {90, 60}})});
    TPickTool pick;
    pick.Press(Context(), At({50, 40}));
    pick.Release(Context(), At({50, 40}));
    ASSERT_FALSE(Selection.Empty());
    // Moved by (73, 17): the lower left corner would stand at (103, 37) and
    // goes to the grid's (100, 0).
    const TToolFeedback feedback = Drag(pick, {50, 40}, {123, 57});
    EXPECT_EQ(Strokes()[0].Points, (std::vector<TPoint>{{100, 0}, {160, 40}}));
    EXPECT_EQ(feedback.Current, (TPoint{120, 20}));  // the feedback moves as the release will
    // Handle 6 (right side) resizes as the mouse says, grid or not.
    Drag(pick, {160, 20}, {173, 20});
    EXPECT_EQ(Strokes()[0].Points, (std::vector<TPoint>{{100, 0}, {173, 40}}));
}

// A click with the segment, oval or rectangle tool, or a drag shorter than
// the snap reach, adds nothing; the drag's feedback goes with a redraw.
TEST_F(GridToolTest, AClickOrAShortDragAddsNoShape)
{
    struct TCase {
        const char* Name;
        bool Grid;
        int32_t ViewScale;
        TPoint From, To;
        bool Adds;
    } cases[] = {
        {"a click", false, 10, {40, 40}, {40, 40}, false},
        {"14 units", false, 10, {40, 40}, {54, 40}, false},
        {"15 units", false, 10, {40, 40}, {49, 52}, true},
        {"10 units zoomed in", false, 20, {40, 40}, {50, 40}, true},
        {"20 units zoomed out", false, 5, {40, 40}, {60, 40}, false},
        {"both ends on one grid node", true, 10, {120, 330}, {140, 345}, false},
    };
    for (const TCase& c : cases) {
        for (const TToolButton button : {TToolButton::Section, TToolButton::Ellipse, TToolButton::Rectangle}) {
            SCOPED_TRACE(testing::Message() << c.Name << " tool " << int(button));
            Use({});
            Selection = {};
            Grid.Enabled = c.Grid;
            View = MakeViewMapping(20000, 20000, TViewZoom{c.ViewScale, 0, 0});
            TEditTools tools;
            TEditTool& tool = tools.Activate(button);
            tool.Press(Context(), At(c.From));
            const TToolEffects effects = tool.Release(Context(), At(c.To));
            EXPECT_TRUE(effects.Redraw);
            EXPECT_EQ(effects.ObjectPanel, c.Adds);
            EXPECT_EQ(Strokes().size(), c.Adds ? 1u : 0u);
            EXPECT_EQ(Library.Items[0].StrokeCount, c.Adds ? 1 : 0);
            EXPECT_EQ(Selection.Empty(), !c.Adds);
        }
    }
}

TEST_F(GridToolTest, TheVertexToolMarksTheSelectedStrokesVerticesAndTheHoveredOne)
{
    Use({MakeStroke(skPolygon, {{0, 0}, {200, 0}, {100, 150}}), MakeStroke(skPolyline, {{300, 300}, {400, 300}}),
         MakeStroke(skOval, {{-300, -300}, {-200, -200}})});
    Grid.Enabled = false;
    TEditTools tools;
    TEditTool& vertex = tools.Activate(TToolButton::Edit);
    vertex.Press(Context(), At({195, 4}));  // takes vertex 1 of the polygon
    vertex.Release(Context(), At({200, 0}));
    struct TCase {
        TPoint Mouse;
        int32_t Hovered;
    } cases[] = {{{102, 140}, 2}, {{5, -5}, 0}, {{60, 60}, -1}, {{398, 305}, -1}};  // the last: another stroke's
    for (const TCase& c : cases) {
        const TToolFeedback feedback = vertex.Move(Context(), At(c.Mouse));
        EXPECT_EQ(feedback.VertexMarks, Strokes()[0].Points);
        EXPECT_EQ(feedback.HoveredMark, c.Hovered) << c.Mouse.X;
    }
    // Nothing selected, or a stroke the tool cannot edit: no marks.
    Selection = {};
    EXPECT_TRUE(vertex.Move(Context(), At({0, 0})).VertexMarks.empty());
    Selection.SelectStroke(0, 2);
    EXPECT_TRUE(VertexMarksOf(Library, Selection).Points.empty());
    Selection.SelectStroke(0, 1);
    EXPECT_EQ(VertexMarksOf(Library, Selection).Points.size(), 2u);
    EXPECT_EQ(VertexMarksOf(Library, Selection).Hovered, -1);
}

}  // namespace
