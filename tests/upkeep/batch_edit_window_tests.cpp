// "Правка знаков…" in the symbol list's context menu: the edits typed in the
// window apply to the cells selected in the list, as one undo step.
#include "tests/editor/SymbolWindowFixture.h"
#include "tests/upkeep/UpkeepFixtures.h"

#include "editor/BatchEditWindow.h"

#include <QAction>
#include <QComboBox>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

namespace {

// Drives the window through the menu action and the buttons, as a user would. A test opens a
// library first, then triggers the action and finds the window by its object name, fills in fields
// and clicks Apply. The cells are selected after the window is open, so Apply has to work on the
// selection as it stands at the click. Results are read from the document, its history and the
// window's label.
class BatchEditCommand : public SymbolWindow {
protected:
    // Gives null when the item or the window is not found, so callers assert on the result before
    // using it. An ASSERT cannot stand here because the function returns a value.
    TBatchEditWindow* OpenWindow()
    {
        QAction* item = Main->PopupMenu1->findChild<QAction*>("NBatchEdit");
        EXPECT_NE(item, nullptr);
        if (!item)
            return nullptr;
        EXPECT_EQ(item->text(), QString::fromUtf8("Правка знаков…"));
        item->trigger();
        return Main->findChild<TBatchEditWindow*>("BatchEditWindow");
    }
    void SelectCells(const std::vector<std::pair<int, int>>& cells)
    {
        QItemSelectionModel* model = Main->DrawGrid1->selectionModel();
        // Select only adds to a selection, so what was selected before has to go first.
        model->clearSelection();
        for (const auto& [row, column] : cells)
            model->select(Main->DrawGrid1->model()->index(row, column), QItemSelectionModel::Select);
    }
    // Codes run from 1 while indexes run from 0, so item 1 has code 2.
    static TGisSymbols Four()
    {
        std::vector<TGisSymbol> signs;
        for (int32_t code = 1; code <= 4; ++code)
            signs.push_back(
                Sign(code, ("s" + std::to_string(code)).c_str(), {Stroke(skPolyline, {{-50, 10}, {50, -10}})}));
        return Library(signs);
    }
};

TEST_F(BatchEditCommand, AppliesToTheSelectedCellsAsOneUndoStep)
{
    Open(Four());
    const TGisSymbols original = Main->Document.SymbolLibrary;
    TBatchEditWindow* window = OpenWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    SelectCells({{0, 1}, {1, 0}});  // signs 1 and 2
    window->ScaleField->setText("2");
    // Old code, then new code: item 1 goes from 2 to 20, and item 2, with code 3, keeps its code.
    window->RenumberField->setText("2=20");
    window->GroupBox->setCurrentIndex(10);  // group 9
    const std::size_t steps = Main->Document.History.Count();
    window->ApplyButton->click();

    // A reference into the live document: the loop after the undo reads the restored signs through
    // it.
    const auto& items = Main->Document.SymbolLibrary.Items;
    EXPECT_EQ(items[1].Strokes[0].Points[0], (TPoint{-100, 20}));
    EXPECT_EQ(items[1].Code, 20);
    EXPECT_EQ(items[1].Group, 9);
    // Scaling takes the frame along with the points: the fixture's length of 400 doubles to 800.
    EXPECT_EQ(items[2].Length, 800);
    EXPECT_EQ(items[0].Strokes[0].Points[0], original.Items[0].Strokes[0].Points[0]) << "not selected";
    EXPECT_EQ(items[3].Group, 0) << "not selected";
    EXPECT_TRUE(window->ErrorLabel->text().contains(QString::fromUtf8("Знаков: 2")))
        << window->ErrorLabel->text().toStdString();
    // Scale, renumbering and group over two signs add a single step, so the one undo below must
    // take back all three.
    ASSERT_EQ(Main->Document.History.Count(), steps + 1);
    EXPECT_EQ(Main->Document.History.UndoLabel(), QString::fromUtf8("правка знаков"));

    Main->EditUndo();
    for (std::size_t i = 0; i < items.size(); ++i) {
        EXPECT_EQ(items[i].Code, original.Items[i].Code) << i;
        EXPECT_EQ(items[i].Group, original.Items[i].Group) << i;
        EXPECT_EQ(items[i].Strokes[0].Points, original.Items[i].Strokes[0].Points) << i;
    }
}

TEST_F(BatchEditCommand, TextThatIsNotAnEditIsSaidInTheWindow)
{
    Open(Four());
    TBatchEditWindow* window = OpenWindow();
    ASSERT_NE(window, nullptr);
    const std::size_t steps = Main->Document.History.Count();
    window->ScaleField->setText("abc");
    window->ApplyButton->click();
    EXPECT_TRUE(window->ErrorLabel->text().startsWith(QString::fromUtf8("Масштаб")))
        << window->ErrorLabel->text().toStdString();
    // An empty field asks for no edit, and neither do the fields left untouched, so nothing
    // remains to apply.
    window->ScaleField->clear();
    window->ApplyButton->click();
    EXPECT_EQ(window->ErrorLabel->text(), QString::fromUtf8("Не задано ни одной правки."));
    // Counted after both clicks: neither the bad text nor the empty form may add a step.
    EXPECT_EQ(Main->Document.History.Count(), steps);
    EXPECT_TRUE(Prompts.Errors.isEmpty());
}

}  // namespace
