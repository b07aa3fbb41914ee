// "Таблица символов": the model and its proxy over a library without a
// window (sorting, the typed filter, the shared codes), and the window's
// table driven beside the editor (the form's edit as one undo step, a
// double-click showing the symbol, the list's menu item and Ctrl+L).
#include "editor/DrawGrid.h"
#include "editor/SymbolTableModel.h"
#include "editor/SymbolTableWindow.h"
#include "editor/TMain.h"
#include "editor/editing/DeletionMarks.h"
#include "library/Cp1251.h"
#include "library/SymbolLists.h"
#include "tests/editor/LibraryFixtures.h"
#include "tests/editor/WindowTest.h"

#include <QAction>
#include <QComboBox>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

#include <cstring>
#include <random>

namespace {

void SetName(TGisSymbol& symbol, const char* utf8)
{
    const std::string bytes = Utf8ToCp1251(utf8);
    std::memset(symbol.Name, 0, sizeof symbol.Name);
    std::memcpy(symbol.Name, bytes.data(), std::min(bytes.size(), sizeof symbol.Name));
}

// The symbol indices of the proxy's rows, top to bottom.
std::vector<int> Rows(const TSymbolTableFilter& filter)
{
    std::vector<int> rows;
    for (int r = 0; r < filter.rowCount(); ++r)
        rows.push_back(filter.mapToSource(filter.index(r, 0)).row());
    return rows;
}

TEST(SymbolTableModel, TenThousandSymbolsSortByCodeAndByTheOtherColumns)
{
    TGisSymbols library = MakeLibrary(0);
    std::mt19937 random(7);
    for (int i = 0; i < 10000; ++i) {
        library.Items.push_back(MakeSymbol("s", 100, 100, int32_t(random() % 100000) - 50000));
        library.Items.back().ScaleFrom = int32_t(random() % 3);
        library.Items.back().ScaleTo = int32_t(random() % 3);
    }
    library.Count = int32_t(library.Items.size());
    TDeletionMarks marks;
    marks.Indices = {5, 17};
    TSymbolTableModel model(library, marks);
    TSymbolTableFilter filter(library);
    filter.setSourceModel(&model);
    ASSERT_EQ(filter.rowCount(), 10000);

    filter.sort(TSymbolTableModel::Code, Qt::AscendingOrder);
    std::vector<int> rows = Rows(filter);
    for (std::size_t i = 1; i < rows.size(); ++i)
        ASSERT_LE(library.Items[rows[i - 1]].Code, library.Items[rows[i]].Code) << i;
    filter.sort(TSymbolTableModel::Code, Qt::DescendingOrder);
    EXPECT_EQ(library.Items[Rows(filter).front()].Code, library.Items[rows.back()].Code);

    // The scale range sorts by its lower bound, then its upper one
    // (negative codes sort as numbers, not as text).
    filter.sort(TSymbolTableModel::Scale, Qt::AscendingOrder);
    rows = Rows(filter);
    for (std::size_t i = 1; i < rows.size(); ++i) {
        const TGisSymbol &a = library.Items[rows[i - 1]], &b = library.Items[rows[i]];
        ASSERT_TRUE(a.ScaleFrom < b.ScaleFrom || (a.ScaleFrom == b.ScaleFrom && a.ScaleTo <= b.ScaleTo)) << i;
    }
    filter.sort(TSymbolTableModel::Marked, Qt::DescendingOrder);
    rows = Rows(filter);
    EXPECT_EQ(std::vector<int>(rows.begin(), rows.begin() + 2), (std::vector<int>{5, 17}));
    EXPECT_EQ(model.data(model.index(5, TSymbolTableModel::Marked)).toString(), QString::fromUtf8("да"));
}

TEST(SymbolTableModel, TypedTextFindsNameCodeOrNumberAndSharedCodesFilterTheRest)
{
    TGisSymbols library = MakeLibrary(5);  // codes and numbers 101 .. 105
    SetName(library.Items[0], "Дорога грунтовая");
    SetName(library.Items[3], "Тропа");
    library.Items[2].Number = 777;
    library.Items[4].Code = 101;  // shares the first symbol's code
    library.Items[1].Code = 104;  // and the fourth's
    TDeletionMarks marks;
    TSymbolTableModel model(library, marks);
    TSymbolTableFilter filter(library);
    filter.setSourceModel(&model);
    EXPECT_EQ(model.data(model.index(0, TSymbolTableModel::Name)).toString(), QString::fromUtf8("Дорога грунтовая"));
    const QPixmap thumbnail =
        model.data(model.index(1, TSymbolTableModel::Thumbnail), Qt::DecorationRole).value<QPixmap>();
    EXPECT_EQ(thumbnail.size(), QSize(TSymbolTableModel::ThumbnailSide, TSymbolTableModel::ThumbnailSide));
    const QImage drawn = thumbnail.toImage();
    bool painted = false;
    for (int y = 0; y < drawn.height() && !painted; ++y)
        for (int x = 0; x < drawn.width() && !painted; ++x)
            painted = qAlpha(drawn.pixel(x, y)) > 0;
    EXPECT_TRUE(painted);  // the symbol's square, not an empty cell

    const struct {
        const char* Text;
        std::vector<int> Rows;
    } cases[] = {
        {"ДОРОГА", {0}},  // any case, decoded from Windows-1251
        {"тро", {3}},          {"777", {2}},  // the number
        {"104", {1, 3}},  // the code (and no number of the others)
        {"103", {2}},  // symbol 2's code; its number is 777
        {"", {0, 1, 2, 3, 4}},
    };
    for (const auto& c : cases) {
        filter.SetText(QString::fromUtf8(c.Text));
        EXPECT_EQ(Rows(filter), c.Rows) << c.Text;
    }

    filter.SetDuplicateCodesOnly(true);
    EXPECT_EQ(Rows(filter), (std::vector<int>{0, 1, 3, 4}));
    filter.SetText(QStringLiteral("Тропа"));
    EXPECT_EQ(Rows(filter), (std::vector<int>{3}));
    filter.SetText(QString());
    filter.SetDuplicateCodesOnly(false);
    EXPECT_EQ(filter.rowCount(), 5);
}

class SymbolTableWindow : public TWindowTest<> {
protected:
    void SetUp() override
    {
        TWindowTest::SetUp();
        if (HasFatalFailure())
            return;
        Prompts.OpenAnswers.push_back(std::nullopt);  // the start-up load, cancelled
        ShowWindow(1000, 760);
        Main->Document.SymbolLibrary = MakeLibrary(6);
        Main->SetSymbolRowCount();
        Main->SwitchToSymbol(0);
    }
    TSymbolTableWindow* Open()
    {
        QTest::keyClick(Main.get(), Qt::Key_L, Qt::ControlModifier);
        return Main->SymbolTableWindow;
    }
    // Selects the table's rows of these symbols.
    void Select(TSymbolTableWindow* table, std::initializer_list<int> symbols)
    {
        table->Table->clearSelection();
        for (int s : symbols) {
            const QModelIndex row = table->Filter->mapFromSource(table->Model->index(s, 0));
            table->Table->selectionModel()->select(row, QItemSelectionModel::Select | QItemSelectionModel::Rows);
        }
    }
};

TEST_F(SymbolTableWindow, TheFormSetsGroupKindAndScaleOfSelectedRowsAsOneUndoStep)
{
    TSymbolTableWindow* table = Open();
    ASSERT_NE(table, nullptr);
    EXPECT_TRUE(table->isVisible());
    EXPECT_EQ(table->Filter->rowCount(), 6);
    const TGisSymbols before = Main->Document.SymbolLibrary;

    Select(table, {1, 3, 4});
    table->GroupBox->setCurrentIndex(5 + 1);
    table->KindBox->setCurrentIndex(2 + 1);
    table->ScaleFromField->setText("10000");
    table->ScaleToField->setText("");  // left as each symbol has it
    QTest::mouseClick(table->ApplyButton, Qt::LeftButton);
    const auto& items = Main->Document.SymbolLibrary.Items;
    for (int i : {1, 3, 4}) {
        EXPECT_EQ(items[i].Group, 5);
        EXPECT_EQ(items[i].Kind, 2);
        EXPECT_EQ(items[i].ScaleFrom, 10000);
        EXPECT_EQ(items[i].ScaleTo, before.Items[i].ScaleTo);
    }
    for (int i : {0, 2, 5})
        EXPECT_EQ(std::memcmp(&items[i], &before.Items[i], sizeof(TGisSymbolRecord)), 0);
    EXPECT_EQ(table->Model->data(table->Model->index(3, TSymbolTableModel::Scale)).toString(),
              QString::fromUtf8("10000 – 0"));
    EXPECT_EQ(Main->aUndo->text(), QString::fromUtf8("Отменить правку таблицы"));

    Main->aUndo->trigger();
    for (std::size_t i = 0; i < before.Items.size(); ++i)
        EXPECT_EQ(std::memcmp(&items[i], &before.Items[i], sizeof(TGisSymbolRecord)), 0) << i;
    EXPECT_EQ(table->Model->data(table->Model->index(3, TSymbolTableModel::Scale)).toString(),
              QString::fromUtf8("0 – 0"));
    EXPECT_FALSE(Main->Document.History.CanUndo());

    // A scale that is not a number changes nothing and says so.
    table->ScaleFromField->setText("x");
    QTest::mouseClick(table->ApplyButton, Qt::LeftButton);
    EXPECT_FALSE(Main->Document.History.CanUndo());
    EXPECT_FALSE(table->StatusLabel->text().isEmpty());
}

TEST_F(SymbolTableWindow, ADoubleClickShowsTheSymbolAsTheListDoes)
{
    TSymbolTableWindow* table = Open();
    ASSERT_NE(table, nullptr);
    table->Table->sortByColumn(TSymbolTableModel::Code, Qt::DescendingOrder);
    // The top row is the last symbol now.
    const QModelIndex top = table->Filter->index(0, TSymbolTableModel::Name);
    ASSERT_EQ(table->Filter->mapToSource(top).row(), 5);
    QApplication::processEvents();
    const QRect cell = table->Table->visualRect(top);
    ASSERT_TRUE(table->Table->viewport()->rect().contains(cell.center()));
    // A widget's double-click comes after the press of its first click.
    QTest::mouseClick(table->Table->viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_EQ(Main->Document.CurrentSymbol, 0);  // a single click only selects the row
    QTest::mouseDClick(table->Table->viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_EQ(Main->Document.CurrentSymbol, 5);
    EXPECT_EQ(Main->DrawGrid1->Row() * 2 + Main->DrawGrid1->Col(), 5);

    // The list's menu opens the same window.
    table->hide();
    Main->NTable->trigger();
    EXPECT_TRUE(table->isVisible());
    EXPECT_EQ(Main->NTable->text(), QString::fromUtf8("Таблица символов…"));
}

TEST_F(SymbolTableWindow, SharedCodesButtonKeepsTheSymbolsOfEachRepeatedCodeTogether)
{
    auto& items = Main->Document.SymbolLibrary.Items;
    items[0].Code = 500;
    items[4].Code = 500;
    items[2].Code = 300;
    items[5].Code = 300;
    TSymbolTableWindow* table = Open();
    ASSERT_NE(table, nullptr);
    table->DuplicatesButton->click();
    EXPECT_EQ(Rows(*table->Filter), (std::vector<int>{2, 5, 0, 4}));

    // The set follows the library: a renumbered symbol leaves it.
    items[5].Code = 301;
    table->Reload();
    EXPECT_EQ(Rows(*table->Filter), (std::vector<int>{0, 4}));
    table->DuplicatesButton->click();
    EXPECT_EQ(table->Filter->rowCount(), 6);
}

}  // namespace

namespace {

// The form refills the symbol panel: a name typed there and not applied is
// asked about first, as before any other refill; a dismissed question
// changes nothing.
TEST_F(SymbolTableWindow, UnappliedPanelTypingIsAskedAboutBeforeTheFormApplies)
{
    TSymbolTableWindow* table = Open();
    ASSERT_NE(table, nullptr);
    QTest::keyClick(Main->Panel3->Memo1, Qt::Key_A, Qt::ControlModifier);
    QTest::sendKeyEvent(QTest::Click, Main->Panel3->Memo1, Qt::Key_unknown, QStringLiteral("Болото"), Qt::NoModifier);
    Select(table, {0, 2});
    table->GroupBox->setCurrentIndex(3 + 1);

    Prompts.YesNoAnswers = {kDismiss};
    QTest::mouseClick(table->ApplyButton, Qt::LeftButton);
    EXPECT_EQ(Prompts.Questions, QStringList{QStringLiteral("Применить изменения ?")});
    EXPECT_FALSE(Main->Document.History.CanUndo()) << "dismissed: nothing applied";
    EXPECT_EQ(Main->Panel3->Memo1->toPlainText(), QStringLiteral("Болото"));

    Prompts.YesNoAnswers = {true};
    QTest::mouseClick(table->ApplyButton, Qt::LeftButton);
    EXPECT_EQ(SymbolNameText(Main->Document.SymbolLibrary.Items[0]), QStringLiteral("Болото"));
    EXPECT_EQ(Main->Document.SymbolLibrary.Items[0].Group, 3);
    EXPECT_EQ(Main->Document.SymbolLibrary.Items[2].Group, 3);
}

}  // namespace
