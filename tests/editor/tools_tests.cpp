// The edit tools in the window: real mouse events on Image1 pick, band,
// move, resize, mirror and rotate the selection, drag vertices and draw new
// strokes; the tool buttons and the handles set their cursors.
#include "editor/ImageView.h"
#include "tests/editor/LibraryFixtures.h"
#include "editor/ObjectPropertiesPanel.h"
#include "tests/editor/RecordingCanvas.h"
#include "render/canvas/ScreenMetrics.h"
#include "tests/editor/ScriptedPrompts.h"
#include "editor/SymbolPanel.h"
#include "editor/TMain.h"
#include "editor/TopPanel.h"
#include "tests/editor/WindowTest.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <optional>
#include <utility>

namespace {

// Distinct shapes for the cursor files, so that the cursor shown tells its
// number.
const std::pair<int32_t, Qt::CursorShape> kCursorShapes[] = {
    {12, Qt::OpenHandCursor}, {20, Qt::PointingHandCursor}, {21, Qt::ClosedHandCursor}, {30, Qt::IBeamCursor},
    {31, Qt::CrossCursor},    {32, Qt::WhatsThisCursor},    {40, Qt::UpArrowCursor},
};

// Gives the shape a test expects for a cursor number. The numbers that SetUp registers come from
// the table; others, such as -9 or 24, go to StandardCursorShape, so a case table can list both
// kinds in the same way.
Qt::CursorShape ShapeOf(int32_t number)
{
    for (const auto& [n, shape] : kCursorShapes)
        if (n == number)
            return shape;
    return StandardCursorShape(number);
}

// Strokes are in symbol units and mouse events in pixels. The tests turn a wanted point into a
// pixel with Px and mostly work out the expected result from At of that same pixel, because the
// nearest pixel can miss the wanted point by a little. Literal results appear where snapping or
// PixelsApartX makes the distance exact, or with a tolerance.
class CanvasTools : public TWindowTest<> {
protected:
    void SetUp() override
    {
        TWindowTest::SetUp();
        // A failed ASSERT in the base SetUp returns from that function alone. Without this check
        // the code below would go on with a window that may not have been made.
        if (HasFatalFailure())
            return;
        Prompts.OpenAnswers.push_back(std::nullopt);  // the start-up load, cancelled
        // Tall enough for the object panel, so that the edit view keeps its size
        // when the panel shows, and within the offscreen screen (800 x 800),
        // which the snapshot covers.
        ShowWindow(790, 730);
        // Each number gets a shape of its own because Qt reports BitmapCursor as the shape of a
        // cursor made from an image, which would not tell two of them apart.
        for (const auto& [n, shape] : kCursorShapes)
            Main->Cursors.Register(n, QCursor(shape));
    }

    // Symbol 0 holds `strokes`; symbol 1 is a plain square.
    void Load(std::vector<TGisStroke> strokes)
    {
        Main->Document.SymbolLibrary = MakeLibrary(2);
        Main->Document.SymbolLibrary.Items[0] = MakeSymbol("tools", 400, 400, 1, std::move(strokes));
        Main->SetSymbolRowCount();
        // Selection items name strokes by index, so items left from an earlier load would point
        // into the new library. They are cleared before symbol 0 is shown, and rotate mode with
        // them, so that a loop can call Load for each case and begin with nothing selected.
        Main->Document.Selection.Items.clear();
        Main->Document.Selection.RotateMode = false;
        Main->SwitchToSymbol(0);
    }
    // A reference into the live document, like the one from Stroke. It shows later edits, and
    // adding strokes or loading a library can leave it dangling, so a test that compares with the
    // old state copies the strokes first.
    const TGisSymbol& Symbol(int i = 0) const { return Main->Document.SymbolLibrary.Items[std::size_t(i)]; }
    const TGisStroke& Stroke(int i) const { return Symbol().Strokes[std::size_t(i)]; }

    TPoint At(QPoint px) const { return Main->ScreenToSymbol(px.x(), px.y()); }

    // The pixel whose symbol point is nearest to s.
    QPoint Px(TPoint s) const
    {
        // Undoes ScreenToSymbol by hand: scale, round, then shift by the origin pixel. Y is
        // subtracted because symbol Y grows upwards while pixel rows grow downwards. This is a
        // first guess, as its rounding need not agree with that of ScreenToSymbol.
        const TDeviceResolution r = ScreenResolution();
        const QPoint guess(Main->View.OriginPixel.X + int(std::lround(s.X * 10 * r.PixelsPerHmmX)),
                           Main->View.OriginPixel.Y - int(std::lround(s.Y * 10 * r.PixelsPerHmmY)));
        QPoint best = guess;
        // -1 means that no candidate has been measured yet. The 25 pixels around the guess are
        // compared by |dx| + |dy| in symbol units, and the strict < keeps the first of several
        // equally near ones, so the choice is repeatable.
        int64_t bestError = -1;
        for (int dx = -2; dx <= 2; ++dx)
            for (int dy = -2; dy <= 2; ++dy) {
                const QPoint p = guess + QPoint(dx, dy);
                const TPoint a = At(p);
                const int64_t e = std::llabs(int64_t(a.X) - s.X) + std::llabs(int64_t(a.Y) - s.Y);
                if (bestError < 0 || e < bestError) {
                    best = p;
                    bestError = e;
                }
            }
        return best;
    }

    // A press pixel near `press` and a pixel exactly `units` to its right
    // in symbol units, on the same row.
    std::pair<QPoint, QPoint> PixelsApartX(TPoint press, int32_t units) const
    {
        const QPoint base = Px(press);
        // The start pixel is varied too: after rounding to whole units there may be no pixel
        // exactly `units` away from the first one, while a neighbour has one. The shift is at most
        // two pixels, which keeps the press on the wanted handle.
        for (int bx = -2; bx <= 2; ++bx) {
            const QPoint from = base + QPoint(bx, 0);
            // Looks both ways, so that a negative distance works too. For 30 units the span is 30
            // / 2 + 5 = 20 pixels each way, for -201 it is 105. That reaches far enough as long as
            // a pixel covers about two units or more.
            const int span = std::abs(units) / 2 + 5;
            for (int d = -span; d <= span; ++d) {
                const QPoint to = from + QPoint(d, 0);
                if (At(to).X - At(from).X == units)
                    return {from, to};
            }
        }
        // ASSERT cannot be used in a function that returns a value, so the failure is recorded
        // here and the same pixel is returned twice. The drag that follows then has no length.
        ADD_FAILURE() << "no pixel pair " << units << " units apart";
        return {base, base};
    }

    QWidget* Image() const { return Main->Image1; }
    void Press(QPoint p, Qt::MouseButton b = Qt::LeftButton, Qt::KeyboardModifiers k = {})
    {
        QTest::mousePress(Image(), b, k, p);
    }
    void Release(QPoint p, Qt::MouseButton b = Qt::LeftButton) { QTest::mouseRelease(Image(), b, {}, p); }
    void Move(QPoint p, Qt::MouseButtons held = Qt::NoButton, Qt::KeyboardModifiers keys = {})
    {
        // Built by hand because QTest::mouseMove takes neither held buttons nor keys. A move is
        // caused by no button, hence NoButton first; `held` is the state during the move.
        // sendEvent delivers at once, so the cursor and the feedback can be checked as soon as
        // Move returns.
        QMouseEvent e(QEvent::MouseMove, p, Image()->mapToGlobal(p), Qt::NoButton, held, keys);
        QApplication::sendEvent(Image(), &e);
    }
    // The stop halfway gives the tool an intermediate position, so a result that wrongly added up
    // the steps would differ from one measured from the press. The last move and the release are
    // at the same pixel.
    void Drag(QPoint from, QPoint to)
    {
        Press(from);
        Move((from + to) / 2, Qt::LeftButton);
        Move(to, Qt::LeftButton);
        Release(to);
    }
    void Click(QPoint p) { QTest::mouseClick(Image(), Qt::LeftButton, {}, p); }
    // What Qt delivers for a double click: press, release, the double-click
    // event in place of the second press, release.
    void DoubleClick(QPoint p)
    {
        Press(p);
        Release(p);
        QTest::mouseDClick(Image(), Qt::LeftButton, {}, p);
        Release(p);
    }
    void Tool(QToolButton* button) { QTest::mouseClick(button, Qt::LeftButton); }
    Qt::CursorShape Cursor() const { return Image()->cursor().shape(); }

    // Keeps the order and any repeats of the selection, so a comparison also fails when a stroke
    // is selected twice or in another order.
    std::vector<int32_t> SelectedStrokes() const
    {
        std::vector<int32_t> out;
        for (const auto& item : Main->Document.Selection.Items)
            out.push_back(item.StrokeIndex);
        return out;
    }
};

TEST_F(CanvasTools, ToolButtonsSetTheirCursorsAndKeepTheEditingState)
{
    Load({MakeStroke(skRectangle, {{0, 0}, {50, 50}})});
    // The selection, the rotate mode and a begun path are set directly, without mouse events on
    // the canvas, so that the clicks on the buttons are what could disturb them. One point is
    // enough for an unfinished shape.
    Main->Document.Selection.Items = {TGisSelectItem{0, 0, -1, 0, 0, 0, 0}};
    Main->Document.Selection.RotateMode = true;
    Main->Tools.Path.SetShape({{1, 2}});
    const std::pair<QToolButton*, int32_t> cases[] = {
        {Main->Panel1->sbEdit, 30},    {Main->Panel1->sbPolygon, 31}, {Main->Panel1->sbLine, 31},
        {Main->Panel1->sbSection, 40}, {Main->Panel1->sbEllipse, 40}, {Main->Panel1->sbRectangle, 40},
        {Main->Panel1->sbPick, 20},
    };
    for (const auto& [button, cursor] : cases) {
        Tool(button);
        EXPECT_TRUE(button->isChecked()) << button->objectName().toStdString();
        EXPECT_EQ(Cursor(), ShapeOf(cursor)) << button->objectName().toStdString();
    }
    // Edit was pressed first and pick last, so this shows that pressing a later button releases an
    // earlier one.
    EXPECT_FALSE(Main->Panel1->sbEdit->isChecked());
    EXPECT_EQ(Main->Document.Selection.Items.size(), 1u);
    EXPECT_TRUE(Main->Document.Selection.RotateMode);
    EXPECT_TRUE(Main->Tools.Path.HasUnfinishedShape());
    EXPECT_EQ(Main->Tools.Path.Points().size(), 1u);
}

TEST_F(CanvasTools, BandThenDragMovesTheWholeSelection)
{
    Load({MakeStroke(skPolyline, {{-150, -100}, {-50, -100}}), MakeStroke(skRectangle, {{0, 0}, {60, 40}}),
          MakeStroke(skPolygon, {{100, 50}, {160, 50}, {130, 100}})});
    const std::vector<TGisStroke> before = Symbol().Strokes;
    // A band from empty edit view around all three.
    Drag(Px({-180, 150}), Px({190, -130}));
    ASSERT_EQ(SelectedStrokes(), (std::vector<int32_t>{0, 1, 2}));

    // A press inside the rectangle keeps the selection; the drag moves all.
    const QPoint from = Px({30, 20});
    // The offset is in pixels. The expected shift is taken from At(to) - At(from) further down, so
    // the check is exact at whatever scale the view has.
    const QPoint to = from + QPoint(15, 12);
    Drag(from, to);
    const TPoint p = At(from);
    const TPoint c = At(to);
    // Without this a drag that came to no distance in symbol units would pass the checks below
    // with nothing moved.
    ASSERT_NE(p, c);
    EXPECT_EQ(SelectedStrokes(), (std::vector<int32_t>{0, 1, 2}));
    for (std::size_t i = 0; i < 3; ++i) {
        ASSERT_EQ(Stroke(int(i)).Points.size(), before[i].Points.size());
        for (std::size_t j = 0; j < before[i].Points.size(); ++j)
            EXPECT_EQ(Stroke(int(i)).Points[j],
                      (TPoint{before[i].Points[j].X + c.X - p.X, before[i].Points[j].Y + c.Y - p.Y}));
        // The stored bounds have to follow the points, since a stale box would put later hits and
        // handles in the old place.
        EXPECT_EQ(Stroke(int(i)).MinX, before[i].MinX + c.X - p.X);
    }
    EXPECT_FALSE(Main->Tools.Active().IsPressed());
}

TEST_F(CanvasTools, DragFeedbackDrawsOverTheSnapshotWithoutARedraw)
{
    Load({MakeStroke(skPolyline, {{-150, -100}, {-50, -100}})});
    Click(Px({-100, -100}));
    ASSERT_EQ(SelectedStrokes(), (std::vector<int32_t>{0}));

    // The box of this stroke runs from X -150 to -50 with its centre at -100. X -130 is 20 units
    // from the left end and 30 from the centre, so the press begins a move, not a resize or a flip
    // of the rotate mode.
    const QPoint from = Px({-130, -100});  // on the stroke, off its handles
    const QPoint to = Px({-90, -55});
    Press(from);
    Main->Panel3->Edit4->setText("typed");  // a full redraw would refill the panel
    Move(to, Qt::LeftButton);
    EXPECT_EQ(Main->Panel3->Edit4->text(), "typed");
    // Px gives widget pixels, which are used below as image pixels without conversion. This holds
    // while the screen has a device pixel ratio of 1.
    const QImage shown = Image()->grab().toImage();
    // The moved line in XOR blue over white; the stroke itself still blue
    // where it was.
    const TPoint moved{-130 + At(to).X - At(from).X, -100 + At(to).Y - At(from).Y};
    // XOR of blue with the white ground: 0xFFFFFF ^ 0x0000FF = 0xFFFF00, which is yellow. Blue
    // here would mean that the line was drawn normally and not as feedback.
    EXPECT_EQ(shown.pixelColor(Px(moved)), QColor(255, 255, 0));
    EXPECT_EQ(shown.pixelColor(Px({-120, -100})), QColor(0, 0, 255));

    // The release redraws: the feedback is gone and the stroke has moved.
    Release(to);
    const QImage after = Image()->grab().toImage();
    EXPECT_EQ(after.pixelColor(Px(moved)), QColor(0, 0, 255));
    EXPECT_EQ(after.pixelColor(Px({-120, -100})), QColor(255, 255, 255));
}

TEST_F(CanvasTools, CentreHandleClickFlipsRotateMode)
{
    Load({MakeStroke(skRectangle, {{-50, 0}, {50, 30}})});
    // Nothing is selected yet, so there are no handles and the click picks the rectangle. The
    // later click on (0, 15) meets the centre handle of that selection instead.
    Click(Px({0, 10}));
    ASSERT_EQ(SelectedStrokes(), (std::vector<int32_t>{0}));
    ASSERT_EQ(Main->Document.Selection.Box.CentreX, 0);
    ASSERT_EQ(Main->Document.Selection.Box.CentreY, 15);

    // Replays the picture that the view holds into a recording canvas and counts the images in it:
    // none in the normal mode, four in rotate mode. A flip of the flag that did not renew the
    // picture would therefore fail here.
    auto rotateMarks = [&] {
        TRecordingCanvas canvas;
        Main->Image1->Picture().Play(canvas);
        return canvas.OfKind(TRecordedPrimitive::Image).size();
    };
    EXPECT_EQ(rotateMarks(), 0u);
    Click(Px({0, 15}));
    EXPECT_TRUE(Main->Document.Selection.RotateMode);
    EXPECT_EQ(Stroke(0).Points, (std::vector<TPoint>{{-50, 0}, {50, 30}}));
    EXPECT_EQ(rotateMarks(), 4u);
    // Only the corners and the centre are handles now.
    Move(Px({-50, 15}));
    // The middle of the left side is a resize handle in the normal mode. Here it shows 20, the
    // cursor for a stroke with no handle under the mouse.
    EXPECT_EQ(Cursor(), ShapeOf(20));
    Move(Px({50, 30}));
    EXPECT_EQ(Cursor(), ShapeOf(21));
    Move(Px({0, 15}));
    EXPECT_EQ(Cursor(), ShapeOf(24));

    Click(Px({0, 15}));
    EXPECT_FALSE(Main->Document.Selection.RotateMode);
    EXPECT_EQ(rotateMarks(), 0u);
}

TEST_F(CanvasTools, RotateModeTurnsTheSelectionAboutItsCentre)
{
    // Centred on the origin: the pivot is (0, 0).
    Load({MakeStroke(skPolyline, {{-100, 0}, {100, 0}})});
    // Two clicks are needed: the first selects the line away from its centre, the second meets the
    // centre handle that the selection now has and turns rotate mode on. The line has no height,
    // so the corners of its box coincide with its ends.
    Click(Px({50, 0}));
    Click(Px({0, 0}));
    ASSERT_TRUE(Main->Document.Selection.RotateMode);
    ASSERT_EQ(Main->Document.Selection.PivotX, 0);
    // From the upper right corner (100, 0) a quarter turn up to (0, 100).
    Drag(Px({100, 0}), Px({0, 100}));
    const std::vector<TPoint>& pts = Stroke(0).Points;
    ASSERT_EQ(pts.size(), 2u);
    // The pixels hit the corner and the target within about a unit, so the
    // angle is a quarter turn within a degree or two.
    EXPECT_LE(std::abs(pts[0].X), 3);
    // The end that was not dragged turns with the other one, from (-100, 0) to (0, -100). At
    // radius 100 one degree is about 1.75 units, so the tolerance of 3 allows a little under two
    // degrees.
    EXPECT_NEAR(pts[0].Y, -100, 3);
    EXPECT_LE(std::abs(pts[1].X), 3);
    EXPECT_NEAR(pts[1].Y, 100, 3);
    EXPECT_TRUE(Main->Document.Selection.RotateMode);
}

TEST_F(CanvasTools, SideHandlesResizeAndMirror)
{
    // A box 100 wide and 30 high.
    const std::vector<TPoint> triangle{{-50, 0}, {50, 0}, {-50, 30}};
    // In the second case the factor is (100 - 21) / 100, so -50 becomes 50 - 100 * 79 / 100 = -29.
    // In the third the right side goes from 50 to -151, a width of -101 instead of 100, hence the
    // factor -1.01. Vertices on the opposite side stay, and Y does not change.
    struct TCase {
        const char* What;
        TPoint Handle;
        int32_t By;  // units to the right
        std::vector<TPoint> Expected;
    } cases[] = {
        // Handle 2 dragged right by 30: x' = Round(50 - (50 - x) * 70 / 100).
        {"left side right by 30", {-50, 15}, 30, {{-20, 0}, {50, 0}, {-20, 30}}},
        {"left side right by 21", {-50, 15}, 21, {{-29, 0}, {50, 0}, {-29, 30}}},
        // Handle 6 dragged 201 to the left, past the left side: mirrored
        // (Round(-50 - (-50 - 50) * -1.01) = -151).
        {"right side past the left", {50, 15}, -201, {{-50, 0}, {-151, 0}, {-50, 30}}},
    };
    for (const auto& c : cases) {
        Load({MakeStroke(skPolygon, triangle)});
        // Inside the triangle, whose slanted edge is at Y 24 for X -30, and away from the box
        // centre (0, 15).
        Click(Px({-30, 5}));
        ASSERT_EQ(SelectedStrokes(), (std::vector<int32_t>{0})) << c.What;
        // The expected points are literals, so the drag has to cover the exact number of units;
        // two separate calls of Px could be off by a unit.
        const auto [from, to] = PixelsApartX(c.Handle, c.By);
        Drag(from, to);
        EXPECT_EQ(Stroke(0).Points, c.Expected) << c.What;
        EXPECT_EQ(SelectedStrokes(), (std::vector<int32_t>{0})) << c.What;
    }
}

TEST_F(CanvasTools, ClickOnEmptyCanvasSelectsEveryBoxHoldingThePoint)
{
    struct TCase {
        Qt::MouseButton Button;
        std::vector<int32_t> Expected;
    } cases[] = {{Qt::LeftButton, {0, 1}}, {Qt::RightButton, {}}};
    for (const auto& c : cases) {
        // A background outline and a triangle; the click lies in both boxes
        // but on neither stroke.
        Load({MakeStroke(skPolyline, {{-100, -100}, {100, -100}, {100, 100}, {-100, 100}, {-100, -100}}),
              MakeStroke(skPolygon, {{0, 0}, {60, 0}, {0, 60}}), MakeStroke(skRectangle, {{120, 0}, {150, 30}})});
        // Stroke 2 is selected beforehand so that there is something to clear. Its box starts at X
        // 120 and does not hold the click, so it must not come back on the release.
        Main->Document.Selection.Items = {TGisSelectItem{0, 2, -1, 0, 0, 0, 0}};
        // The slanted edge of the triangle is x + y = 60, and 45 + 45 = 90 lies beyond it, yet the
        // point is still within the box 0..60.
        const QPoint at = Px({45, 45});
        Press(at, c.Button);
        // The work is split: the press clears the old selection with either button, and the
        // release of the left button selects by box.
        EXPECT_TRUE(Main->Document.Selection.Items.empty());
        Release(at, c.Button);
        EXPECT_EQ(SelectedStrokes(), c.Expected) << c.Button;
        EXPECT_FALSE(Main->Tools.Active().IsPressed());
    }
}

TEST_F(CanvasTools, EdgeHitBandAroundASegment)
{
    // A 100-unit segment: at its middle the band reaches |y| <= 10.
    Load({MakeStroke(skPolyline, {{-50, 0}, {50, 0}})});
    const QPoint middle = Px({0, 0});
    // The band is measured from the segment, so the middle pixel has to map to (0, 0) exactly for
    // the steps up and down to be judged rightly.
    ASSERT_EQ(At(middle), (TPoint{0, 0}));
    for (int dy = -6; dy <= 6; ++dy) {
        const QPoint at = middle + QPoint(0, dy);
        // With the segment still selected, the next click could meet its centre handle at (0, 0).
        // The box of a level segment has no height, so a click outside the band cannot select it
        // by its box either.
        Main->Document.Selection.Items.clear();
        Click(at);
        const bool inBand = std::abs(At(at).Y) <= 10;
        EXPECT_EQ(Main->Document.Selection.Items.size(), inBand ? 1u : 0u) << "y = " << At(at).Y;
    }
}

TEST_F(CanvasTools, VertexDragSnapsToVerticesIncludingItsOwn)
{
    // (203, 98) is 3 and 2 units from the other stroke's vertex. (108, 105) is 8 and 5 units from
    // where the dragged vertex began, so it goes back there. (150, 180) is far from every vertex
    // and stays where the mouse let go.
    struct TCase {
        const char* What;
        TPoint Target;
        std::optional<TPoint> Snapped;  // none: where released
    } cases[] = {
        {"onto another stroke's vertex", {203, 98}, TPoint{200, 100}},
        {"a short drag stays", {108, 105}, TPoint{100, 100}},
        {"free place", {150, 180}, std::nullopt},
    };
    for (const auto& c : cases) {
        Load({MakeStroke(skPolyline, {{0, 0}, {100, 0}, {100, 100}}),
              MakeStroke(skPolygon, {{200, 100}, {260, 100}, {230, 150}})});
        Tool(Main->Panel1->sbEdit);
        const QPoint to = Px(c.Target);
        Press(Px({100, 100}));
        ASSERT_TRUE(Main->Tools.Active().IsPressed()) << c.What;
        // The press itself selects the vertex: index 2 is the third point of stroke 0. The ASSERT
        // before it keeps Items[0] from being read when nothing was hit.
        EXPECT_EQ(Main->Document.Selection.Items[0].PointIndex, 2);
        Move(to, Qt::LeftButton);
        // The cursor announces the snap during the drag: 32 over a vertex that will be taken, 30,
        // the plain edit cursor, elsewhere.
        EXPECT_EQ(Cursor(), ShapeOf(c.Snapped ? 32 : 30)) << c.What;
        Release(to);
        const TPoint expected = c.Snapped ? *c.Snapped : At(to);
        EXPECT_EQ(Stroke(0).Points[2], expected) << c.What;
        EXPECT_EQ(Stroke(0).MaxY, std::max(100, expected.Y)) << c.What;
        // Snapping copies the position of the target vertex; the other stroke itself stays as it
        // was.
        EXPECT_EQ(Stroke(1).Points[0], (TPoint{200, 100}));
    }
    // A press away from any vertex changes nothing.
    Main->Document.Selection.Items.clear();
    Press(Px({50, 40}));
    EXPECT_FALSE(Main->Tools.Active().IsPressed());
    EXPECT_TRUE(Main->Document.Selection.Items.empty());
    Release(Px({50, 40}));
    // Over an edge the edit cursor says so.
    Move(Px({50, 0}));
    EXPECT_EQ(Cursor(), ShapeOf(31));
}

TEST_F(CanvasTools, TwoPointToolsDrawFromPressToRelease)
{
    struct TCase {
        // A pointer to member, because the table names a button of the panel type and
        // `Main->Panel1->*` picks the real one from the window of this test.
        QToolButton* TTopPanel::*Button;
        uint8_t Kind;
        TPoint From, To;
    } cases[] = {
        {&TTopPanel::sbSection, skPolyline, {-100, -50}, {80, 60}},
        {&TTopPanel::sbEllipse, skOval, {10, 10}, {-70, 90}},
        {&TTopPanel::sbRectangle, skRectangle, {-20, 30}, {60, -40}},
    };
    // Loaded once, outside the loop, so the strokes pile up and each case also shows that the new
    // stroke goes to the end of the list.
    Load({});
    int32_t count = 0;
    for (const auto& c : cases) {
        Tool(Main->Panel1->*c.Button);
        const QPoint from = Px(c.From);
        const QPoint to = Px(c.To);
        // Set again in each case, because the redraw at the previous release put the real value,
        // 400, back into the field.
        Main->Panel3->Edit4->setText("typed");
        Press(from);
        if (from != to) {
            Move(to, Qt::LeftButton);
            EXPECT_EQ(Main->Panel3->Edit4->text(), "typed");  // feedback only, no redraw
        }
        Release(to);
        ++count;
        ASSERT_EQ(Symbol().StrokeCount, count);
        ASSERT_EQ(Symbol().Strokes.size(), std::size_t(count));
        const TGisStroke& s = Symbol().Strokes.back();
        EXPECT_EQ(s.Kind, c.Kind);
        // The points stay in the order press, release and are not sorted into lower left and upper
        // right: the oval drawn from (10, 10) to (-70, 90) keeps its right end first. MinX and
        // MaxY are sorted all the same.
        EXPECT_EQ(s.Points, (std::vector<TPoint>{At(from), At(to)}));
        EXPECT_EQ(s.PointCount, 2);
        EXPECT_EQ(s.PenColor, 0);
        EXPECT_EQ(s.PenWidth, 0);
        EXPECT_EQ(s.BrushStyle, 0);
        EXPECT_EQ(s.BrushColor, 0xFFFFFF);
        EXPECT_EQ(s.MinX, std::min(At(from).X, At(to).X));
        EXPECT_EQ(s.MaxY, std::max(At(from).Y, At(to).Y));
        EXPECT_EQ(SelectedStrokes(), (std::vector<int32_t>{count - 1}));
        EXPECT_EQ(Main->Panel3->Edit4->text(), "400");  // the release redrew
    }
    // A click is no shape: it adds nothing (no stroke of two equal points).
    Tool(Main->Panel1->sbRectangle);
    Press(Px({40, 40}));
    Release(Px({40, 40}));
    EXPECT_EQ(Symbol().StrokeCount, count);
    EXPECT_EQ(Symbol().Strokes.size(), std::size_t(count));
}

TEST_F(CanvasTools, ClickClickDoubleClickMakesAThreePointStroke)
{
    struct TCase {
        QToolButton* TTopPanel::*Button;
        uint8_t Kind;
        bool SymbolChangedBetween;
    } cases[] = {
        {&TTopPanel::sbPolygon, skPolygon, false},
        {&TTopPanel::sbLine, skPolyline, false},
        {&TTopPanel::sbPolygon, skPolygon, true},
    };
    for (const auto& c : cases) {
        Load({});
        Tool(Main->Panel1->*c.Button);
        const QPoint p1 = Px({-100, -100});
        const QPoint p2 = Px({100, -80});
        const QPoint p3 = Px({20, 120});
        Click(p1);
        Move(p2);  // the next edge follows the mouse
        Click(p2);
        EXPECT_TRUE(Main->Tools.Path.HasUnfinishedShape());
        if (c.SymbolChangedBetween) {
            // The shape belongs to the symbol it was begun in: choosing
            // another drops it, and neither symbol gets a stroke.
            const std::size_t other = Symbol(1).Strokes.size();
            Main->SwitchToSymbol(1);
            EXPECT_FALSE(Main->Tools.Path.HasUnfinishedShape());
            EXPECT_TRUE(Main->Tools.Path.Points().empty());
            EXPECT_EQ(Symbol(1).Strokes.size(), other);
            EXPECT_TRUE(Symbol(0).Strokes.empty());
            // The shape is gone, so there is nothing for a double click to finish.
            continue;
        }
        const int32_t target = 0;
        const std::size_t before = Symbol(target).Strokes.size();
        // The double click brings two press-like events at p3, yet the stroke has p3 once: three
        // points, not four.
        DoubleClick(p3);
        ASSERT_EQ(Symbol(target).Strokes.size(), before + 1);
        const TGisStroke& s = Symbol(target).Strokes.back();
        EXPECT_EQ(s.Kind, c.Kind);
        EXPECT_EQ(s.Points, (std::vector<TPoint>{At(p1), At(p2), At(p3)}));
        EXPECT_EQ(s.PointCount, 3);
        EXPECT_FALSE(Main->Tools.Path.HasUnfinishedShape());
        EXPECT_TRUE(Main->Tools.Path.Points().empty());
        ASSERT_EQ(Main->Document.Selection.Items.size(), 1u);
        EXPECT_EQ(Main->Document.Selection.Items[0].SymbolIndex, target);
    }
}

TEST_F(CanvasTools, OnlyTheLeftButtonDoubleClickFinishesAShape)
{
    Load({});
    Tool(Main->Panel1->sbLine);
    Click(Px({-100, -100}));
    const QPoint p = Px({100, 80});
    // The events are spelled out because the DoubleClick helper uses the left button. After each
    // round the begun line must still be open and no stroke added.
    for (Qt::MouseButton button : {Qt::RightButton, Qt::MiddleButton}) {
        QTest::mousePress(Image(), button, {}, p);
        QTest::mouseRelease(Image(), button, {}, p);
        QTest::mouseDClick(Image(), button, {}, p);
        QTest::mouseRelease(Image(), button, {}, p);
        EXPECT_TRUE(Main->Tools.Path.HasUnfinishedShape()) << button;
        EXPECT_TRUE(Symbol().Strokes.empty()) << button;
    }
    DoubleClick(p);
    EXPECT_FALSE(Main->Tools.Path.HasUnfinishedShape());
    EXPECT_EQ(Symbol().Strokes.size(), 1u);
}

TEST_F(CanvasTools, PolylinePointsSnapToVertices)
{
    Load({MakeStroke(skPolyline, {{0, 0}, {100, 0}})});
    Tool(Main->Panel1->sbLine);
    Click(Px({-100, 50}));
    DoubleClick(Px({96, 3}));
    // (96, 3) is 4 and 3 units from the vertex (100, 0) and takes its exact position. The first
    // point has no vertex near, so it is the symbol point of its pixel.
    EXPECT_EQ(Symbol().Strokes.back().Points, (std::vector<TPoint>{At(Px({-100, 50})), {100, 0}}));
}

TEST_F(CanvasTools, CursorOverHandlesUnlessShiftIsHeld)
{
    Load({MakeStroke(skRectangle, {{-50, 0}, {50, 30}})});
    Click(Px({0, 10}));
    ASSERT_EQ(SelectedStrokes(), (std::vector<int32_t>{0}));
    struct TCase {
        TPoint At;
        Qt::MouseButtons Held;
        Qt::KeyboardModifiers Keys;
        int32_t Cursor;
    } cases[] = {
        {{50, 15}, Qt::NoButton, Qt::NoModifier, -9},  // right side
        {{-50, 30}, Qt::NoButton, Qt::NoModifier, -8},  // upper left
        {{0, 0}, Qt::NoButton, Qt::NoModifier, -7},  // bottom side
        {{0, 15}, Qt::NoButton, Qt::NoModifier, -22},  // centre
        {{50, 15}, Qt::NoButton, Qt::ShiftModifier, 20}, {{50, 15}, Qt::RightButton, Qt::ShiftModifier, 12},
        {{20, 10}, Qt::NoButton, Qt::NoModifier, 20},  // over the stroke, no handle
        {{20, 10}, Qt::RightButton, Qt::NoModifier, 12},
    };
    for (const auto& c : cases) {
        // A held button is reported in the move without any press before it, so no drag begins and
        // the cursor is chosen by position, button and Shift alone.
        Move(Px(c.At), c.Held, c.Keys);
        EXPECT_EQ(Cursor(), ShapeOf(c.Cursor)) << c.At.X << "," << c.At.Y << " cursor " << c.Cursor;
    }
}

TEST_F(CanvasTools, MovesShowTheCoordinatesAndClicksFocusTheCanvas)
{
    Load({});
    // hasFocus is true only in the active window, so the window is activated first. The focus then
    // goes to an edit field, so that the check at the end shows that the click moved it.
    Main->activateWindow();
    QApplication::setActiveWindow(Main.get());
    Main->Panel3->Edit1->setFocus();
    const QPoint at = Px({-37, 52});
    Move(at);
    EXPECT_EQ(Main->Panel1->Label1->text(), QString::number(At(at).X));
    EXPECT_EQ(Main->Panel1->Label2->text(), QString::number(At(at).Y));
    Click(at);
    EXPECT_TRUE(Main->ScrollBox1->hasFocus());
}

}  // namespace
