// Zoom, pan and Escape in the window: the keys and the wheel zoom, the
// middle button, the wheel and the scroll bars pan, a stroke drawn zoomed in
// has the size of the drag in the symbol, and Escape drops a drag or a shape
// under way without an edit. Also the rulers of a zoomed view.
#include "editor/editing/EditView.h"
#include "editor/ImageView.h"
#include "tests/editor/LibraryFixtures.h"
#include "editor/ObjectPropertiesPanel.h"
#include "tests/editor/RecordingCanvas.h"
#include "tests/editor/ScriptedPrompts.h"
#include "editor/SymbolPanel.h"
#include "editor/TMain.h"
#include "editor/TopPanel.h"
#include "tests/editor/WindowTest.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// Drives the editor's main window with synthetic Qt key, mouse and wheel events and checks the
// zoom, the pan and the symbol data they leave. The fixture puts a known 400 x 400 symbol with one
// rectangle into the library and gives the scroll area the focus; the tests act through its
// helpers. To compare, a pixel is turned into a symbol point before an action and again after it.
// The last test needs no window and records what the guide drawing puts on a canvas.
std::vector<std::vector<TPoint>> PointsOf(const TGisSymbol& symbol)
{
    std::vector<std::vector<TPoint>> points;
    for (const TGisStroke& stroke : symbol.Strokes)
        points.push_back(stroke.Points);
    return points;
}

class ZoomWindow : public TWindowTest<> {
protected:
    void SetUp() override
    {
        TWindowTest::SetUp();
        if (HasFatalFailure())
            return;
        Prompts.OpenAnswers.push_back(std::nullopt);  // the start-up load, cancelled
        ShowWindow(790, 730);
        Main->Document.SymbolLibrary = MakeLibrary(2);
        Main->Document.SymbolLibrary.Items[0] =
            MakeSymbol("zoom", 400, 400, 1, {MakeStroke(skRectangle, {{-50, -50}, {50, 50}})});
        Main->SetSymbolRowCount();
        Main->SwitchToSymbol(0);
        Main->ScrollBox1->setFocus();
        QCoreApplication::processEvents();
    }

    const TGisSymbol& Symbol(int i = 0) const { return Main->Document.SymbolLibrary.Items[std::size_t(i)]; }
    TPoint At(QPoint p) const { return Main->ScreenToSymbol(p.x(), p.y()); }
    QWidget* Image() const { return Main->Image1; }
    void Key(int key, Qt::KeyboardModifiers mods = {})
    {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), mods);
    }
    void Move(QPoint p, Qt::MouseButtons held)
    {
        QMouseEvent e(QEvent::MouseMove, p, Image()->mapToGlobal(p), Qt::NoButton, held, {});
        QApplication::sendEvent(Image(), &e);
    }
    void Wheel(QPoint p, QPoint angle, Qt::KeyboardModifiers mods)
    {
        QWheelEvent e(p, Image()->mapToGlobal(p), QPoint(), angle, Qt::NoButton, mods, Qt::NoScrollPhase, false);
        QApplication::sendEvent(Image(), &e);
    }
    // The scratch picture every redraw writes into the working folder.
    static QByteArray ReadTmpWmf()
    {
        QFile file("tmp.wmf");
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    void DrawRectangle(QPoint from, QPoint to)
    {
        QTest::mouseClick(Main->Panel1->sbRectangle, Qt::LeftButton);
        QTest::mousePress(Image(), Qt::LeftButton, {}, from);
        Move(to, Qt::LeftButton);
        QTest::mouseRelease(Image(), Qt::LeftButton, {}, to);
    }
};

TEST_F(ZoomWindow, KeysZoomAboutTheCentreFitTheSymbolAndReturnToTheDesignedView)
{
    const QImage designed = Main->Image1->Rendered().copy();
    const QByteArray designedWmf = ReadTmpWmf();
    ASSERT_FALSE(designedWmf.isEmpty());
    EXPECT_EQ(Main->Panel1->ZoomLabel->text(), QString::fromUtf8("×10"));
    const QPoint centre(Image()->width() / 2, Image()->height() / 2);
    const TPoint middle = At(centre);

    Key(Qt::Key_Equal, Qt::ControlModifier);
    EXPECT_EQ(Main->Zoom.Scale, 12);
    Key(Qt::Key_Plus, Qt::ControlModifier);
    EXPECT_EQ(Main->Zoom.Scale, 15);
    // Within the pixel's rounding at each scale.
    EXPECT_LE(std::abs(At(centre).X - middle.X), 2);
    EXPECT_LE(std::abs(At(centre).Y - middle.Y), 2);
    Key(Qt::Key_Minus, Qt::ControlModifier);
    EXPECT_EQ(Main->Zoom.Scale, 12);
    EXPECT_EQ(Main->Panel1->ZoomLabel->text(), QString::fromUtf8("×12"));

    // The 400 x 400 frame fills the view, with room for the rulers.
    Key(Qt::Key_0, Qt::ControlModifier);
    const TViewMapping& v = Main->View;
    EXPECT_GT(Main->Zoom.Scale, 10);
    EXPECT_GE(v.SymbolToViewX(-200), 1000);
    EXPECT_LE(v.SymbolToViewX(200), v.ViewWidth - 1000);
    EXPECT_LE(v.SymbolToViewY(200), -1000);
    EXPECT_GE(v.SymbolToViewY(-200), -v.ViewHeight + 1000);

    // Pixel for pixel the picture it was.
    Key(Qt::Key_1, Qt::ControlModifier);
    EXPECT_EQ(Main->Zoom, TViewZoom{});
    EXPECT_EQ(Main->Image1->Rendered(), designed);
    EXPECT_EQ(ReadTmpWmf(), designedWmf);
}

TEST_F(ZoomWindow, CtrlWheelZoomsAboutTheCursorAndTheZoomStaysAcrossSymbols)
{
    const QPoint cursor(120, 90);
    const TPoint under = At(cursor);
    Wheel(cursor, QPoint(0, 120), Qt::ControlModifier);
    EXPECT_EQ(Main->Zoom.Scale, 12);
    Wheel(cursor, QPoint(0, 60), Qt::ControlModifier);  // half a notch: not yet
    EXPECT_EQ(Main->Zoom.Scale, 12);
    // The two halves add up, 60 + 60 = 120, and make one step from 12 to 15, so the remainder has
    // to survive between events.
    Wheel(cursor, QPoint(0, 60), Qt::ControlModifier);
    EXPECT_EQ(Main->Zoom.Scale, 15);
    EXPECT_LE(std::abs(At(cursor).X - under.X), 2);
    EXPECT_LE(std::abs(At(cursor).Y - under.Y), 2);

    Main->SwitchToSymbol(1);
    EXPECT_EQ(Main->View.ViewScale, 15);
    EXPECT_LE(std::abs(At(cursor).X - under.X), 2);
}

TEST_F(ZoomWindow, MiddleButtonAndWheelPanWithoutTouchingTheTool)
{
    QTest::mouseClick(Main->Panel1->sbRectangle, Qt::LeftButton);
    const QPoint from(150, 150);
    const QPoint to(230, 110);
    const TPoint grabbed = At(from);
    QTest::mousePress(Image(), Qt::MiddleButton, {}, from);
    Move(to, Qt::MiddleButton);
    QTest::mouseRelease(Image(), Qt::MiddleButton, {}, to);
    EXPECT_LE(std::abs(At(to).X - grabbed.X), 1);
    EXPECT_LE(std::abs(At(to).Y - grabbed.Y), 1);
    EXPECT_EQ(Symbol().Strokes.size(), 1u) << "the pan drew nothing";
    EXPECT_FALSE(Main->Tools.Active().IsPressed());

    // The wheel pans up and down, with Shift across.
    const TViewZoom panned = Main->Zoom;
    Wheel(from, QPoint(0, -120), {});
    EXPECT_EQ(Main->Zoom.PanX, panned.PanX);
    EXPECT_GT(Main->Zoom.PanY, panned.PanY) << "turned towards the user, the view moves down the symbol";
    const TViewZoom down = Main->Zoom;
    Wheel(from, QPoint(0, -120), Qt::ShiftModifier);
    EXPECT_EQ(Main->Zoom.PanY, down.PanY);
    EXPECT_LT(Main->Zoom.PanX, down.PanX);
}

// At the designed view the edit view shows the view's picture whole, its
// rulers and dots at the edges too, however far the symbol reaches: no bar
// lies over it. Zoomed or panned, bars come where the symbol goes beyond.
TEST_F(ZoomWindow, ScrollBarsShowOnlyWhenTheSymbolReachesBeyondTheViewAndPanIt)
{
    EXPECT_FALSE(Main->EditViewHScroll->isVisible());
    EXPECT_FALSE(Main->EditViewVScroll->isVisible());
    Main->Document.SymbolLibrary.Items[1] = MakeSymbol("wide", 30000, 30000, 2, {});
    Main->SwitchToSymbol(1);
    EXPECT_FALSE(Main->EditViewHScroll->isVisible());
    EXPECT_FALSE(Main->EditViewVScroll->isVisible());
    Wheel(QPoint(150, 150), QPoint(0, -120), {});  // a pan at x10
    EXPECT_TRUE(Main->EditViewHScroll->isVisible());
    EXPECT_TRUE(Main->EditViewVScroll->isVisible());
    Key(Qt::Key_1, Qt::ControlModifier);
    EXPECT_FALSE(Main->EditViewHScroll->isVisible());
    EXPECT_FALSE(Main->EditViewVScroll->isVisible());
    Main->SwitchToSymbol(0);
    for (int i = 0; i < 6; ++i)
        Key(Qt::Key_Plus, Qt::ControlModifier);
    ASSERT_TRUE(Main->EditViewHScroll->isVisible());
    ASSERT_TRUE(Main->EditViewVScroll->isVisible());
    QScrollBar* bar = Main->EditViewHScroll;
    const int32_t originX = Main->View.ViewOriginX;
    const int value = bar->value();
    bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_GT(bar->value(), value);
    EXPECT_EQ(Main->View.ViewOriginX, originX - (bar->value() - value)) << "the view moved to the right";
    bar->triggerAction(QAbstractSlider::SliderToMaximum);
    EXPECT_EQ(Main->View.SymbolToViewX(200) + 1000, Main->View.ViewWidth) << "the frame's right side and margin";
}

TEST_F(ZoomWindow, ARectangleDrawnZoomedInIsThatMuchSmallerInTheSymbol)
{
    const QPoint from(100, 100);
    const QPoint to(260, 180);
    DrawRectangle(from, to);
    const TGisStroke designed = Symbol().Strokes.back();
    Main->SetZoom(TViewZoom{20, 0, 0});
    DrawRectangle(from, to);
    const TGisStroke zoomed = Symbol().Strokes.back();
    EXPECT_NEAR(designed.MaxX - designed.MinX, 2 * (zoomed.MaxX - zoomed.MinX), 1);
    EXPECT_NEAR(designed.MaxY - designed.MinY, 2 * (zoomed.MaxY - zoomed.MinY), 1);
    // The X= / Y= read-out follows the zoom.
    Move(to, Qt::NoButton);
    EXPECT_EQ(Main->Panel1->Label1->text(), QString::number(At(to).X));
}

TEST_F(ZoomWindow, EscapeDropsADragOrAShapeWithoutAnEdit)
{
    const std::vector<std::vector<TPoint>> before = PointsOf(Symbol());
    const QPoint inside = QPoint(Main->View.OriginPixel.X, Main->View.OriginPixel.Y);
    const QPoint away = inside + QPoint(60, 40);
    // A move of the picked rectangle, a band, a new rectangle.
    struct TCase {
        QToolButton* TTopPanel::*Button;
        QPoint From;
    } cases[] = {{&TTopPanel::sbPick, inside}, {&TTopPanel::sbPick, QPoint(20, 20)}, {&TTopPanel::sbRectangle, inside}};
    for (const auto& c : cases) {
        QTest::mouseClick(Main->Panel1->*c.Button, Qt::LeftButton);
        QTest::mousePress(Image(), Qt::LeftButton, {}, c.From);
        Move(away, Qt::LeftButton);
        Key(Qt::Key_Escape);
        QTest::mouseRelease(Image(), Qt::LeftButton, {}, away);
        EXPECT_EQ(PointsOf(Symbol()), before);
        EXPECT_FALSE(Main->Document.History.CanUndo());
    }

    // A polyline under way goes; so does one when another symbol is chosen.
    for (const bool switchSymbol : {false, true}) {
        Main->SwitchToSymbol(0);
        QTest::mouseClick(Main->Panel1->sbLine, Qt::LeftButton);
        QTest::mouseClick(Image(), Qt::LeftButton, {}, inside);
        QTest::mouseClick(Image(), Qt::LeftButton, {}, away);
        ASSERT_TRUE(Main->Tools.Path.HasUnfinishedShape());
        if (switchSymbol)
            Main->SwitchToSymbol(1);
        else
            Key(Qt::Key_Escape);
        EXPECT_FALSE(Main->Tools.Path.HasUnfinishedShape());
    }
    EXPECT_EQ(PointsOf(Symbol(0)), before);
    EXPECT_EQ(Symbol(1).Strokes.size(), 1u);
    EXPECT_FALSE(Main->Document.History.CanUndo());
}

TEST(ZoomedRulers, TicksStayACentimetreApartWithMillimetreLabels)
{
    // A label is the tick's distance in symbol units divided by 100. At scale 200 a centimetre,
    // 1000 view units, is 5 symbol units, so 0.05; at 25 it is 40, rounded up to 50, so 0.5 with
    // ticks 1250 apart; at 1 it is 1000, so 10.
    const struct {
        int32_t Scale;
        const char* Label;  // the label of the first tick right of the origin
        const char* Below;  // the left ruler's first label under the origin
    } cases[] = {{200, "0.05", "0.05"}, {25, "0.5", "0.5"}, {1, "10", "10"}};
    for (const auto& c : cases) {
        TRecordingCanvas canvas;
        canvas.SetMapMode(TMapMode::HiMetric);
        // In hundredths of a millimetre this is 25 by 19 whole centimetres, which gives the limit
        // of 25 x 19 = 475 pixels below.
        const TViewMapping m = MakeViewMapping(25135, 19288, TViewZoom{c.Scale, 0, 0});
        DrawViewGuides(canvas, m, 400, 200, 0xF0F0F0);
        const auto texts = canvas.OfKind(TRecordedPrimitive::TextOut);
        bool top = false, left = false;
        for (const auto& t : texts) {
            // The position counts as well as the text, so a label of one ruler cannot pass for the
            // other's.
            top = top || (t.Text == c.Label && t.Points[0].Y == -200);
            left = left || (t.Text == c.Below && t.Points[0].X == 300);
        }
        EXPECT_TRUE(top) << c.Scale;
        EXPECT_TRUE(left) << c.Scale;
        // Ticks at least a centimetre apart: no more than the designed view's.
        EXPECT_LE(canvas.OfKind(TRecordedPrimitive::Pixel).size(), 25u * 19u) << c.Scale;
    }
}

}  // namespace
