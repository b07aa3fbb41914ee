// "Сравнить с…" in the symbol list's context menu: the library compared with
// another file, the thumbnails of added, changed and renumbered signs framed
// in their colours until the choice is cancelled.
#include "tests/editor/SymbolWindowFixture.h"
#include "tests/upkeep/UpkeepFixtures.h"

#include <QAction>
#include <QImage>
#include <QMenu>

namespace {

class CompareCommand : public SymbolWindow {
protected:
    QAction* Item() const { return Main->PopupMenu1->findChild<QAction*>("NCompare"); }
    // Pixels of the list in the colour (within a small tolerance).
    int PixelsOf(const QColor& colour) const
    {
        const QImage image = Main->DrawGrid1->grab().toImage();
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                n += std::abs(c.red() - colour.red()) < 30 && std::abs(c.green() - colour.green()) < 30 &&
                     std::abs(c.blue() - colour.blue()) < 30;
            }
        return n;
    }
};

TEST_F(CompareCommand, FramesTheAddedChangedAndRenumberedSigns)
{
    const auto line = [](int32_t y) { return Stroke(skPolyline, {{-100, y}, {100, y}}); };
    // The window's library: a sign kept, one renumbered 2 -> 20, one changed,
    // one added; the other file also has a sign since removed.
    Open(Library({Sign(1, "kept", {line(0)}), Sign(20, "renumbered", {line(10)}), Sign(3, "changed", {line(40)}),
                  Sign(4, "added", {line(30)})}));
    const QString older = Dir.filePath("older.glb");
    Save(older, Library({Sign(1, "kept", {line(0)}), Sign(2, "renumbered", {line(10)}), Sign(3, "changed", {line(20)}),
                         Sign(5, "removed", {line(50)})}));
    QAction* item = Item();
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->text(), QString::fromUtf8("Сравнить с…"));
    EXPECT_EQ(PixelsOf(QColor(0, 160, 0)), 0);

    Prompts.OpenAnswers = {older};
    item->trigger();
    EXPECT_EQ(Main->CompareMarks, (std::vector<TCompareMark>{TCompareMark::None, TCompareMark::Renumbered,
                                                             TCompareMark::Changed, TCompareMark::Added}));
    ASSERT_FALSE(Prompts.Messages.isEmpty());
    EXPECT_EQ(Prompts.Messages.last(), QString::fromUtf8("Добавлено: 1, удалено: 1, перенумеровано: 1, изменено: 1"));
    EXPECT_GT(PixelsOf(QColor(0, 160, 0)), 100) << "the added sign's frame";
    EXPECT_GT(PixelsOf(QColor(0, 90, 255)), 100) << "the renumbered sign's frame";
    EXPECT_GT(PixelsOf(QColor(255, 140, 0)), 100) << "the changed sign's frame";

    Prompts.OpenAnswers = {std::nullopt};
    item->trigger();
    EXPECT_TRUE(Main->CompareMarks.empty());
    EXPECT_EQ(PixelsOf(QColor(0, 160, 0)), 0);
}

TEST_F(CompareCommand, AFileThatCannotBeReadIsSaid)
{
    Open(Library({Sign(1, "a")}));
    Prompts.OpenAnswers = {Dir.filePath("missing.glb")};
    Item()->trigger();
    ASSERT_FALSE(Prompts.Errors.isEmpty());
    EXPECT_TRUE(Prompts.Errors.last().contains("missing.glb")) << Prompts.Errors.last().toStdString();
    EXPECT_TRUE(Main->CompareMarks.empty());
}

}  // namespace
