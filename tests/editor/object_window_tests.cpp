// The object panel and the object commands in the window: real keys and
// clicks on the offscreen platform, the colour dialog scripted.
#include "editor/DrawGrid.h"
#include "library/LibraryFile.h"
#include "tests/editor/LibraryFixtures.h"
#include "editor/ObjectPropertiesPanel.h"
#include "tests/editor/ScriptedPrompts.h"
#include "editor/SymbolPanel.h"
#include "editor/TMain.h"
#include "editor/TopPanel.h"
#include "tests/editor/WindowTest.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLayout>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <deque>

// Drives the object panel, the toolbar buttons and the canvas keys of a real window with simulated
// input, then checks the strokes in the document and often in the saved file. The fixture writes a
// three-symbol library, opens it in a new window and offers helpers that select strokes, type into
// fields and edit grid cells. Most tests follow one path: select, act, compare the points or the
// order of pen colours. Keyboard tests depend on where the focus is, so the window must be active
// and the right widget focused before a key is sent. Dialog answers are queued before the action
// that asks for them.
void PrintTo(const TPoint& p, std::ostream* os);

namespace {

// Adds a scripted colour dialog to the scripted prompts. Each call records the colour it was
// opened with and takes one answer; a call with no answer left fails the test and behaves like a
// cancel.
class TColorPrompts : public TScriptedPrompts {
public:
    std::deque<std::optional<TColor>> ColorAnswers;  // nullopt: cancel
    std::vector<TColor> ColorDialogsShown;

    std::optional<TColor> ChooseColor(TColor initial) override
    {
        ColorDialogsShown.push_back(initial);
        if (ColorAnswers.empty()) {
            ADD_FAILURE() << "unexpected colour dialog";
            return std::nullopt;
        }
        // Copied before the pop, which destroys the element that front() refers to.
        const std::optional<TColor> answer = ColorAnswers.front();
        ColorAnswers.pop_front();
        return answer;
    }
};

std::vector<TPoint> Pts(std::initializer_list<TPoint> points)
{
    return points;
}

// Symbol 0: five strokes with pen colours 1..5; symbol 1: one square;
// symbol 2: a polyline of 150 points.
TGisSymbols ObjectsLibrary()
{
    TGisSymbols lib;
    // Exactly the ten characters are copied, without a terminating zero.
    std::memcpy(lib.Signature, "GISSYMBOL6", 10);
    lib.Items.push_back(MakeSymbol("A", 200, 200, 1,
                                   {
                                       MakeStroke(skPolyline, Pts({{10, 0}, {30, 20}, {50, 5}}), 1),
                                       MakeStroke(skRectangle, Pts({{0, 0}, {100, 40}}), 2),
                                       MakeStroke(skOval, Pts({{-20, -20}, {20, 20}}), 3),
                                       MakeStroke(skPolygon, Pts({{0, 0}, {5, 0}, {5, 7}}), 4),
                                       MakeStroke(skPolyline, Pts({{0, 0}, {3, 4}}), 5),
                                   }));
    lib.Items.push_back(MakeSymbol("B", 200, 200, 2, {SquareStroke(100, 9)}));
    std::vector<TPoint> many;
    for (int i = 0; i < 150; ++i)
        many.push_back({i, i % 7});
    lib.Items.push_back(MakeSymbol("C", 200, 200, 3, {MakeStroke(skPolyline, many, 6)}));
    // Count is a field of its own next to the list and has to be set to match it; Start() checks
    // it again after loading.
    lib.Count = int32_t(lib.Items.size());
    return lib;
}

// Holds one window and one library file at a time. Tests may call Start() again to get back to the
// original strokes; it ends the old window, so pointers to widgets and references to strokes taken
// earlier are no longer valid.
class ObjectWindow : public TWindowTest<TColorPrompts> {
protected:
    void SetUp() override
    {
        TWindowTest::SetUp();
        // A failed ASSERT in the base only returns from the base's own function, so it has to be
        // looked for here before going on.
        if (HasFatalFailure())
            return;
        Path = Dir.filePath("objects.glb");
        Start();
    }

    // A fresh window on a fresh copy of the library.
    void Start()
    {
        // The old window goes before its file is rewritten, so it cannot hold on to the earlier
        // library.
        Main.reset();
        ASSERT_TRUE(WriteLibrary(QFile::encodeName(Path).toStdString(), ObjectsLibrary()).Ok);
        // Queued before the window is shown, since the library is already loaded when ShowWindow
        // returns.
        Prompts.OpenAnswers = {Path};
        ShowWindow(1000, 760);
        ASSERT_EQ(Main->Document.SymbolLibrary.Count, 3);
        Main->activateWindow();
        // Without an active window no widget really gets the focus, and the tests that send keys
        // would fail for that reason alone.
        ASSERT_TRUE(QTest::qWaitForWindowActive(Main.get()));
    }

    // Looks into the document on every call, so it shows the state after the last action. Do not
    // keep the reference over Start() or another load.
    TGisSymbol& Symbol(int i) { return Main->Document.SymbolLibrary.Items[std::size_t(i)]; }
    // The index counts within the symbol shown now, so the same call names another stroke after a
    // switch of symbol.
    TGisStroke& Stroke(int i) { return Symbol(Main->Document.CurrentSymbol).Strokes[std::size_t(i)]; }

    // What a pick-tool click would leave: the selection, the redraw with its
    // box, the panel.
    void Select(std::initializer_list<int> strokes)
    {
        // Replaces the selection instead of adding to it, so an empty list clears it. The redraw
        // and the panel come after the items are in place because both read them.
        Main->Document.Selection.Items.clear();
        for (const int i : strokes) {
            TGisSelectItem item;
            item.SymbolIndex = Main->Document.CurrentSymbol;
            item.StrokeIndex = i;
            Main->Document.Selection.Items.push_back(item);
        }
        Main->SwitchToSymbol(Main->Document.CurrentSymbol);
        Main->ShowObjectProperties();
    }

    // Symbols run row by row in two columns: cell (0, 1) is symbol 1 and cell (1, 0) is symbol 2.
    // A real click is used so that the window's own handling of a switch runs.
    void ShowSymbolCell(int row, int col)
    {
        const QRect r = Main->DrawGrid1->visualRect(Main->DrawGrid1->model()->index(row, col));
        QTest::mouseClick(Main->DrawGrid1->viewport(), Qt::LeftButton, {}, r.center());
    }

    // Clicks into the field, replaces its text by typing.
    void Type(QLineEdit* field, const QString& text)
    {
        QTest::mouseClick(field, Qt::LeftButton);
        // The keys below go to the field directly, but the panel and the shortcuts act on the
        // focus, so a click that did not move it must stop here.
        ASSERT_TRUE(field->hasFocus());
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        // Deleted separately, so that an empty text leaves the field empty instead of unchanged.
        QTest::keyClick(field, Qt::Key_Delete);
        QTest::keyClicks(field, text);
    }

    // Edits one grid cell as a user does: F2, select all, type, Enter.
    void TypeCell(int row, int column, const QString& text)
    {
        QTableWidget* grid = Main->panelObject->sPoints;
        grid->setFocus();
        grid->setCurrentCell(row, column);
        QTest::keyClick(grid, Qt::Key_F2);
        // The editor is a child widget that exists only while the cell is edited, so it is found
        // through the focus. If it had not opened, the keys would go to the grid itself.
        QWidget* editor = QApplication::focusWidget();
        ASSERT_NE(editor, grid) << "the cell editor opens";
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(editor, Qt::Key_Delete);
        QTest::keyClicks(editor, text);
        // Enter closes the editor and commits its text to the cell. The stroke is not touched
        // until the panel is applied.
        QTest::keyClick(editor, Qt::Key_Return);
    }

    // A cell without an item reads as empty text, so an expected "" covers both a missing item and
    // a cleared one.
    QString Cell(int row, int column)
    {
        const QTableWidgetItem* item = Main->panelObject->sPoints->item(row, column);
        return item ? item->text() : QString();
    }

    void FocusEditView()
    {
        Main->ScrollBox1->setFocus();
        // Lets pending events run, so that the focus change has been handled before a key is sent.
        QCoreApplication::processEvents();
        ASSERT_TRUE(Main->ScrollBox1->hasFocus());
    }

    // Pen colours serve as the strokes' names here. The stored count is checked along the way, so
    // a command that changes the list but not StrokeCount fails.
    std::vector<int> PenOrder(int symbol)
    {
        std::vector<int> order;
        for (const TGisStroke& s : Symbol(symbol).Strokes)
            order.push_back(s.PenColor);
        EXPECT_EQ(Symbol(symbol).StrokeCount, int32_t(order.size()));
        return order;
    }

    // Reads the file back, so a test sees what was written and not only what is in memory. The
    // library was opened from Path, and the save goes to that same file.
    TGisSymbols SaveAndRead()
    {
        EXPECT_TRUE(Main->SaveLibrary());
        TGisSymbols lib;
        EXPECT_TRUE(ReadLibrary(QFile::encodeName(Path).toStdString(), lib, false).Ok);
        return lib;
    }

    // The one library file of a test; Start() overwrites it and SaveAndRead() reads it.
    QString Path;
};

TEST_F(ObjectWindow, ThePanelShowsExactlyOneSelectedStroke)
{
    EXPECT_FALSE(Main->panelObject->isVisible());
    // Runs a pending layout at once; otherwise the position read next could be an old one.
    Main->Panel2->layout()->activate();
    EXPECT_EQ(Main->Panel3->y(), 0) << "the symbol panel stays at the top with the object panel hidden";
    // Measured while the object panel is still hidden, as the value to compare with once it shows.
    const int shortest = Main->minimumSizeHint().height();
    EXPECT_FALSE(Main->Panel1->sbObjectDel->isEnabled()) << "nothing is selected at start";
    EXPECT_FALSE(Main->Panel1->sbObjectFront->isEnabled());
    // Stroke 4 runs from (0, 0) to (3, 4), so its length is 5 and its width 3. The centre is (1.5,
    // 2), shown as 2 and 2.
    Select({4});
    EXPECT_TRUE(Main->panelObject->isVisible());
    EXPECT_EQ(Main->minimumSizeHint().height(), shortest) << "the window does not grow for the panel";
    Main->Panel2->layout()->activate();
    EXPECT_EQ(Main->Panel3->y(), 0);
    EXPECT_EQ(Main->panelObject->edObject->text(), QString::fromUtf8("Линия"));
    EXPECT_EQ(Main->panelObject->edLength->text(), "5");
    EXPECT_EQ(Main->panelObject->edMinX->text(), "0");
    EXPECT_EQ(Main->panelObject->edMaxY->text(), "4");
    EXPECT_EQ(Main->panelObject->edWidth->text(), "3");
    EXPECT_EQ(Main->panelObject->edLeft->text(), "2");
    EXPECT_EQ(Main->panelObject->edTop->text(), "2");
    EXPECT_EQ(Main->panelObject->edPenColor->text(), "5");
    EXPECT_EQ(Main->panelObject->edBrushColor->text(), "16777215");
    EXPECT_EQ(Main->panelObject->cbBrushStyle->currentText(), QString::fromUtf8("без заливки"));
    EXPECT_EQ(Main->panelObject->sPoints->horizontalHeaderItem(0)->text(), QString::fromUtf8("№"));
    // The grid keeps at least 99 rows. Rows are numbered from 0, and the numbers are filled in for
    // empty rows too.
    EXPECT_EQ(Main->panelObject->sPoints->rowCount(), 99);
    EXPECT_EQ(Cell(1, 0), "1");
    EXPECT_EQ(Cell(1, 1), "3");
    EXPECT_EQ(Cell(1, 2), "4");
    EXPECT_EQ(Cell(2, 0), "2");
    EXPECT_EQ(Cell(2, 1), "");
    EXPECT_FALSE(Main->panelObject->sPoints->item(1, 0)->flags() & Qt::ItemIsEditable) << "the number column is fixed";
    EXPECT_TRUE(Main->Panel1->sbObjectDel->isEnabled());
    EXPECT_TRUE(Main->Panel1->sbObjectFront->isEnabled());
    EXPECT_TRUE(Main->Panel1->sbObjectBack->isEnabled());

    // The oval spans 40 by 40, so the diagonal is 56.57, shown as 57. It has two points where the
    // grid could still hold more from an earlier stroke, hence the check of row 2.
    Select({2});
    EXPECT_EQ(Main->panelObject->edObject->text(), QString::fromUtf8("Овал"));
    EXPECT_EQ(Main->panelObject->edLength->text(), "57");
    EXPECT_EQ(Cell(2, 1), "") << "the longer list's rows are cleared";

    // With two strokes the panel has no single object to show and is hidden. Delete and mirror
    // stay enabled, while front and back need exactly one stroke.
    Select({0, 1});
    EXPECT_FALSE(Main->panelObject->isVisible());
    EXPECT_TRUE(Main->Panel1->sbObjectDel->isEnabled());
    EXPECT_FALSE(Main->Panel1->sbObjectFront->isEnabled());
    EXPECT_FALSE(Main->Panel1->sbObjectBack->isEnabled());
    EXPECT_TRUE(Main->Panel1->SpeedButton1->isEnabled());

    Select({});
    EXPECT_FALSE(Main->Panel1->sbObjectDel->isEnabled());

    Select({1});
    ShowSymbolCell(0, 1);
    ASSERT_EQ(Main->Document.CurrentSymbol, 1);
    EXPECT_FALSE(Main->panelObject->isVisible());
    EXPECT_FALSE(Main->Panel1->sbObjectDel->isEnabled()) << "another symbol ends the selection";
    EXPECT_FALSE(Main->Panel1->sbObjectBack->isEnabled());

    // The click on symbol 1 dropped the selection, so a new one is made for the load to end.
    ShowSymbolCell(0, 0);
    Select({1});
    Prompts.YesNoAnswers = {false};
    Prompts.OpenAnswers = {Path};
    QTest::mouseClick(Main->Panel1->BtnLoad, Qt::LeftButton);
    EXPECT_TRUE(Main->Document.Selection.Items.empty());
    EXPECT_FALSE(Main->Panel1->sbObjectDel->isEnabled()) << "a load ends the selection";
    EXPECT_FALSE(Main->Panel1->sbObjectFront->isEnabled());
}

TEST_F(ObjectWindow, TypedValuesApplyByEnterOrTheButton)
{
    // Field is a pointer to a member because each case opens a new window; a pointer to the widget
    // itself would outlive the panel it belongs to.
    struct TCase {
        const char* Name;
        int Stroke;
        QLineEdit* TObjectPanel::*Field;
        const char* Text;
        bool Enter;  // else the button
        std::vector<TPoint> Points;
    };
    const std::vector<TCase> cases = {
        {"MaxX 70 moves 20 right", 0, &TObjectPanel::edMaxX, "70", true, Pts({{30, 0}, {50, 20}, {70, 5}})},
        {"W 50 scales about the centre", 1, &TObjectPanel::edWidth, "50", false, Pts({{25, 0}, {75, 40}})},
        {"X= 60 moves 10 right", 1, &TObjectPanel::edLeft, "60", true, Pts({{10, 0}, {110, 40}})},
        {"H 20 by Enter", 1, &TObjectPanel::edHeight, "20", true, Pts({{0, 10}, {100, 30}})},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        Start();
        Select({c.Stroke});
        // Copied, so that the later comparison is with the values before typing and not with the
        // stroke itself.
        const std::vector<TPoint> before = Stroke(c.Stroke).Points;
        Type((*Main->panelObject).*c.Field, c.Text);
        EXPECT_EQ(Stroke(c.Stroke).Points, before) << "typing alone applies nothing";
        if (c.Enter)
            QTest::keyClick((*Main->panelObject).*c.Field, Qt::Key_Return);
        else
            QTest::mouseClick(Main->panelObject->Button4, Qt::LeftButton);
        EXPECT_EQ(Stroke(c.Stroke).Points, c.Points);
        EXPECT_EQ(Main->panelObject->edMinX->text(), QString::number(Stroke(c.Stroke).MinX))
            << "the panel is refreshed";
        EXPECT_TRUE(Prompts.Errors.isEmpty());
        EXPECT_EQ(SaveAndRead().Items[0].Strokes[std::size_t(c.Stroke)].Points, c.Points);
    }

    // The window left by the last case is used here; stroke 0 is still untouched in it, with a pen
    // width of 0.
    Select({0});
    Type(Main->panelObject->edPenWidth, "7");
    // The Enter that closes a message box is released over the field it
    // returns to: it must not apply again.
    QTest::keyRelease(Main->panelObject->edPenWidth, Qt::Key_Return);
    EXPECT_EQ(Stroke(0).PenWidth, 0);
    QTest::keyClick(Main->panelObject->edPenWidth, Qt::Key_Enter);  // the keypad's Enter
    EXPECT_EQ(Stroke(0).PenWidth, 7);
}

TEST_F(ObjectWindow, AFieldThatIsNotANumberStopsTheApplyThere)
{
    Select({0});
    // The order of typing does not matter. The apply reads the pen colour, then the pen width, and
    // only later the box, so the colour is stored and the move never starts.
    Type(Main->panelObject->edPenColor, "255");
    Type(Main->panelObject->edPenWidth, "x");
    Type(Main->panelObject->edMaxX, "70");
    QTest::mouseClick(Main->panelObject->Button4, Qt::LeftButton);
    ASSERT_EQ(Prompts.Errors.size(), 1);
    EXPECT_TRUE(Prompts.Errors[0].contains(QString::fromUtf8("«x» не является целым числом")));
    EXPECT_EQ(Stroke(0).PenColor, 255) << "read before the bad field";
    EXPECT_EQ(Stroke(0).PenWidth, 0);
    EXPECT_EQ(Stroke(0).Points, Pts({{10, 0}, {30, 20}, {50, 5}})) << "the move comes after";
    EXPECT_EQ(Main->panelObject->edPenWidth->text(), "x") << "the fields keep what was typed";

    // A bad size after a move: the grid shows the moved points, the points
    // wait for the next apply.
    Type(Main->panelObject->edPenWidth, "0");
    // The other fields still hold 255 and 70 from the first try. With the pen width mended, this
    // apply gets as far as the move by 70 - 50 = 20, then stops at the empty width.
    Type(Main->panelObject->edWidth, "");
    QTest::keyClick(Main->panelObject->edWidth, Qt::Key_Return);
    ASSERT_EQ(Prompts.Errors.size(), 2);
    EXPECT_EQ(Cell(0, 1), "30");
    EXPECT_EQ(Cell(2, 1), "70");
    EXPECT_EQ(Stroke(0).MinX, 30);
    EXPECT_EQ(Stroke(0).Points[0].X, 10);
}

TEST_F(ObjectWindow, FillStyleAndColoursApplyAtOnce)
{
    Select({1});
    {
        // A wheel turn over the list while it has no focus leaves it alone.
        const QPointF at = Main->panelObject->cbBrushStyle->rect().center();
        // The event is sent straight to the list, so it arrives although the list has no focus;
        // -120 is one notch of the wheel.
        QWheelEvent wheel(at, Main->panelObject->cbBrushStyle->mapToGlobal(at), {}, {0, -120}, Qt::NoButton, {},
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(Main->panelObject->cbBrushStyle, &wheel);
        EXPECT_EQ(Stroke(1).BrushStyle, 0);
        EXPECT_EQ(Main->panelObject->cbBrushStyle->currentIndex(), 0);
    }
    Main->panelObject->cbBrushStyle->setFocus();
    // Each Down selects the next item and is applied at once with no button pressed, so six of
    // them lead from style 0 to style 6.
    for (int i = 0; i < 6; ++i)
        QTest::keyClick(Main->panelObject->cbBrushStyle, Qt::Key_Down);
    EXPECT_EQ(Main->panelObject->cbBrushStyle->currentText(), QString::fromUtf8("клетка"));
    EXPECT_EQ(Stroke(1).BrushStyle, 6);

    // The dialog has to start from the stroke's white, 0xFFFFFF. The chosen 0x00FF00 is then
    // stored and shown in the field as decimal 65280.
    Prompts.ColorAnswers = {TColor(0x00FF00)};
    QTest::mouseDClick(Main->panelObject->edBrushColor, Qt::LeftButton);
    EXPECT_EQ(Prompts.ColorDialogsShown, std::vector<TColor>{0xFFFFFF});
    EXPECT_EQ(Stroke(1).BrushColor, 0x00FF00);
    EXPECT_EQ(Main->panelObject->edBrushColor->text(), "65280");

    Prompts.ColorAnswers = {std::nullopt};
    Type(Main->panelObject->edPenColor, "12");
    QTest::mouseDClick(Main->panelObject->edPenColor, Qt::LeftButton);
    // The dialog starts from the typed 12, not from the stroke's 2: the field is read even though
    // it was not applied. After the cancel the stroke still has its 2.
    EXPECT_EQ(Prompts.ColorDialogsShown.back(), 12);
    EXPECT_EQ(Stroke(1).PenColor, 2) << "cancelled: nothing applied";

    Type(Main->panelObject->edPenColor, "blue");
    QTest::mouseDClick(Main->panelObject->edPenColor, Qt::LeftButton);
    // The count stays at the two dialogs opened before; the text is converted first, and the
    // failure is reported as an error instead.
    EXPECT_EQ(Prompts.ColorDialogsShown.size(), 2u) << "no dialog for a field that is not a number";
    EXPECT_EQ(Prompts.Errors.size(), 1);
}

TEST_F(ObjectWindow, AStrokeOfManyPointsIsShownAndAppliedWhole)
{
    ShowSymbolCell(1, 0);
    ASSERT_EQ(Main->Document.CurrentSymbol, 2);
    Select({0});
    // 150 points and the empty row after them.
    ASSERT_EQ(Main->panelObject->sPoints->rowCount(), 151);
    EXPECT_EQ(Cell(149, 0), "149");
    EXPECT_EQ(Cell(149, 1), "149");
    EXPECT_EQ(Cell(150, 1), "");

    // Typed into the empty last row, these two cells add point 150 when the panel is applied.
    TypeCell(150, 1, "500");
    TypeCell(150, 2, "-3");
    Type(Main->panelObject->edMinY, "-3");  // the box still holds the old points: a move of -3 in Y
    QTest::keyClick(Main->panelObject->edMinY, Qt::Key_Return);
    ASSERT_TRUE(Prompts.Errors.isEmpty());
    ASSERT_EQ(Stroke(0).PointCount, 151);
    for (int i = 0; i < 150; ++i)
        ASSERT_EQ(Stroke(0).Points[std::size_t(i)], (TPoint{i, i % 7 - 3})) << i;
    // The typed Y of -3 is moved with all the others, so it ends as -6; X has no move and stays
    // 500.
    EXPECT_EQ(Stroke(0).Points[150], (TPoint{500, -6}));
    // The panel is refreshed after the apply: 151 points now and again one empty row.
    EXPECT_EQ(Main->panelObject->sPoints->rowCount(), 152);
    EXPECT_EQ(SaveAndRead().Items[2].Strokes[0].Points.size(), 151u);
}

TEST_F(ObjectWindow, ClearingRowOneEmptiesTheStrokeAndTheNextDeleteRemovesIt)
{
    Select({4});
    // Clearing one coordinate of the first row ends the point list there, so no points are left.
    // The stroke itself stays in the symbol, which still counts five.
    TypeCell(0, 1, "");
    QTest::mouseClick(Main->panelObject->Button4, Qt::LeftButton);
    EXPECT_EQ(Stroke(4).PointCount, 0);
    EXPECT_TRUE(Stroke(4).Points.empty());
    EXPECT_EQ(Stroke(4).MaxX, 3) << "the box stays";
    EXPECT_EQ(Symbol(0).StrokeCount, 5);

    Select({1});
    QTest::mouseClick(Main->Panel1->sbObjectDel, Qt::LeftButton);
    // Only the stroke with colour 2 was selected. Colour 5 is gone too, because a delete also
    // sweeps out strokes without points.
    EXPECT_EQ(PenOrder(0), (std::vector<int>{1, 3, 4}));
    EXPECT_TRUE(Main->Document.Selection.Items.empty());
    EXPECT_FALSE(Main->panelObject->isVisible());
    EXPECT_FALSE(Main->Panel1->sbObjectDel->isEnabled());
    EXPECT_EQ(SaveAndRead().Items[0].Strokes.size(), 3u);
}

TEST_F(ObjectWindow, DeleteWaitsForThePickTool)
{
    Select({0});
    // While a drawing tool is chosen the delete button does nothing, even with a stroke selected.
    Main->Panel1->sbEllipse->click();
    QTest::mouseClick(Main->Panel1->sbObjectDel, Qt::LeftButton);
    EXPECT_EQ(Symbol(0).StrokeCount, 5);
    Main->Panel1->sbPick->click();
    FocusEditView();
    // The selection outlived the change of tool, so the key on the canvas now removes the stroke
    // with colour 1.
    QTest::keyClick(Main->ScrollBox1, Qt::Key_Delete);
    EXPECT_EQ(PenOrder(0), (std::vector<int>{2, 3, 4, 5}));
}

TEST_F(ObjectWindow, FrontAndBack)
{
    // The stroke at index 3 has pen colour 4. At the back it becomes the first in the list, and
    // the others keep their order.
    Select({3});
    QTest::mouseClick(Main->Panel1->sbObjectBack, Qt::LeftButton);
    EXPECT_EQ(PenOrder(0), (std::vector<int>{4, 1, 2, 3, 5}));
    EXPECT_TRUE(Main->Document.Selection.Items.empty());
    EXPECT_FALSE(Main->panelObject->isVisible());
    EXPECT_FALSE(Main->Panel1->sbObjectBack->isEnabled());

    Select({4});
    QTest::mouseClick(Main->Panel1->sbObjectFront, Qt::LeftButton);
    // The command changes nothing for the topmost stroke, yet it still ends the selection as any
    // other reorder does.
    EXPECT_EQ(PenOrder(0), (std::vector<int>{4, 1, 2, 3, 5})) << "already on top";
    EXPECT_TRUE(Main->Document.Selection.Items.empty());

    // Three strokes: the buttons are off; the command itself moves all
    // three and keeps their order.
    Select({0, 3, 2});
    // A click on a disabled button is ignored, so the order stays. The direct call below skips the
    // button: indices 0, 2 and 3 hold colours 4, 2 and 3, which go to the end in that order
    // although the selection named them as 0, 3, 2.
    QTest::mouseClick(Main->Panel1->sbObjectFront, Qt::LeftButton);
    EXPECT_EQ(PenOrder(0), (std::vector<int>{4, 1, 2, 3, 5}));
    Main->sbObjectFrontClick();
    EXPECT_EQ(PenOrder(0), (std::vector<int>{1, 5, 4, 2, 3}));
}

TEST_F(ObjectWindow, CopyInOneSymbolAndPasteInAnother)
{
    Select({1, 3});
    FocusEditView();
    QTest::keyClick(Main->ScrollBox1, Qt::Key_C, Qt::ControlModifier);
    ASSERT_EQ(Main->Document.StrokeClipboard.size(), 2u);

    // Switching symbols drops the selection, but the copied strokes stay in the document's
    // clipboard.
    ShowSymbolCell(0, 1);
    ASSERT_EQ(Main->Document.CurrentSymbol, 1);
    EXPECT_TRUE(Main->Document.Selection.Items.empty());
    // Ctrl+V in a field of the panel is the field's paste.
    Main->Panel3->Edit1->setFocus();
    QTest::keyClick(Main->Panel3->Edit1, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(Symbol(1).StrokeCount, 1);

    FocusEditView();
    QTest::keyClick(Main->ScrollBox1, Qt::Key_V, Qt::ControlModifier);
    // Colour 9 is the square that symbol 1 had from the start; the copies of colours 2 and 4 come
    // after it, on top. They also become the new selection, as indices 1 and 2 of symbol 1.
    EXPECT_EQ(PenOrder(1), (std::vector<int>{9, 2, 4}));
    EXPECT_EQ(Symbol(1).Strokes[1].Points, Symbol(0).Strokes[1].Points);
    EXPECT_EQ(Symbol(1).Strokes[2].Points, Symbol(0).Strokes[3].Points);
    ASSERT_EQ(Main->Document.Selection.Items.size(), 2u);
    EXPECT_EQ(Main->Document.Selection.Items[0].SymbolIndex, 1);
    EXPECT_EQ(Main->Document.Selection.Items[0].StrokeIndex, 1);
    EXPECT_EQ(Main->Document.Selection.Items[1].StrokeIndex, 2);
    EXPECT_TRUE(Main->Panel1->sbObjectDel->isEnabled());

    // The clipboard is not used up by a paste, so the same two strokes are added once more.
    QTest::keyClick(Main->ScrollBox1, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(PenOrder(1), (std::vector<int>{9, 2, 4, 2, 4}));
    const TGisSymbols saved = SaveAndRead();
    ASSERT_EQ(saved.Items[1].Strokes.size(), 5u);
    EXPECT_EQ(saved.Items[1].Strokes[4].Points, Pts({{0, 0}, {5, 0}, {5, 7}}));
}

TEST_F(ObjectWindow, ArrowKeysMoveTheSelectionOnlyFromTheCanvas)
{
    Select({0});
    // The field is emptied first so that its text is exactly "12". Left puts the cursor between
    // the digits, and Delete then removes the 2. None of the three keys may reach the canvas
    // commands while the field has the focus.
    Type(Main->panelObject->edMinY, "");
    QTest::keyClicks(Main->panelObject->edMinY, "12");
    for (const Qt::Key key : {Qt::Key_Up, Qt::Key_Left, Qt::Key_Delete})
        QTest::keyClick(Main->panelObject->edMinY, key);
    EXPECT_EQ(Main->panelObject->edMinY->text(), "1") << "Left then Delete edited the field";
    EXPECT_EQ(Stroke(0).Points, Pts({{10, 0}, {30, 20}, {50, 5}}));
    EXPECT_EQ(Symbol(0).StrokeCount, 5);

    struct TCase {
        Qt::Key Key;
        int Dx, Dy;
    };
    // Up adds to Y and Down takes away, so Y grows upwards in the drawing.
    for (const TCase c :
         {TCase{Qt::Key_Up, 0, 10}, {Qt::Key_Down, 0, -10}, {Qt::Key_Left, -10, 0}, {Qt::Key_Right, 10, 0}}) {
        SCOPED_TRACE(c.Key);
        // The moves add up from case to case, so the points to compare with are read again each
        // time.
        Select({0, 4});
        const std::vector<TPoint> before = Stroke(0).Points;
        const TPoint lastBefore = Stroke(4).Points[1];
        FocusEditView();
        QTest::keyClick(Main->ScrollBox1, c.Key);
        for (std::size_t i = 0; i < before.size(); ++i)
            EXPECT_EQ(Stroke(0).Points[i], (TPoint{before[i].X + c.Dx, before[i].Y + c.Dy}));
        EXPECT_EQ(Stroke(4).Points[1], (TPoint{lastBefore.X + c.Dx, lastBefore.Y + c.Dy}));
        // Point 0 is the leftmost of this stroke, so its X is also the box's MinX; the box has to
        // move along with the points.
        EXPECT_EQ(Stroke(0).MinX, before[0].X + c.Dx);
        EXPECT_EQ(Main->Document.Selection.Items.size(), 2u) << "the selection stays";
    }
}

TEST_F(ObjectWindow, MirrorTwiceOfAnOddWidthBox)
{
    Select({3});
    Main->Panel1->sbLine->click();  // the mirrors do not ask for the pick tool
    QTest::mouseClick(Main->Panel1->SpeedButton1, Qt::LeftButton);
    // The box is 0..5 in X; half of 5 is rounded to 2, so x becomes 4 - x. The box is then -1..4
    // with its centre at 1, so the second click gives 2 - x.
    EXPECT_EQ(Stroke(3).Points, Pts({{4, 0}, {-1, 0}, {-1, 7}}));
    EXPECT_EQ(Main->panelObject->edMinX->text(), "-1");
    EXPECT_EQ(Main->panelObject->edMaxX->text(), "4");
    QTest::mouseClick(Main->Panel1->SpeedButton1, Qt::LeftButton);
    EXPECT_EQ(Stroke(3).Points, Pts({{-2, 0}, {3, 0}, {3, 7}})) << "the shape back, two units left";
    QTest::mouseClick(Main->Panel1->SpeedButton2, Qt::LeftButton);
    // The second button mirrors in Y: the box is 0..7, half of it rounds to 4, and y becomes 8 -
    // y. X is not changed.
    EXPECT_EQ(Stroke(3).Points, Pts({{-2, 8}, {3, 8}, {3, 1}}));
    EXPECT_EQ(Main->Document.Selection.Items.size(), 1u);

    Select({0, 3});
    const std::vector<TPoint> before = Stroke(3).Points;
    // The button stays enabled for two strokes; it is the command that leaves them alone.
    QTest::mouseClick(Main->Panel1->SpeedButton1, Qt::LeftButton);
    EXPECT_EQ(Stroke(3).Points, before) << "two strokes selected";
}

}  // namespace

namespace {

// The point grid of a 150-point polyline: every number is shown whole, the
// three columns still fit without sideways scrolling, and the grid starts at
// its first rows for another stroke but keeps its place for the same one.
TEST_F(ObjectWindow, ThePointGridShowsLargeNumbersAndStartsAtTheTopForAnotherStroke)
{
    QTableWidget* grid = Main->panelObject->sPoints;
    ShowSymbolCell(1, 0);
    ASSERT_EQ(Main->Document.CurrentSymbol, 2);
    Select({0});
    QCoreApplication::processEvents();
    ASSERT_EQ(grid->rowCount(), 151);
    // The style's margin plus one is the space an item view leaves on each side of a cell's text,
    // so twice that has to be taken off the column before comparing.
    const int textMargin = grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid) + 1;
    EXPECT_GE(grid->columnWidth(0) - 2 * textMargin, grid->fontMetrics().horizontalAdvance("150"));
    // The three widths have a fixed total of 162. What the number column gains for three digits
    // has to come from the other two, or the grid would scroll sideways.
    EXPECT_EQ(grid->columnWidth(0) + grid->columnWidth(1) + grid->columnWidth(2), 24 + 71 + 67);
    EXPECT_EQ(grid->horizontalScrollBar()->maximum(), 0);

    QScrollBar* rows = grid->verticalScrollBar();
    rows->setValue(rows->maximum());
    // Makes sure the grid really scrolled; otherwise the later check that it keeps its place would
    // mean nothing.
    ASSERT_GT(rows->value(), 0);
    // A row near the end is edited, so opening the cell editor does not scroll the grid back to
    // the top by itself.
    TypeCell(149, 1, "7");
    QTest::mouseClick(Main->panelObject->Button4, Qt::LeftButton);  // the apply redraws the panel
    EXPECT_EQ(Stroke(0).Points[149].X, 7);
    EXPECT_GT(rows->value(), 0) << "the same stroke keeps its rows";

    ShowSymbolCell(0, 0);
    Select({1});
    // Lets the refreshed grid settle before its scroll position is read.
    QCoreApplication::processEvents();
    EXPECT_EQ(rows->value(), 0) << "another stroke starts at its first point";
    EXPECT_EQ(grid->columnWidth(0), 24) << "two digits keep the designed width";
}

}  // namespace
