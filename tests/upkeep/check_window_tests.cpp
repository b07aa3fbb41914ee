// "Проверка…" in the symbol list's context menu: the library's problems in a
// window of their own; a double-click on a row shows that sign and selects
// the stroke.
#include "tests/editor/SymbolWindowFixture.h"
#include "tests/upkeep/UpkeepFixtures.h"

#include "editor/CheckWindow.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QTableWidget>
#include <QTest>

namespace {

class CheckWindowCommand : public SymbolWindow {
protected:
    QAction* Item() const { return Main->PopupMenu1->findChild<QAction*>("NCheck"); }
    TCheckWindow* Window() const { return Main->findChild<TCheckWindow*>("CheckWindow"); }
};

TEST_F(CheckWindowCommand, ListsTheProblemsAndADoubleClickSelectsTheStroke)
{
    // Sign 2's second stroke is a rectangle of one point; sign 1 is clean.
    Open(Library({Sign(1, "a", {Stroke(skPolyline, {{-100, 0}, {100, 0}})}),
                  Sign(2, "b", {Stroke(skPolyline, {{-100, 0}, {100, 0}})}),
                  Sign(3, "c", {Stroke(skPolyline, {{-100, 0}, {100, 0}}), Stroke(skRectangle, {{5, 5}})})}));
    QAction* item = Item();
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->text(), QString::fromUtf8("Проверка…"));
    item->trigger();
    TCheckWindow* window = Window();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->windowTitle(), QString::fromUtf8("Проверка"));
    ASSERT_EQ(window->Table->rowCount(), 1);
    EXPECT_TRUE(window->Table->item(0, 2)->text().contains("[degenerate]"));
    EXPECT_EQ(window->Table->item(0, 1)->text(), "1");

    emit window->Table->cellDoubleClicked(0, 2);
    EXPECT_EQ(Main->Document.CurrentSymbol, 2);
    ASSERT_EQ(Main->Document.Selection.Items.size(), 1u);
    EXPECT_EQ(Main->Document.Selection.Items[0].SymbolIndex, 2);
    EXPECT_EQ(Main->Document.Selection.Items[0].StrokeIndex, 1);

    // Checked again after a fix, the same window shows the library as it is.
    ResizeStrokes(Main->Document.SymbolLibrary.Items[2], 1);
    Main->Document.Selection.Clear();
    item->trigger();
    EXPECT_EQ(Window(), window);
    EXPECT_EQ(window->Table->rowCount(), 0);
    EXPECT_EQ(window->Summary->text(), QString::fromUtf8("Замечаний нет."));
}

}  // namespace
