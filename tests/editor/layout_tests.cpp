// The main window's layout: the designed places at the designed size, and a
// window smaller than that which still reaches every control.
#include "tests/editor/EditorWindowFixture.h"
#include "tests/editor/LibraryFixtures.h"
#include "editor/WrapPanel.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// The top panel's groups as designed: files, previews, scale and angle,
// mouse position, symbol buttons, object buttons, tools.
const std::vector<TPanelGroup> kTopGroups = {{12, 175},  {218, 467}, {485, 641}, {664, 725},
                                             {728, 778}, {793, 943}, {972, 1147}};

TEST(PanelFlow, GroupsStayWhileTheyFitThenWrapInOrder)
{
    const auto flow = [](int width) { return FlowPanelGroups(kTopGroups, width, 12, 12, 48); };

    for (const int wide : {1280, 1159}) {
        const TPanelFlow f = flow(wide);
        EXPECT_EQ(f.Rows, 1) << wide;
        for (const QPoint& o : f.Offsets)
            EXPECT_EQ(o, QPoint(0, 0)) << wide;
    }

    // One pixel short for the tools: only they move, to the next row's start.
    const TPanelFlow tools = flow(1158);
    EXPECT_EQ(tools.Rows, 2);
    EXPECT_EQ(tools.Offsets[5], QPoint(0, 0));
    EXPECT_EQ(tools.Offsets[6], QPoint(12 - 972, 48));

    // 800: the object buttons and the tools share the second row.
    const TPanelFlow narrow = flow(800);
    EXPECT_EQ(narrow.Rows, 2);
    EXPECT_EQ(narrow.Offsets[4], QPoint(0, 0));
    EXPECT_EQ(narrow.Offsets[5], QPoint(12 - 793, 48));
    EXPECT_EQ(narrow.Offsets[6], QPoint(12 + 150 + 12 - 972, 48));

    // At every width the groups lie inside the panel (a group wider than the
    // panel at its left margin) and never on one another.
    for (int width = 180; width <= 1300; ++width) {
        const TPanelFlow f = flow(width);
        std::vector<QRect> placed;
        for (std::size_t g = 0; g < kTopGroups.size(); ++g) {
            const QRect r(kTopGroups[g].Left + f.Offsets[g].x(), f.Offsets[g].y(),
                          kTopGroups[g].Right - kTopGroups[g].Left, 40);
            EXPECT_GE(r.left(), 12) << width;
            EXPECT_TRUE(r.right() < width || r.left() == 12) << width << " group " << g;
            for (const QRect& other : placed)
                EXPECT_FALSE(r.intersects(other)) << width << " group " << g;
            placed.push_back(r);
        }
        EXPECT_EQ(f.Rows, 1 + f.Offsets.back().y() / 48) << width;
    }
}

// The zoom read-out after the tools is no designed control: it shows where
// it fits, in its place or in a row the designed groups need anyway, and
// otherwise is left out; the designed groups never move for it.
TEST(PanelFlow, AnOptionalGroupNeverTakesARowOfItsOwn)
{
    std::vector<TPanelGroup> groups = kTopGroups;
    groups.push_back({1160, 1235, true});
    for (int width = 180; width <= 1300; ++width) {
        SCOPED_TRACE(width);
        const TPanelFlow f = FlowPanelGroups(groups, width, 12, 12, 48);
        const TPanelFlow designed = FlowPanelGroups(kTopGroups, width, 12, 12, 48);
        EXPECT_EQ(f.Rows, designed.Rows);
        for (std::size_t g = 0; g < kTopGroups.size(); ++g) {
            EXPECT_EQ(f.Offsets[g], designed.Offsets[g]);
            EXPECT_FALSE(f.Hidden[g]);
        }
        if (!f.Hidden.back()) {
            const int left = 1160 + f.Offsets.back().x();
            EXPECT_LE(left + 75 + 12, width);
            EXPECT_LT(f.Offsets.back().y() / 48, f.Rows);
        }
    }
    const auto zoomShown = [&](int width) { return !FlowPanelGroups(groups, width, 12, 12, 48).Hidden.back(); };
    EXPECT_TRUE(zoomShown(1280));
    EXPECT_TRUE(zoomShown(1247));
    EXPECT_FALSE(zoomShown(1246));
    EXPECT_FALSE(zoomShown(1159));
    EXPECT_TRUE(zoomShown(1158)) << "beside the tools on their second row";
    EXPECT_EQ(FlowPanelGroups(groups, 1158, 12, 12, 48).Offsets.back(), QPoint(12 + 175 + 12 - 1160, 48));
}

class WindowLayout : public TEditorWindowFixture {
protected:
    QScrollArea* RightColumn() const { return Main->findChild<QScrollArea*>("Panel2Scroll"); }

    // The widget's rectangle in the window, clipped to what its scroll areas show.
    QRect Shown(const QWidget* w) const
    {
        const QRegion visible = w->visibleRegion();
        return visible.isEmpty()
                   ? QRect()
                   : QRect(w->mapTo(Main.get(), visible.boundingRect().topLeft()), visible.boundingRect().size());
    }

    std::vector<QWidget*> TopPanelControls() const
    {
        std::vector<QWidget*> controls;
        for (QWidget* w : Main->Panel1->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
            if (!w->isHidden())
                controls.push_back(w);
        return controls;
    }

    void Settle()
    {
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
    }
};

TEST_F(WindowLayout, AtTheDesignedSizeEveryControlIsInItsDesignedPlace)
{
    Prompts.OpenAnswers = {std::nullopt};
    ShowWindow(1280, 826);
    Settle();
    ASSERT_EQ(Main->size(), QSize(1280, 826));
    EXPECT_EQ(Main->Panel1->geometry(), QRect(0, 0, 1280, 59));

    const struct {
        QWidget* w;
        QRect place;
    } top[] = {
        {Main->Panel1->BtnLoad, {12, 16, 75, 25}},      {Main->Panel1->Button2, {100, 16, 75, 25}},
        {Main->Panel1->BitBtn5, {218, 32, 75, 20}},     {Main->Panel1->BitBtn2, {392, 16, 75, 25}},
        {Main->Panel1->cbScale, {576, 8, 65, 21}},      {Main->Panel1->cbRotate, {576, 31, 65, 21}},
        {Main->Panel1->sbSymbolNew, {728, 16, 25, 25}}, {Main->Panel1->SpeedButton2, {918, 16, 25, 25}},
        {Main->Panel1->sbPick, {972, 16, 25, 25}},      {Main->Panel1->sbRectangle, {1122, 16, 25, 25}},
    };
    for (const auto& c : top)
        EXPECT_EQ(c.w->geometry(), c.place) << c.w->objectName().toStdString();
    EXPECT_EQ(Main->Panel1->Label31->pos(), QPoint(485, 34));
    EXPECT_EQ(Main->Panel1->Label2->pos(), QPoint(680, 35));

    // The right column: 186 wide against the window's right edge, the symbol
    // panel at its top, nothing to scroll.
    QScrollArea* right = RightColumn();
    ASSERT_NE(right, nullptr);
    EXPECT_EQ(right->geometry(), QRect(1280 - 186, 59, 186, 826 - 59));
    EXPECT_EQ(Main->Panel3->geometry(), QRect(0, 0, 186, 329));
    EXPECT_EQ(Main->Panel3->Button3->geometry(), QRect(7, 304, 170, 17));
    EXPECT_EQ(right->verticalScrollBar()->maximum(), 0);
    EXPECT_EQ(Main->DrawGrid1->width(), 129);
}

// A window smaller than designed, as on a laptop or a small screen: every
// control of the top panel lies inside the window, and the lowest controls of
// the right column come into view by scrolling.
TEST_F(WindowLayout, ASmallerWindowStillReachesEveryControl)
{
    Prompts.OpenAnswers = {std::nullopt};
    ShowWindow(1000, 700);
    Main->Document.SymbolLibrary = MakeLibrary(1);
    Main->SwitchToSymbol(0);
    Main->Document.Selection.Items = {TGisSelectItem{0, 0, -1, 0, 0, 0, 0}};
    Main->ShowObjectProperties();
    ASSERT_TRUE(Main->panelObject->isVisible());

    const struct {
        int width;
        int height;
        int rows;
    } screens[] = {
        {1366, 768, 1},
        {1024, 600, 2},
        {800, 600, 2},
        {640, 480, 3},
    };
    for (const auto& s : screens) {
        SCOPED_TRACE(testing::Message() << s.width << " x " << s.height);
        Main->resize(s.width, s.height);
        Settle();
        ASSERT_EQ(Main->size(), QSize(s.width, s.height)) << "the window can be as small as the screen";
        EXPECT_EQ(Main->Panel1->height(), 59 + (s.rows - 1) * TWrapPanel::kRowPitch);

        const QRect window = Main->rect();
        for (QWidget* w : TopPanelControls())
            EXPECT_TRUE(window.contains(QRect(w->mapTo(Main.get(), QPoint(0, 0)), w->size())))
                << w->objectName().toStdString();

        for (QWidget* lowest : std::initializer_list<QWidget*>{Main->Panel3->Button3, Main->panelObject->Button4}) {
            RightColumn()->ensureWidgetVisible(lowest);
            qobject_cast<QScrollArea*>(Main->panelObject)->ensureWidgetVisible(lowest);
            RightColumn()->ensureWidgetVisible(lowest);
            Settle();
            const QRect shown = Shown(lowest);
            EXPECT_EQ(shown.size(), lowest->size()) << lowest->objectName().toStdString() << " in full";
            EXPECT_TRUE(window.contains(shown)) << lowest->objectName().toStdString();
        }
    }
}

// Between the designed controls' right end and the read-out's the panel keeps
// its one row and the edit view its height.
TEST_F(WindowLayout, TheZoomReadOutGivesWayBeforeTheDesignedPanelWraps)
{
    Prompts.OpenAnswers = {std::nullopt};
    ShowWindow(1280, 826);
    Settle();
    EXPECT_TRUE(Main->Panel1->ZoomLabel->isVisible());
    EXPECT_EQ(Main->Panel1->ZoomCaption->pos(), QPoint(1160, 12));
    const int canvasHeight = Main->ScrollBox1->height();
    for (const int width : {1246, 1200, 1159}) {
        SCOPED_TRACE(width);
        Main->resize(width, 826);
        Settle();
        EXPECT_EQ(Main->Panel1->height(), 59);
        EXPECT_EQ(Main->ScrollBox1->height(), canvasHeight);
        EXPECT_FALSE(Main->Panel1->ZoomLabel->isVisible());
        EXPECT_FALSE(Main->Panel1->ZoomCaption->isVisible());
        EXPECT_EQ(Main->Panel1->sbRectangle->geometry(), QRect(1122, 16, 25, 25));
    }
    Main->resize(1280, 826);
    Settle();
    EXPECT_TRUE(Main->Panel1->ZoomLabel->isVisible());
    EXPECT_EQ(Main->Panel1->ZoomCaption->pos(), QPoint(1160, 12));
}

// Without a window manager to maximize it, the window starts at the designed
// size where the screen has room, and inside the screen where it has not.
TEST_F(WindowLayout, TheWindowStartsInsideTheScreen)
{
    Main = std::make_unique<TMain>(Prompts);
    const QRect free = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_EQ(Main->size(), QSize(1280, 826).boundedTo(free.size()));
    EXPECT_TRUE(free.contains(Main->geometry()))
        << "the offscreen screen is " << free.width() << " x " << free.height();
}

}  // namespace
