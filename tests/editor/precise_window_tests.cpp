// Precise editing in the window: the grid toggled by Ctrl+G and taken by
// the tools, select all and none on the edit view, and "Преобразование"
// (Ctrl+T) through the prompts as one undo step.
#include "editor/ImageView.h"
#include "tests/editor/LibraryFixtures.h"
#include "render/canvas/ScreenMetrics.h"
#include "tests/editor/ScriptedPrompts.h"
#include "editor/SymbolPanel.h"
#include "editor/TMain.h"
#include "editor/TopPanel.h"
#include "editor/editing/TransformFields.h"
#include "tests/editor/WindowTest.h"

#include <QAction>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScrollArea>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

namespace {

// Drives the window through its actions, key presses and mouse events, then compares the stroke
// points, the undo caption and the recorded prompts with exact values. Load puts the given strokes
// into symbol 0 and shows it; At and Px convert between screen pixels and symbol points, and
// Points takes a snapshot to compare later. Prompt answers are queues, so an answer has to be
// pushed before the action that asks for it. Keyboard focus is part of the input as well:
// selecting all works from ScrollBox1, while in an edit field the selection stays empty.
class PreciseWindow : public TWindowTest<> {
protected:
    void SetUp() override
    {
        TWindowTest::SetUp();
        // A fatal assertion in the base SetUp only returns from that function, so without this
        // check the code below would go on with a window that may not be set up.
        if (HasFatalFailure())
            return;
        Prompts.OpenAnswers.push_back(std::nullopt);  // the start-up load, cancelled
        ShowWindow(790, 730);
    }
    // Replaces the whole library, so the old selection is cleared before the switch: its items
    // would otherwise refer to strokes that are gone. The row count is set after the library is
    // replaced because the number of symbols may have changed.
    void Load(std::vector<TGisStroke> strokes)
    {
        Main->Document.SymbolLibrary = MakeLibrary(2);
        Main->Document.SymbolLibrary.Items[0] = MakeSymbol("precise", 400, 400, 1, std::move(strokes));
        Main->SetSymbolRowCount();
        Main->Document.Selection.Items.clear();
        Main->SwitchToSymbol(0);
    }
    const TGisSymbol& Symbol() const { return Main->Document.SymbolLibrary.Items[0]; }
    TPoint At(QPoint px) const { return Main->ScreenToSymbol(px.x(), px.y()); }
    // A pixel whose symbol point is within a few units of s.
    QPoint Px(TPoint s) const
    {
        const TDeviceResolution r = ScreenResolution();
        // Y is subtracted because pixel rows grow downwards and symbol Y grows upwards. Rounding
        // to a whole pixel loses a little, so a test that needs the exact symbol point asks At for
        // it instead of reusing s.
        return QPoint(Main->View.OriginPixel.X + int(std::lround(s.X * 10 * r.PixelsPerHmmX)),
                      Main->View.OriginPixel.Y - int(std::lround(s.Y * 10 * r.PixelsPerHmmY)));
    }
    void Drag(QPoint from, QPoint to)
    {
        QWidget* image = Main->Image1;
        QTest::mousePress(image, Qt::LeftButton, {}, from);
        // The move is built by hand so that it reports the left button as held while no button
        // changed, which is how Qt describes a move within a drag. sendEvent delivers it at once,
        // so it is handled before the release.
        QMouseEvent move(QEvent::MouseMove, to, image->mapToGlobal(to), Qt::NoButton, Qt::LeftButton, {});
        QApplication::sendEvent(image, &move);
        QTest::mouseRelease(image, Qt::LeftButton, {}, to);
    }
    // Returns copies of the points, so a snapshot taken before an edit does not change with the
    // symbol.
    std::vector<std::vector<TPoint>> Points() const
    {
        std::vector<std::vector<TPoint>> out;
        for (const TGisStroke& s : Symbol().Strokes)
            out.push_back(s.Points);
        return out;
    }
};

TEST_F(PreciseWindow, WithTheGridOnARectangleIsDrawnWithItsCornersOnTheGrid)
{
    Load({});
    EXPECT_FALSE(Main->Grid.Enabled);
    QTest::mouseClick(Main->Panel1->sbRectangle, Qt::LeftButton);
    Main->aGrid->trigger();
    EXPECT_TRUE(Main->Grid.Enabled);
    EXPECT_TRUE(Main->aGrid->isChecked());
    const QPoint from = Px({6, -7}), to = Px({497, 303});
    // Guards the premise of the test: the pixel must lie close enough to 6 to snap to 0. At the
    // starting step of 1 mm the grid lines are 100 units apart, so (6, -7) goes to (0, 0) and
    // (497, 303) to (500, 300).
    ASSERT_LE(std::abs(At(from).X - 6), 3);
    Drag(from, to);
    ASSERT_EQ(Symbol().Strokes.size(), 1u);
    EXPECT_EQ(Symbol().Strokes[0].Points, (std::vector<TPoint>{{0, 0}, {500, 300}}));

    // Off again: the point is where the mouse was.
    Main->aGrid->trigger();
    EXPECT_FALSE(Main->Grid.Enabled);
    Drag(from, to);
    ASSERT_EQ(Symbol().Strokes.size(), 2u);
    EXPECT_EQ(Symbol().Strokes[1].Points, (std::vector<TPoint>{At(from), At(to)}));
}

TEST_F(PreciseWindow, SelectAllThenHalvingScalesEveryStrokeAsOneUndoStep)
{
    Load({MakeStroke(skRectangle, {{-100, -100}, {300, 100}}), MakeStroke(skPolyline, {{0, 0}, {200, 50}}),
          MakeStroke(skOval, {{-50, -80}, {50, 80}})});
    const auto before = Points();
    // Ctrl+A in a field is the field's.
    Main->Panel3->Edit4->setFocus();
    Main->aSelectAll->trigger();
    EXPECT_TRUE(Main->Document.Selection.Empty());

    Main->ScrollBox1->setFocus();
    Main->aSelectAll->trigger();
    ASSERT_EQ(Main->Document.Selection.Items.size(), 3u);
    Prompts.TransformAnswers.push_back({"", "", "50", "50", ""});
    Main->aTransform->trigger();
    // Scaling is about the centre of the selection's common box, not of each stroke. The box runs
    // from -100 to 300 in X and -100 to 100 in Y, so its centre is (100, 0); the polyline's end
    // (200, 50) becomes 100 + 100 / 2 = 150 and 50 / 2 = 25.
    EXPECT_EQ(Points(),
              (std::vector<std::vector<TPoint>>{{{0, -50}, {200, 50}}, {{50, 0}, {150, 25}}, {{25, -40}, {75, 40}}}));
    EXPECT_TRUE(Prompts.Questions.isEmpty());
    EXPECT_EQ(Main->aUndo->text(), QString::fromUtf8("Отменить преобразование"));
    Main->aUndo->trigger();
    EXPECT_EQ(Points(), before);

    Main->aSelectNone->trigger();
    EXPECT_TRUE(Main->Document.Selection.Empty());
    // Nothing selected: the dialog is not even shown.
    Prompts.TransformAnswers.push_back({"1", "", "", "", ""});
    Main->aTransform->trigger();
    // The answer still waiting in the queue is the proof that the prompt was never called.
    EXPECT_EQ(Prompts.TransformAnswers.size(), 1u);
    EXPECT_EQ(Points(), before);
}

TEST_F(PreciseWindow, ATurnThatWouldFlattenAsksAndSaysWhatItMadePolygons)
{
    Load({MakeStroke(skRectangle, {{0, 0}, {1000, 1000}})});
    Main->ScrollBox1->setFocus();
    Main->aSelectAll->trigger();
    // Dismissed: nothing changes, no step.
    Prompts.TransformAnswers.push_back({"", "", "", "", "30"});
    Prompts.YesNoAnswers.push_back(kDismiss);
    // Compared with its own earlier value, so the test does not depend on whether loading left
    // something to undo.
    const bool couldUndo = Main->Document.History.CanUndo();
    Main->aTransform->trigger();
    EXPECT_EQ(Symbol().Strokes[0].Kind, skRectangle);
    EXPECT_EQ(Main->Document.History.CanUndo(), couldUndo);

    Prompts.TransformAnswers.push_back({"", "", "", "", "30"});
    Prompts.YesNoAnswers.push_back(true);
    Main->aTransform->trigger();
    // The list is not cleared between the two runs, so it holds the dismissed question and the
    // accepted one.
    ASSERT_EQ(Prompts.Questions.size(), 2);
    EXPECT_EQ(Prompts.Questions[1], ShapeTurnQuestion());
    EXPECT_EQ(Symbol().Strokes[0].Kind, skPolygon);
    // A turn of 30 degrees anticlockwise about the centre (500, 500). The corner (0, 0) is offset
    // by (-500, -500), which turns into (-183, -683) and lands on (317, -183). The two-point
    // rectangle needs four points once its sides are no longer level.
    EXPECT_EQ(Symbol().Strokes[0].Points, (std::vector<TPoint>{{317, -183}, {1183, 317}, {683, 1183}, {-183, 683}}));
    ASSERT_EQ(Prompts.Messages.size(), 1);
    EXPECT_EQ(Prompts.Messages[0], QString::fromUtf8("Превращено в многоугольники — прямоугольников: 1."));

    // A field that is not a number: the conversion error, nothing changed.
    const auto turned = Points();
    Prompts.TransformAnswers.push_back({"x", "", "", "", ""});
    Main->aTransform->trigger();
    EXPECT_EQ(Prompts.Errors.size(), 1);
    EXPECT_EQ(Points(), turned);
}

TEST_F(PreciseWindow, AlignDistributeAndCentreAreOneStepEachWhateverTheTool)
{
    Load({MakeStroke(skRectangle, {{0, 0}, {100, 50}}), MakeStroke(skPolyline, {{30, 100}, {81, 130}}),
          MakeStroke(skPolygon, {{-20, 200}, {40, 200}, {10, 260}})});
    QTest::mouseClick(Main->Panel1->sbEllipse, Qt::LeftButton);
    Main->ScrollBox1->setFocus();
    Main->aSelectAll->trigger();
    Main->AlignSelection(TAlignEdge::Left);
    // The common edge is the leftmost one in the selection: the strokes start at 0, 30 and -20, so
    // all move to -20.
    for (const TGisStroke& s : Symbol().Strokes)
        EXPECT_EQ(s.MinX, -20);
    EXPECT_EQ(Main->aUndo->text(), QString::fromUtf8("Отменить выравнивание"));
    Main->DistributeSelection(TSpreadAxis::UpAndDown);
    EXPECT_EQ(Main->aUndo->text(), QString::fromUtf8("Отменить распределение"));
    Main->CentreSelectionOnOrigin();
    EXPECT_EQ(Main->aUndo->text(), QString::fromUtf8("Отменить центрирование"));
    // The two edges add up to zero exactly when the box is centred on X = 0, and comparing the sum
    // avoids a division.
    EXPECT_EQ(Main->Document.Selection.Box.MinX + Main->Document.Selection.Box.MaxX, 0);
    // Three undos for three commands: centring, distributing and aligning are taken back in that
    // order.
    Main->aUndo->trigger();
    Main->aUndo->trigger();
    Main->aUndo->trigger();
    EXPECT_EQ(Symbol().Strokes[0].Points, (std::vector<TPoint>{{0, 0}, {100, 50}}));

    // One stroke: nothing to align with.
    Main->aSelectNone->trigger();
    Main->Document.Selection.SelectStroke(0, 1);
    const auto before = Points();
    Main->AlignSelection(TAlignEdge::Right);
    EXPECT_EQ(Points(), before);

    Main->SetGridStep(2.5);
    EXPECT_EQ(GridStepUnits(Main->Grid), 250);
}

TEST_F(PreciseWindow, CtrlShiftGSetsTheGridStepThroughThePromptAndCancelKeepsIt)
{
    Load({});
    Main->Panel3->Edit4->setFocus();  // the dialog answers anywhere in the window
    Prompts.GridStepAnswers.push_back(2.5);
    // Sent to the focused widget, here the edit field, so the shortcut has to work from inside it.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_G, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_EQ(Prompts.GridStepsOffered, std::vector<double>{1.0});
    EXPECT_EQ(GridStepUnits(Main->Grid), 250);
    EXPECT_FALSE(Main->Grid.Enabled);  // the step only, the grid stays off

    Prompts.GridStepAnswers.push_back(std::nullopt);
    Main->aGridStep->trigger();
    // The second prompt offers the step set by the first, and cancelling leaves that value in
    // place.
    EXPECT_EQ(Prompts.GridStepsOffered.back(), 2.5);
    EXPECT_EQ(Main->Grid.StepMm, 2.5);
}

TEST_F(PreciseWindow, CtrlShiftLeftAlignsOnTheEditViewAndLeavesAFieldAlone)
{
    Load({MakeStroke(skRectangle, {{0, 0}, {100, 50}}), MakeStroke(skPolyline, {{30, 100}, {81, 130}})});
    Main->ScrollBox1->setFocus();
    Main->aSelectAll->trigger();
    const auto before = Points();
    // In a field the keys are the field's.
    Main->Panel3->Edit4->setFocus();
    QTest::keyClick(Main->Panel3->Edit4, Qt::Key_Left, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(Points(), before);

    Main->ScrollBox1->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left, Qt::ControlModifier | Qt::ShiftModifier);
    // The rectangle already starts at 0, so only the polyline moves, from 30 to 0.
    EXPECT_EQ(Symbol().Strokes[1].MinX, 0);
    EXPECT_EQ(Main->aUndo->text(), QString::fromUtf8("Отменить выравнивание"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_O, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(Main->Document.Selection.Box.MinX + Main->Document.Selection.Box.MaxX, 0);
    // One undo for the centring and one for the alignment; the key press in the field added no
    // step of its own.
    Main->aUndo->trigger();
    Main->aUndo->trigger();
    EXPECT_EQ(Points(), before);
}

}  // namespace
