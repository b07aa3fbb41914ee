// Undo, redo and find in the window: the keys on the edit view against the same
// keys in a text field, the list's menu, a load clearing the history, and the
// find field over the list.
#include "editor/DrawGrid.h"
#include "editor/ImageView.h"
#include "library/LibraryFile.h"
#include "tests/editor/LibraryFixtures.h"
#include "editor/editing/ObjectCommands.h"
#include "editor/ObjectPropertiesPanel.h"
#include "tests/editor/ScriptedPrompts.h"
#include "library/SymbolCommands.h"
#include "editor/SymbolPanel.h"
#include "editor/TMain.h"
#include "editor/TopPanel.h"
#include "tests/editor/WindowTest.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Five symbols whose names and order the tests count on. "Болото" at 0 and "болото солёное" at 3
// are the two matches for "болото", differing in case, so a search has somewhere to go and to
// wrap. Symbol 0 gets a second stroke, and `StrokeCount` is set by hand to agree with the vector.
TGisSymbols HistoryLibrary()
{
    TGisSymbols lib = MakeLibrary(5);
    const char* names[] = {"Болото", "Дорога", "Кустарник", "болото солёное", "Мост"};
    for (std::size_t i = 0; i < 5; ++i)
        StoreSymbolName(lib.Items[i], names[i]);
    lib.Items[0].Strokes.push_back(MakeStroke(skPolyline, {{-80, -80}, {80, 80}}));
    lib.Items[0].StrokeCount = 2;
    return lib;
}

// Runs the window on a real library file in a temporary folder, so the tests can save and load it
// again through `Path`.
class HistoryWindow : public TWindowTest<> {
protected:
    void SetUp() override
    {
        TWindowTest::SetUp();
        // An ASSERT that fails in the base `SetUp` returns from that function alone, so this one
        // has to stop itself.
        if (HasFatalFailure())
            return;
        Path = Dir.filePath("history.glb");
        ASSERT_TRUE(WriteLibrary(QFile::encodeName(Path).toStdString(), HistoryLibrary()).Ok);
        // The answer is queued before the window is shown, because the library is expected to be
        // loaded as soon as `ShowWindow` returns.
        Prompts.OpenAnswers = {Path};
        ShowWindow(1000, 760);
        ASSERT_EQ(Main->Document.SymbolLibrary.Count, 5);
        Main->activateWindow();
        // Keyboard focus exists only in the active window. Without this wait `focusWidget()` could
        // be null and the keys would have no target.
        ASSERT_TRUE(QTest::qWaitForWindowActive(Main.get()));
    }

    // Returns a reference into the live document, so a test that compares before and after must
    // copy the value first.
    TGisSymbol& Symbol(int i) { return Main->Document.SymbolLibrary.Items[std::size_t(i)]; }

    void FocusEditView()
    {
        Main->ScrollBox1->setFocus();
        QCoreApplication::processEvents();
        ASSERT_TRUE(Main->ScrollBox1->hasFocus());
    }
    // Sends the key to whichever widget has the focus, not to a fixed one. That is how the same
    // Ctrl+Z can be tried on the canvas and in a field; the caller sets the focus first.
    void Key(int key, Qt::KeyboardModifiers mods = {})
    {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), mods);
    }

    // Types any text, Cyrillic included, as key presses carrying it.
    static void Type(QWidget* widget, const QString& text)
    {
        for (const QChar ch : text) {
            // `QTest::keyClicks` goes through Latin-1 and would lose Cyrillic letters. Here the
            // letter travels as the event's text, which is what a line edit inserts, and the key
            // code stays unknown.
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
            QApplication::sendEvent(widget, &press);
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(ch));
            QApplication::sendEvent(widget, &release);
        }
    }

    QString Path;
};

}  // namespace

TEST_F(HistoryWindow, CtrlZOnTheCanvasUndoesTheEditButInAFieldUndoesTheText)
{
    ASSERT_TRUE(Main->Panel1->sbPick->isChecked());
    const std::vector<TGisStroke> before = Symbol(0).Strokes;
    // Selects stroke 1, the one `HistoryLibrary` added. The arrow key moves the selection, so the
    // pick tool has to be active, as checked above.
    Main->Document.Selection.Items = {TGisSelectItem{0, 1, -1, 0, 0, 0, 0}};
    Main->SwitchToSymbol(0);
    Main->ShowObjectProperties();
    FocusEditView();
    Key(Qt::Key_Right);
    const TPoint moved = Symbol(0).Strokes[1].Points[0];
    ASSERT_NE(moved, before[1].Points[0]);

    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Symbol(0).Strokes[1].Points, before[1].Points);
    // Undo has to bring back more than the points: the stroke is still selected, the properties
    // panel stays open, and its field shows the restored bounds.
    ASSERT_EQ(Main->Document.Selection.Items.size(), 1u);
    EXPECT_EQ(Main->Document.Selection.Items[0].StrokeIndex, 1);
    EXPECT_FALSE(Main->panelObject->isHidden());
    EXPECT_EQ(Main->panelObject->edMinX->text(), QString::number(before[1].MinX));
    Key(Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(Symbol(0).Strokes[1].Points[0], moved);
    // Undone once more so that Ctrl+Shift+Z has something to redo; both redo keys must lead to the
    // same place.
    Key(Qt::Key_Z, Qt::ControlModifier);
    Key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(Symbol(0).Strokes[1].Points[0], moved);

    // In a text field the keys are the field's own.
    QLineEdit* field = Main->Panel3->Edit3;
    QTest::mouseClick(field, Qt::LeftButton);
    ASSERT_TRUE(field->hasFocus());
    const QString text = field->text();
    QTest::keyClicks(field, "9");
    ASSERT_EQ(field->text(), text + "9");
    // The field takes back its typed "9" while the stroke stays moved and its step stays in the
    // history. If the window's shortcut won here, the text would remain and the drawing would
    // change.
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(field->text(), text);
    EXPECT_EQ(Symbol(0).Strokes[1].Points[0], moved);
    EXPECT_TRUE(Main->Document.History.CanUndo());
    // The click goes to the viewport, which receives a text edit's mouse events. Nothing was typed
    // in this field, so it has nothing to undo, and even then Ctrl+Z must not fall through to the
    // drawing.
    QTest::mouseClick(Main->Panel3->Memo1->viewport(), Qt::LeftButton);
    ASSERT_TRUE(Main->Panel3->Memo1->hasFocus());
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Symbol(0).Strokes[1].Points[0], moved);
}

TEST_F(HistoryWindow, RepeatedNudgesAreOneStepAndTheItemsNameTheStep)
{
    EXPECT_EQ(Main->aUndo->text(), QString::fromUtf8("Отменить"));
    const std::vector<TGisStroke> before = Symbol(0).Strokes;
    Main->Document.Selection.Items = {TGisSelectItem{0, 1, -1, 0, 0, 0, 0}};
    Main->SwitchToSymbol(0);
    Main->ShowObjectProperties();
    FocusEditView();
    for (int i = 0; i < 3; ++i)
        Key(Qt::Key_Right);
    // Three presses move the point by 3 * `kNudgeStep`, yet the single Ctrl+Z below returns it to
    // the start and empties the undo side, so the presses were merged into one step.
    EXPECT_EQ(Symbol(0).Strokes[1].Points[0].X, before[1].Points[0].X + 3 * kNudgeStep);
    EXPECT_EQ(Main->aUndo->text(), QString::fromUtf8("Отменить перемещение"));
    // The tab separates the item's name from its shortcut column, so the match shows that the
    // step's name ends there.
    EXPECT_TRUE(Main->N3->text().startsWith(QString::fromUtf8("Отменить перемещение\t")));
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Symbol(0).Strokes[1].Points, before[1].Points);
    EXPECT_FALSE(Main->Document.History.CanUndo());
    EXPECT_EQ(Main->aRedo->text(), QString::fromUtf8("Повторить перемещение"));

    // A delete is a step of its own, named so in both directions.
    Key(Qt::Key_Y, Qt::ControlModifier);
    FocusEditView();
    // Delete works on the selection left by the redo. It must not merge with the nudges before it,
    // although both act on the same stroke.
    Key(Qt::Key_Delete);
    ASSERT_EQ(Symbol(0).Strokes.size(), before.size() - 1);
    EXPECT_EQ(Main->aUndo->text(), QString::fromUtf8("Отменить удаление"));
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Main->aRedo->text(), QString::fromUtf8("Повторить удаление"));
    // With the delete undone, the step below it is on top again, so redo names the delete while
    // undo names the move.
    EXPECT_EQ(Main->aUndo->text(), QString::fromUtf8("Отменить перемещение"));
}

// The items read as Russian: the step's name follows the verb in the
// accusative, the feminine ones included.
TEST_F(HistoryWindow, TheItemsNameTheStepInTheAccusative)
{
    // Checks the name on the undo side, undoes, checks it on the redo side and redoes. The step is
    // back in place afterwards, so calls can follow one another, each naming the latest step.
    const auto named = [&](const char* step) {
        EXPECT_EQ(Main->aUndo->text(), QString::fromUtf8("Отменить ") + QString::fromUtf8(step));
        EXPECT_TRUE(Main->N3->text().startsWith(QString::fromUtf8("Отменить ") + QString::fromUtf8(step) + "\t"));
        Main->EditUndo();
        EXPECT_EQ(Main->aRedo->text(), QString::fromUtf8("Повторить ") + QString::fromUtf8(step));
        Main->EditRedo();
    };
    Main->sbSymbolDelClick();
    named("пометку к удалению");
    Main->Document.Selection.Items = {TGisSelectItem{0, 1, -1, 0, 0, 0, 0}};
    Main->SwitchToSymbol(0);
    Main->ShowObjectProperties();
    FocusEditView();
    Key(Qt::Key_C, Qt::ControlModifier);
    // Paste comes last and must be the step named; a copy that recorded a step of its own after it
    // would show up here.
    Key(Qt::Key_V, Qt::ControlModifier);
    named("вставку");
}

TEST_F(HistoryWindow, AToolDragIsOneStepAndTheListMenuWalksThroughTheSteps)
{
    EXPECT_FALSE(Main->N3->isEnabled());
    EXPECT_FALSE(Main->N4->isEnabled());
    EXPECT_TRUE(Main->N3->text().contains("Ctrl+Z"));
    EXPECT_TRUE(Main->PopupMenu1->actions().contains(Main->N4));

    QTest::mouseClick(Main->Panel1->sbRectangle, Qt::LeftButton);
    QWidget* image = Main->Image1;
    const QPoint from = image->rect().center() - QPoint(30, 30);
    const QPoint to = image->rect().center() + QPoint(30, 30);
    QTest::mousePress(image, Qt::LeftButton, {}, from);
    // Built by hand so that it reports the left button as held during the move, with no button as
    // its cause, the way a real drag does. The drag spans 60 by 60 pixels around the centre.
    QMouseEvent move(QEvent::MouseMove, to, image->mapToGlobal(to), Qt::NoButton, Qt::LeftButton, {});
    QApplication::sendEvent(image, &move);
    QTest::mouseRelease(image, Qt::LeftButton, {}, to);
    // Two strokes from `HistoryLibrary` plus the rectangle: the whole press, move and release
    // added one.
    ASSERT_EQ(Symbol(0).Strokes.size(), 3u);
    EXPECT_TRUE(Main->N3->isEnabled());

    // The panel's apply, on another symbol.
    Main->SwitchToSymbol(2);
    Main->Panel3->Memo1->setPlainText("Лес");
    QTest::mouseClick(Main->Panel3->Button3, Qt::LeftButton);
    ASSERT_EQ(FoldedSymbolName(Symbol(2)), QString::fromUtf8("лес"));

    // The history now holds the rectangle on symbol 0 and, above it, the rename on symbol 2. The
    // first undo takes back the rename, the second must switch the window to symbol 0 by itself.
    Main->N3->trigger();
    EXPECT_EQ(Main->Document.CurrentSymbol, 2);
    EXPECT_EQ(Main->Panel3->Memo1->toPlainText(), QString::fromUtf8("Кустарник"));
    Main->N3->trigger();
    EXPECT_EQ(Main->Document.CurrentSymbol, 0);
    // The list has two columns, so row * 2 + column is the symbol's index; the list's cursor has
    // to follow the document.
    EXPECT_EQ(Main->DrawGrid1->Row() * 2 + Main->DrawGrid1->Col(), 0);
    EXPECT_EQ(Symbol(0).Strokes.size(), 2u);
    EXPECT_FALSE(Main->N3->isEnabled());
    EXPECT_TRUE(Main->N4->isEnabled());
    Main->N4->trigger();
    EXPECT_EQ(Symbol(0).Strokes.size(), 3u);
    ASSERT_EQ(Main->Document.Selection.Items.size(), 1u);
    // The redone rectangle is appended as stroke 2 and selected.
    EXPECT_EQ(Main->Document.Selection.Items[0].StrokeIndex, 2);
    Main->N4->trigger();
    EXPECT_EQ(Main->Document.CurrentSymbol, 2);
    EXPECT_EQ(Main->Panel3->Memo1->toPlainText(), QString::fromUtf8("Лес"));
    // Symbol 2 sits at 2 / 2 = row 1.
    EXPECT_EQ(Main->DrawGrid1->Row(), 1);
}

TEST_F(HistoryWindow, MarksAreStepsAndALoadClearsTheHistoryWhileASaveKeepsIt)
{
    Main->SwitchToSymbol(3);
    QTest::mouseClick(Main->Panel1->sbSymbolDel, Qt::LeftButton);
    ASSERT_EQ(Main->Document.DeletedSymbols.Indices, std::vector<int32_t>{3});
    // Moves away from the marked symbol first, so that the undo has to bring the window back to
    // symbol 3.
    Main->SwitchToSymbol(0);
    Main->N3->trigger();
    EXPECT_TRUE(Main->Document.DeletedSymbols.Indices.empty());
    EXPECT_EQ(Main->Document.CurrentSymbol, 3);
    Main->N4->trigger();
    EXPECT_EQ(Main->Document.DeletedSymbols.Indices, std::vector<int32_t>{3});

    Main->Button2Click();  // saved to its file: the history stays
    EXPECT_TRUE(Main->Document.History.CanUndo());

    Prompts.YesNoAnswers = {false};
    Prompts.OpenAnswers = {Path};
    Main->BtnLoadClick();
    // The file was saved with symbol 3 marked for deletion, so it comes back with 5 - 1 = 4
    // symbols. Old steps refer to symbols by position and would not fit this library.
    ASSERT_EQ(Main->Document.SymbolLibrary.Count, 4);
    EXPECT_FALSE(Main->Document.History.CanUndo());
    EXPECT_FALSE(Main->Document.History.CanRedo());
    EXPECT_FALSE(Main->N3->isEnabled());
}

TEST_F(HistoryWindow, FindMovesTheListToTheNextMatchAndShowsIt)
{
    QTest::mouseClick(Main->DrawGrid1->viewport(), Qt::LeftButton, {},
                      Main->DrawGrid1->visualRect(Main->DrawGrid1->model()->index(0, 0)).center());
    // Kept to show that the find field lies over the list and does not push or shrink it.
    const QRect listBefore = Main->DrawGrid1->geometry();
    Key(Qt::Key_F, Qt::ControlModifier);
    QLineEdit* field = Main->FindField;
    ASSERT_TRUE(field->isVisible());
    ASSERT_TRUE(field->hasFocus());
    EXPECT_EQ(field->placeholderText(), QString::fromUtf8("Найти"));
    EXPECT_EQ(Main->DrawGrid1->geometry(), listBefore);

    // Upper case and from the middle of a name: it has to match "солёное" in symbol 3, which is at
    // row 3 / 2 = 1, column 3 % 2 = 1.
    Type(field, QString::fromUtf8("СОЛ"));
    EXPECT_EQ(Main->Document.CurrentSymbol, 3);
    EXPECT_EQ(Main->DrawGrid1->Row(), 1);
    EXPECT_EQ(Main->DrawGrid1->Col(), 1);
    EXPECT_EQ(Main->Panel3->Memo1->toPlainText(), QString::fromUtf8("болото солёное"));

    field->clear();
    Type(field, QString::fromUtf8("болото"));
    EXPECT_EQ(Main->Document.CurrentSymbol, 3);  // the symbol shown still matches
    // From symbol 3 the search passes "Мост" at 4 and wraps to 0; Shift+F3 then goes back over 4
    // to 3. Enter in the field acts like F3.
    Key(Qt::Key_F3);
    EXPECT_EQ(Main->Document.CurrentSymbol, 0);  // around the end
    Key(Qt::Key_F3, Qt::ShiftModifier);
    EXPECT_EQ(Main->Document.CurrentSymbol, 3);  // around the start
    Key(Qt::Key_Return);
    EXPECT_EQ(Main->Document.CurrentSymbol, 0);

    field->clear();
    // None of the names holds a digit, so this match comes from the symbol's code.
    QTest::keyClicks(field, "105");
    EXPECT_EQ(Main->Document.CurrentSymbol, 4);

    // "1059" matches nothing: the current symbol stays and the field is tinted instead.
    QTest::keyClicks(field, "9");
    EXPECT_EQ(Main->Document.CurrentSymbol, 4);
    EXPECT_TRUE(field->styleSheet().contains("background"));
    Key(Qt::Key_Escape);
    EXPECT_FALSE(field->isVisible());
    EXPECT_EQ(Main->Document.SymbolLibrary.Count, 5);
}

TEST_F(HistoryWindow, TheFindFieldStaysOverTheListWhileItScrolls)
{
    // Replacing the library directly bypasses loading, so the thumbnails and the row count have to
    // be refreshed by hand. 400 symbols in two columns make 200 rows, enough to scroll.
    Main->Document.SymbolLibrary = MakeLibrary(400);
    Main->InvalidateThumbnails();
    Main->SetSymbolRowCount();
    QTest::mouseClick(Main->DrawGrid1->viewport(), Qt::LeftButton, {},
                      Main->DrawGrid1->visualRect(Main->DrawGrid1->model()->index(0, 0)).center());
    Key(Qt::Key_F, Qt::ControlModifier);
    QLineEdit* field = Main->FindField;
    ASSERT_TRUE(field->isVisible());
    // Measured against the window, not the parent, so a shift of any widget in between would show
    // as well. Scrolling a viewport carries its child widgets along, which must not happen to the
    // field.
    const QPoint at = field->mapTo(Main.get(), QPoint(0, 0));
    QScrollBar* bar = Main->DrawGrid1->verticalScrollBar();
    // Without a scroll range the check below would pass without testing anything.
    ASSERT_GT(bar->maximum(), 0);
    bar->setValue(bar->maximum());
    QCoreApplication::processEvents();
    EXPECT_EQ(field->mapTo(Main.get(), QPoint(0, 0)), at);
    EXPECT_TRUE(field->isVisible());
}

TEST_F(HistoryWindow, UndoWhileDrawingDropsOnlyTheShapeBeingDrawn)
{
    Main->Document.Selection.Items = {TGisSelectItem{0, 1, -1, 0, 0, 0, 0}};
    Main->SwitchToSymbol(0);
    FocusEditView();
    Key(Qt::Key_Right);
    const std::size_t strokes = Symbol(0).Strokes.size();
    const TPoint moved = Symbol(0).Strokes[1].Points[0];

    QTest::mouseClick(Main->Panel1->sbLine, Qt::LeftButton);
    QWidget* image = Main->Image1;
    QTest::mouseClick(image, Qt::LeftButton, {}, QPoint(100, 100));
    QTest::mouseClick(image, Qt::LeftButton, {}, QPoint(200, 120));
    // Two clicks leave the line open, its points held by the tool and not yet by the symbol.
    // Ctrl+Z must therefore clear both points at once and leave the history alone.
    ASSERT_TRUE(Main->Tools.Path.HasUnfinishedShape());
    FocusEditView();
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_FALSE(Main->Tools.Path.HasUnfinishedShape());
    EXPECT_TRUE(Main->Tools.Path.Points().empty());
    EXPECT_EQ(Symbol(0).Strokes.size(), strokes);
    EXPECT_EQ(Symbol(0).Strokes[1].Points[0], moved) << "the move before the shape stays";
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_NE(Symbol(0).Strokes[1].Points[0], moved) << "the next undo takes the move back";
}

TEST_F(HistoryWindow, CtrlZRightAfterEnterAppliedUndoesTheApplyUntilTheFieldIsEditedAgain)
{
    Main->SwitchToSymbol(1);
    QLineEdit* field = Main->Panel3->Edit3;  // the symbol's length
    QTest::mouseClick(field, Qt::LeftButton);
    ASSERT_TRUE(field->hasFocus());
    const int32_t length = Symbol(1).Length;
    field->selectAll();
    QTest::keyClicks(field, "777");
    Key(Qt::Key_Return);
    // Enter applies the value and keeps the focus in the field. The next Ctrl+Z comes from there,
    // yet has to undo the document's step, unlike in a field with unapplied typing.
    ASSERT_EQ(Symbol(1).Length, 777);
    ASSERT_TRUE(field->hasFocus());
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Symbol(1).Length, length) << "the apply is undone";
    EXPECT_EQ(field->text(), QString::number(length));
    Key(Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(Symbol(1).Length, 777);

    // Typed again, the keys are the field's own.
    QTest::keyClicks(field, "1");
    // The field read "7771" and returns to "777". The extra digit was never applied, so the
    // symbol's length does not change.
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(field->text(), "777");
    EXPECT_EQ(Symbol(1).Length, 777);
}

TEST_F(HistoryWindow, F3MovesOnAtTheFirstPressAfterTheFieldWasClosed)
{
    Main->SwitchToSymbol(0);
    Key(Qt::Key_F, Qt::ControlModifier);
    Type(Main->FindField, QString::fromUtf8("болото"));
    ASSERT_EQ(Main->Document.CurrentSymbol, 0);  // the symbol shown matches
    Key(Qt::Key_Escape);
    ASSERT_FALSE(Main->FindField->isVisible());
    // The first press both shows the field again and moves from 0 to 3 with the text typed
    // earlier. Merely reopening, or stopping at the symbol shown because it matches, would leave
    // it at 0.
    Key(Qt::Key_F3);
    EXPECT_EQ(Main->Document.CurrentSymbol, 3);
    EXPECT_TRUE(Main->FindField->isVisible());
    Key(Qt::Key_Escape);
    Key(Qt::Key_F3, Qt::ShiftModifier);
    EXPECT_EQ(Main->Document.CurrentSymbol, 0);
}
