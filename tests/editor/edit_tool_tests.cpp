// The edit tools one at a time, without a window: presses, moves and
// releases in symbol units against a small library, as the window forwards
// them.
#include "editor/editing/CursorNumbers.h"
#include "editor/editing/EditTools.h"
#include "tests/editor/LibraryFixtures.h"
#include "editor/editing/ToolTable.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

// A symbol (index 0) on a canvas of 200 x 200 mm at the view's usual scale.
class ToolTest : public ::testing::Test {
protected:
    void Use(std::vector<TGisStroke> strokes)
    {
        Library = MakeLibrary(1);
        Library.Items[0] = MakeSymbol("tools", 400, 400, 1, std::move(strokes));
        for (std::size_t i = 0; i < Library.Items[0].Strokes.size(); ++i)
            UpdateStrokeBounds(Library, 0, int32_t(i));
    }
    TToolContext Context() { return TToolContext{Library, 0, Selection, View}; }
    static TToolEvent At(TPoint p, Qt::MouseButton button = Qt::LeftButton, Qt::MouseButtons held = Qt::NoButton)
    {
        return TToolEvent{p, button, TMouseShift{{}, held, false}};
    }
    // A press, a move with the button held and a release.
    TToolFeedback Drag(TEditTool& tool, TPoint from, TPoint to)
    {
        tool.Press(Context(), At(from));
        const TToolFeedback feedback = tool.Move(Context(), At(to, Qt::NoButton, Qt::LeftButton));
        tool.Release(Context(), At(to));
        return feedback;
    }
    const std::vector<TGisStroke>& Strokes() const { return Library.Items[0].Strokes; }
    std::vector<int32_t> Picked() const
    {
        std::vector<int32_t> out;
        for (const TGisSelectItem& item : Selection.Items)
            out.push_back(item.StrokeIndex);
        return out;
    }

    TGisSymbols Library;
    TEditSelection Selection;
    TViewMapping View = MakeViewMapping(20000, 20000);
};

using TKind = TToolFeedback::TKind;

TEST_F(ToolTest, PickSelectsByClickAndBandAndMovesTheWholeSelection)
{
    Use({MakeStroke(skRectangle, {{0, 0}, {60, 40}}), MakeStroke(skPolyline, {{-150, -100}, {-50, -100}}),
         MakeStroke(skRectangle, {{200, 200}, {260, 240}})});
    TPickTool pick;
    // A click inside the rectangle picks it; one on empty edit view clears.
    EXPECT_TRUE(pick.Press(Context(), At({30, 20})).Redraw);
    pick.Release(Context(), At({30, 20}));
    EXPECT_EQ(Picked(), (std::vector<int32_t>{0}));
    EXPECT_EQ(Selection.Box.MaxX, 60);
    pick.Press(Context(), At({-300, 300}));
    EXPECT_TRUE(Selection.Empty());

    // A band from there picks the two strokes inside it, and shows itself.
    const TToolFeedback band = pick.Move(Context(), At({100, -120}, Qt::NoButton, Qt::LeftButton));
    EXPECT_EQ(band.Kind, TKind::RubberBand);
    EXPECT_EQ(band.Points, (std::vector<TPoint>{{-300, 300}, {100, -120}}));
    EXPECT_TRUE(pick.Release(Context(), At({100, -120})).ObjectPanel);
    EXPECT_EQ(Picked(), (std::vector<int32_t>{0, 1}));

    // A drag of one of them moves both, and only on release.
    const std::vector<TGisStroke> before = Strokes();
    pick.Press(Context(), At({30, 20}));
    const TToolFeedback moving = pick.Move(Context(), At({40, 25}, Qt::NoButton, Qt::LeftButton));
    EXPECT_EQ(moving.Kind, TKind::DragSelection);
    EXPECT_EQ(Strokes()[0].Points, before[0].Points);
    EXPECT_EQ(pick.EditLabel(), "перемещение");
    pick.Release(Context(), At({40, 25}));
    EXPECT_EQ(Strokes()[0].Points, (std::vector<TPoint>{{10, 5}, {70, 45}}));
    EXPECT_EQ(Strokes()[1].Points, (std::vector<TPoint>{{-140, -95}, {-40, -95}}));
    EXPECT_EQ(Strokes()[2].Points, before[2].Points);
    EXPECT_EQ(Selection.Box.MinX, -140);
    EXPECT_FALSE(pick.IsPressed());
}

TEST_F(ToolTest, PickHandlesResizeAndTheCentreTurnsOnRotation)
{
    Use({MakeStroke(skRectangle, {{-50, 0}, {50, 30}})});
    TPickTool pick;
    Drag(pick, {0, 10}, {0, 10});
    ASSERT_EQ(Picked(), (std::vector<int32_t>{0}));
    ASSERT_EQ(Selection.Box.CentreY, 15);

    // Over the right side's handle the cursor says so; a drag resizes.
    EXPECT_EQ(pick.Move(Context(), At({50, 15})).Cursor, HandleCursor(6, false));
    pick.Press(Context(), At({50, 15}));
    EXPECT_EQ(pick.DragMode(), 6);
    EXPECT_EQ(pick.EditLabel(), "изменение размера");
    pick.Release(Context(), At({150, 15}));
    EXPECT_EQ(Strokes()[0].Points, (std::vector<TPoint>{{-50, 0}, {150, 30}}));

    // The centre handle flips the rotate mode without moving anything.
    Drag(pick, {50, 15}, {50, 15});
    EXPECT_TRUE(Selection.RotateMode);
    EXPECT_EQ(Strokes()[0].Points, (std::vector<TPoint>{{-50, 0}, {150, 30}}));
    pick.Press(Context(), At({150, 30}));
    EXPECT_EQ(pick.EditLabel(), "поворот");
}

// The handles are measured in view units: at twice the scale the same
// distance in symbol units is twice as far on the screen.
TEST_F(ToolTest, HandleReachFollowsTheViewScale)
{
    Use({MakeStroke(skRectangle, {{-50, -50}, {50, 50}})});
    TPickTool pick;
    Drag(pick, {0, 0}, {0, 0});
    ASSERT_EQ(Picked(), (std::vector<int32_t>{0}));
    const TPoint nearCorner{55, 55};
    EXPECT_EQ(pick.Move(Context(), At(nearCorner)).Cursor, HandleCursor(5, false));
    View.ViewScale = 20;
    EXPECT_EQ(pick.Move(Context(), At(nearCorner)).Cursor, kCursorPick);
}

TEST_F(ToolTest, VertexToolMovesOneVertexAndSnapsToAnother)
{
    Use({MakeStroke(skPolygon, {{0, 0}, {100, 0}, {50, 80}}), MakeStroke(skPolyline, {{200, 200}, {300, 200}})});
    TVertexTool vertex;
    // Off every vertex a press takes nothing.
    vertex.Press(Context(), At({50, 40}));
    EXPECT_FALSE(vertex.IsPressed());

    vertex.Press(Context(), At({50, 80}));
    ASSERT_TRUE(vertex.IsPressed());
    const TToolFeedback shape = vertex.Move(Context(), At({60, 120}, Qt::NoButton, Qt::LeftButton));
    EXPECT_EQ(shape.Kind, TKind::Shape);
    EXPECT_EQ(shape.Points, (std::vector<TPoint>{{0, 0}, {100, 0}, {60, 120}}));
    EXPECT_EQ(shape.Cursor, kCursorPolygon);
    const TToolEffects done = vertex.Release(Context(), At({60, 120}));
    EXPECT_TRUE(done.Redraw && done.ObjectPanel);
    EXPECT_EQ(Strokes()[0].Points[2], (TPoint{60, 120}));
    EXPECT_EQ(Strokes()[0].MaxY, 120);

    // Released near another stroke's vertex, the point lands on it.
    vertex.Press(Context(), At({100, 0}));
    vertex.Release(Context(), At({205, 195}));
    EXPECT_EQ(Strokes()[0].Points[1], (TPoint{200, 200}));
}

TEST_F(ToolTest, TwoPointToolsDrawTheirKindBetweenPressAndRelease)
{
    for (const auto [button, kind] : {std::pair{TToolButton::Section, skPolyline},
                                      {TToolButton::Ellipse, skOval},
                                      {TToolButton::Rectangle, skRectangle}}) {
        Use({MakeStroke(skPolyline, {{-10, -10}, {-20, -20}})});
        Selection = {};
        TEditTools tools;
        TEditTool& tool = tools.Activate(button);
        const TToolFeedback feedback = Drag(tool, {10, 20}, {-30, 70});
        EXPECT_EQ(feedback.Kind, TKind::Shape);
        EXPECT_EQ(feedback.ShapeKind, kind);
        ASSERT_EQ(Strokes().size(), 2u);
        EXPECT_EQ(Library.Items[0].StrokeCount, 2);
        const TGisStroke& added = Strokes()[1];
        EXPECT_EQ(added.Kind, kind);
        EXPECT_EQ(added.Points, (std::vector<TPoint>{{10, 20}, {-30, 70}}));
        EXPECT_EQ(added.MinX, -30);
        EXPECT_EQ(added.MaxY, 70);
        EXPECT_EQ(Picked(), (std::vector<int32_t>{1}));
    }
}

TEST_F(ToolTest, PathToolCollectsPointsUntilTheDoubleClick)
{
    Use({MakeStroke(skPolyline, {{100, 100}, {200, 150}})});
    TEditTools tools;
    TEditTool& polygon = tools.Activate(TToolButton::Polygon);
    for (const TPoint p : {TPoint{0, 0}, TPoint{50, 0}, TPoint{103, 98}}) {
        polygon.Press(Context(), At(p));
        polygon.Release(Context(), At(p));
    }
    // The last point snapped onto the line's end; the double
    // click's own press adds nothing.
    EXPECT_EQ(tools.Path.Points(), (std::vector<TPoint>{{0, 0}, {50, 0}, {100, 100}}));
    polygon.Press(Context(), TToolEvent{{103, 98}, Qt::LeftButton, TMouseShift{{}, Qt::LeftButton, true}});
    const TToolFeedback rubber = polygon.Move(Context(), At({0, 60}));
    EXPECT_EQ(rubber.Points.size(), 4u);

    // Switching to the polyline keeps the shape; it ends as a polyline.
    TEditTool& line = tools.Activate(TToolButton::Line);
    EXPECT_TRUE(line.HasUnfinishedShape());
    EXPECT_TRUE(line.DoubleClick(Context()).Redraw);
    EXPECT_FALSE(line.HasUnfinishedShape());
    ASSERT_EQ(Strokes().size(), 2u);
    EXPECT_EQ(Strokes()[1].Kind, skPolyline);
    EXPECT_EQ(Strokes()[1].Points.size(), 3u);
    // A double click with nothing under way adds nothing.
    line.DoubleClick(Context());
    EXPECT_EQ(Strokes().size(), 2u);
}

// Cancel in the middle of every tool's gesture: the strokes stay as they
// were before it and the release that follows changes nothing.
TEST_F(ToolTest, CancelLeavesTheStrokesAsTheyWere)
{
    for (const TToolButton button : {TToolButton::Pick, TToolButton::Edit, TToolButton::Polygon, TToolButton::Section,
                                     TToolButton::Ellipse, TToolButton::Rectangle}) {
        Use({MakeStroke(skRectangle, {{0, 0}, {60, 40}})});
        Selection = {};
        TEditTools tools;
        TEditTool& tool = tools.Activate(button);
        const std::vector<TGisStroke> before = Strokes();
        tool.Press(Context(), At({60, 40}));  // a corner: a stroke and a vertex
        tool.Move(Context(), At({90, 90}, Qt::NoButton, Qt::LeftButton));
        tool.Cancel(Context());
        EXPECT_FALSE(tool.IsPressed());
        EXPECT_FALSE(tool.HasUnfinishedShape());
        tool.Release(Context(), At({90, 90}));
        tool.DoubleClick(Context());
        ASSERT_EQ(Strokes().size(), before.size()) << int(button);
        EXPECT_EQ(Strokes()[0].Points, before[0].Points) << int(button);
        EXPECT_EQ(tool.Move(Context(), At({95, 95}, Qt::NoButton, Qt::LeftButton)).Kind, TKind::None) << int(button);
    }
}

TEST_F(ToolTest, WithoutASymbolNothingIsDrawnOrPicked)
{
    Library = MakeLibrary(0);
    TEditTools tools;
    for (const TToolButton button :
         {TToolButton::Pick, TToolButton::Edit, TToolButton::Rectangle, TToolButton::Polygon}) {
        TEditTool& tool = tools.Activate(button);
        tool.Press(Context(), At({0, 0}));
        tool.Move(Context(), At({10, 10}, Qt::NoButton, Qt::LeftButton));
        tool.Release(Context(), At({10, 10}));
        tool.DoubleClick(Context());
        EXPECT_TRUE(Library.Items.empty());
        EXPECT_TRUE(Selection.Empty());
    }
}

// The table the window builds its buttons from: each row activates the
// family it names, with its kind and its cursor, and no name is taken twice.
TEST(ToolTable, EachRowActivatesItsToolWithItsKindAndCursor)
{
    TEditTools tools;
    std::set<std::string> names;
    for (const TToolRow& row : ToolTable()) {
        EXPECT_TRUE(names.insert(row.Name).second) << row.Name;
        EXPECT_EQ(&ToolRowOf(row.Button), &row) << row.Name;
        TEditTool& tool = tools.Activate(row.Button);
        EXPECT_EQ(&tool, &tools.Of(row.Family)) << row.Name;
        EXPECT_EQ(tools.ActiveCursor(), row.Cursor) << row.Name;
        if (&tool == &tools.Path)
            EXPECT_EQ(tools.Path.StrokeKind(), row.Kind) << row.Name;
        if (&tool == &tools.TwoPoint)
            EXPECT_EQ(tools.TwoPoint.StrokeKind(), row.Kind) << row.Name;
    }
    EXPECT_EQ(ToolTable().size(), 7u);
    EXPECT_EQ(ToolRowOf(TToolButton::Pick).Cursor, kCursorPick);
}

}  // namespace
