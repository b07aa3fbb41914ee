/*
 * Drives the updater's main window in-process, without running an installation: the tests build it
 * with default arguments, call its handlers directly and read back its widgets, painted pixels and
 * message boxes. The fixture supplies the one QApplication they share, which must exist before any
 * widget is made. Progress is fed by hand in the order total size, bytes done, finishing, end of
 * batch, since the later steps are judged against the earlier ones.
 */
#include "updater/FMain.h"
#include "updater/ProgressGauge.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

class MainWindowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // QApplication keeps references to argc and argv for as long as it lives, so they are
        // static; locals would dangle once this function returned.
        static int argc = 1;
        static char name[] = "updater-test";
        static char* argv[] = {name, nullptr};
        if (!QApplication::instance())
            new QApplication(argc, argv);
    }
};

TEST_F(MainWindowTest, ShowsItsCaptionTextsAndGauge)
{
    Updater::TMain w(TUpdaterArgs{});

    EXPECT_EQ(w.windowTitle(), QStringLiteral("Оновлення програми"));
    EXPECT_EQ(w.size(), QSize(431, 153));
    EXPECT_EQ(w.LblTopInfo->text(), QStringLiteral("  Інсталяція ..."));
    EXPECT_TRUE(w.LblTopInfo->font().bold());
    EXPECT_EQ(w.Label1->text(), QStringLiteral("Виконується процес інсталяції оновлення програми.\r\n"
                                               "Будьласка, зачекайте завершення процесу ..."));
    EXPECT_EQ(w.Label1->geometry(), QRect(8, 32, 417, 57));
    EXPECT_EQ(w.pTop->geometry(), QRect(0, 0, 431, 28));
    // 122 + 31 = 153, so this panel ends exactly at the window's lower edge.
    EXPECT_EQ(w.pBottom->geometry(), QRect(0, 122, 431, 31));
    EXPECT_EQ(w.ProgressBar1->geometry(), QRect(5, 6, 420, 20));
    EXPECT_EQ(w.ProgressBar1->parentWidget(), w.pCenter);
    EXPECT_TRUE(w.Timer1->isActive());
    EXPECT_EQ(w.Timer1->interval(), 1000);
}

TEST_F(MainWindowTest, GaugeFollowsProgressBeyond32Bits)
{
    Updater::TMain w(TUpdaterArgs{});
    // Six billion is above 4294967295, so a total squeezed into 32 bits would spoil the percentage
    // below.
    w.Progress(TProgressKind::TotalSize2Process, 6'000'000'000LL);
    EXPECT_EQ(w.ProgressBar1->PercentDone(), 0);
    w.Progress(TProgressKind::ProgressUpdate, 3'000'000'000LL);
    EXPECT_EQ(w.ProgressBar1->Progress(), 5001);
    EXPECT_EQ(w.ProgressBar1->PercentDone(), 50);

    // Bar colour on the done half, background on the rest, yellow figures.
    const QImage image = w.ProgressBar1->grab().toImage();
    // The gauge is 420 wide, so 50 % ends near x = 210: 60 lies well inside the bar, 360 well past
    // it, and both are clear of the figures looked for around the middle.
    EXPECT_EQ(image.pixelColor(60, 10), QColor(0, 164, 164));
    EXPECT_EQ(image.pixelColor(360, 10), QColor(240, 247, 240));
    bool yellow = false;
    for (int x = 180; x < 240 && !yellow; ++x)
        for (int y = 2; y < 18 && !yellow; ++y) {
            const QColor c = image.pixelColor(x, y);  // the figures are smoothed at their edges
            yellow = c.red() > 200 && c.green() > 200 && c.blue() < 100;
        }
    EXPECT_TRUE(yellow);

    // Full while the last archive's files go in; 0 % again only after a
    // failure there.
    w.Progress(TProgressKind::Finishing, 0);
    EXPECT_EQ(w.ProgressBar1->PercentDone(), 100);
    w.Progress(TProgressKind::EndOfBatch, 0);
    EXPECT_EQ(w.ProgressBar1->PercentDone(), 0);
}

TEST_F(MainWindowTest, UserCannotCloseItBeforeTheWorkIsDone)
{
    Updater::TMain w(TUpdaterArgs{});
    w.show();
    w.close();
    EXPECT_TRUE(w.isVisible());

    // Called directly, because no event loop runs here to deliver the timer's tick.
    w.Timer1Timer();  // without a title to wait for, the work is done at once
    EXPECT_FALSE(w.isVisible());
    EXPECT_FALSE(w.Timer1->isActive());
}

TEST_F(MainWindowTest, MessageBoxesCarryTheApplicationTitle)
{
    Updater::TMain w(TUpdaterArgs{});
    for (const bool error : {false, true}) {
        QString title, text;
        // Queued before the box opens, so it runs in the box's own event loop. It must accept the
        // box, or the blocking call below would not return; the captured strings are filled by
        // then.
        QTimer::singleShot(0, [&] {
            for (QWidget* top : QApplication::topLevelWidgets())
                if (auto* box = qobject_cast<QMessageBox*>(top); box && box->isVisible()) {
                    title = box->windowTitle();
                    text = box->text();
                    box->accept();
                }
        });
        if (error)
            w.ShowError(QStringLiteral("I/O error 3"));
        else
            w.ShowMessage(QStringLiteral("Оновлення програми X перервано !"));

        EXPECT_EQ(title, QStringLiteral("Оновлення програмы"));
        EXPECT_EQ(text, error ? QStringLiteral("I/O error 3") : QStringLiteral("Оновлення програми X перервано !"));
    }
}

}  // namespace
