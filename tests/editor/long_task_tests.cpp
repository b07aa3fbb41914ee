// Long work in the window: the worker, its progress window and its stop, and
// what a stopped command leaves (previews, save, load, checks, exports).
#include "tests/editor/SymbolWindowFixture.h"

#include "editor/ImageView.h"
#include "editor/LongTask.h"
#include "platform/TaskControl.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>

namespace {

QByteArray FileBytes(const QString& name)
{
    QFile f(name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QProgressDialog* VisibleProgress()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* p = qobject_cast<QProgressDialog*>(w); p && p->isVisible())
            return p;
    return nullptr;
}

// Work that runs until it is stopped (or ten seconds pass), a quarter done.
bool RunUntilStopped(QWidget* window, std::atomic<bool>& stopped)
{
    return RunLongTask(window, QStringLiteral("work"), [&] {
        ReportProgress(1, 4);
        QElapsedTimer clock;
        clock.start();
        try {
            while (clock.elapsed() < 10000) {
                CheckCancel();
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        } catch (const TTaskCancelled&) {
            stopped = true;
            throw;
        }
    });
}

}  // namespace

TEST(LongTask, TheWorksOutcomeReachesTheCaller)
{
    int result = 0;
    EXPECT_TRUE(RunLongTask(nullptr, QStringLiteral("work"), [&] { result = 42; }));
    EXPECT_EQ(result, 42);
    EXPECT_EQ(VisibleProgress(), nullptr);

    // A failure of the work is thrown again on the window's thread.
    EXPECT_THROW(RunLongTask(nullptr, QStringLiteral("work"), [] { throw std::runtime_error("bad"); }),
                 std::runtime_error);
}

TEST(LongTask, TheProgressWindowComesAfterAMomentAndEscapeStopsTheWork)
{
    QWidget window;
    window.show();
    std::atomic<bool> stopped{false};
    QString cancelText;
    int value = -1;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        QProgressDialog* progress = VisibleProgress();
        if (!progress)
            return;
        watch.stop();
        value = progress->value();
        if (auto* button = progress->findChild<QPushButton*>())
            cancelText = button->text();
        QTest::keyClick(progress, Qt::Key_Escape);
    });
    watch.start(20);

    EXPECT_FALSE(RunUntilStopped(&window, stopped));
    EXPECT_TRUE(stopped);
    EXPECT_EQ(cancelText, QString::fromUtf8("Отмена"));
    EXPECT_EQ(value, 250);  // of 1000: the quarter the work reported
    EXPECT_EQ(VisibleProgress(), nullptr);
}

// "Отмена" as the window system delivers it: through the progress window's
// QWindow, as a real click, key or close box does (a click sent straight to
// the button widget would pass by the input filter's mistake unseen). The
// main window's own QWindow still takes no click meanwhile.
TEST(LongTask, TheProgressWindowStopsTheWorkByItsButtonEscapeAndCloseBox)
{
    enum class TWay { Click, Escape, CloseBox };
    for (const TWay way : {TWay::Click, TWay::Escape, TWay::CloseBox}) {
        SCOPED_TRACE(int(way));
        QWidget window;
        auto* other = new QPushButton("x", &window);
        window.show();
        int otherClicks = 0;
        QObject::connect(other, &QPushButton::clicked, [&] { ++otherClicks; });
        bool acted = false;
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout, [&] {
            QProgressDialog* progress = VisibleProgress();
            if (!progress || !progress->windowHandle())
                return;
            watch.stop();
            QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, other->geometry().center());
            QWindow* handle = progress->windowHandle();
            switch (way) {
            case TWay::Click: {
                auto* button = progress->findChild<QPushButton*>();
                ASSERT_NE(button, nullptr);
                const QPoint at = button->mapTo(progress, button->rect().center());
                QTest::mouseMove(handle, at);
                QTest::mouseClick(handle, Qt::LeftButton, {}, at);
                break;
            }
            case TWay::Escape: QTest::keyClick(handle, Qt::Key_Escape); break;
            case TWay::CloseBox: handle->close(); break;
            }
            acted = true;
        });
        watch.start(20);
        std::atomic<bool> stopped{false};
        EXPECT_FALSE(RunUntilStopped(&window, stopped));
        EXPECT_TRUE(acted);
        EXPECT_TRUE(stopped);
        EXPECT_EQ(otherClicks, 0);
        EXPECT_EQ(VisibleProgress(), nullptr);
    }
}

TEST(LongTask, TheWindowTakesNoInputWhileTheWorkRunsButEscapeStopsIt)
{
    QWidget window;
    auto* button = new QPushButton("x", &window);
    window.show();
    int clicks = 0;
    QObject::connect(button, &QPushButton::clicked, [&] { ++clicks; });

    // Before the progress window shows: a click is dropped, Escape stops.
    QTimer::singleShot(30, [&] {
        QTest::mouseClick(button, Qt::LeftButton);
        QTest::keyClick(&window, Qt::Key_Escape);
    });
    std::atomic<bool> stopped{false};
    EXPECT_FALSE(RunUntilStopped(&window, stopped));
    EXPECT_TRUE(stopped);
    EXPECT_EQ(clicks, 0);

    // And afterwards the window answers again.
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(clicks, 1);
}

// Every command of the window with its work stopped at once.
class StoppedWork : public SymbolWindow {
protected:
    void SetUp() override
    {
        SymbolWindow::SetUp();
        TGisSymbols lib = MakeLibrary(6);
        // A fine pattern, and two symbols with one code.
        lib.Items[1].Length = 5;
        lib.Items[1].Height = 5;
        lib.Items[1].Strokes = {MakeStroke(skPolyline, {{-1, 0}, {1, 0}}, 0)};
        lib.Items[1].StrokeCount = 1;
        lib.Items[4].Code = lib.Items[5].Code;
        Open(lib);
        Choose(0);
    }
    void TearDown() override
    {
        SetLongTaskStopForTests(false);
        SymbolWindow::TearDown();
    }
    QStringList Entries() { return QDir(Dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System); }
    bool Silent() const { return Prompts.Messages.isEmpty() && Prompts.Errors.isEmpty(); }
};

TEST_F(StoppedWork, APreviewKeepsThePictureAndLineWmf)
{
    Main->BitBtn3Click();  // the points of symbol 0: line.wmf and a picture
    const QByteArray wmf = FileBytes("line.wmf");
    ASSERT_FALSE(wmf.isEmpty());
    Choose(1);  // the symbol with the fine pattern, shown
    const QStringList shown = Main->Image1->Picture().TraceLines();

    SetLongTaskStopForTests(true);
    for (QPushButton* button :
         {Main->Panel1->BitBtn4, Main->Panel1->BitBtn5, Main->Panel1->BitBtn1, Main->Panel1->BitBtn3}) {
        button->click();
        EXPECT_EQ(Main->Image1->Picture().TraceLines(), shown) << button->text().toStdString();
        EXPECT_EQ(FileBytes("line.wmf"), wmf) << button->text().toStdString();
        EXPECT_EQ(Main->LineWmfSymbol, 0);
    }
    EXPECT_TRUE(Silent());
}

TEST_F(StoppedWork, ASaveLeavesTheFileAndTheFolderAsTheyWere)
{
    const QByteArray before = FileBytes(LibraryPath);
    const QStringList entries = Entries();
    Main->Document.SymbolLibrary.Items.pop_back();

    SetLongTaskStopForTests(true);
    EXPECT_FALSE(Main->SaveLibrary());
    EXPECT_EQ(FileBytes(LibraryPath), before);
    EXPECT_EQ(Entries(), entries);
    EXPECT_TRUE(Silent());

    // The same save, not stopped, goes through and no question of a changed file follows.
    SetLongTaskStopForTests(false);
    EXPECT_TRUE(Main->SaveLibrary());
    EXPECT_NE(FileBytes(LibraryPath), before);
    EXPECT_TRUE(Prompts.Questions.isEmpty());
}

TEST_F(StoppedWork, ALoadKeepsTheLibraryItsFileAndMakesNoBackup)
{
    const QString other = Dir.filePath("other.glb");
    ASSERT_TRUE(WriteLibrary(QFile::encodeName(other).toStdString(), MakeLibrary(2)).Ok);
    Main->sbSymbolDelClick();  // a deletion mark that a load would clear
    const std::vector<int32_t> marks = Main->Document.DeletedSymbols.Indices;
    ASSERT_FALSE(marks.empty());

    SetLongTaskStopForTests(true);
    Prompts.YesNoAnswers = {false};  // not saved first
    Prompts.OpenAnswers = {other};
    Main->BtnLoadClick();
    EXPECT_EQ(Main->Document.SymbolLibrary.Items.size(), 6u);
    EXPECT_EQ(Main->Document.DeletedSymbols.Indices, marks);
    EXPECT_EQ(Main->Document.LibraryFile, LibraryPath);
    EXPECT_FALSE(QFile::exists(Dir.filePath("other.bak")));
    EXPECT_TRUE(Silent());
}

TEST_F(StoppedWork, TheChecksCopiesAndPrintShowAndWriteNothing)
{
    SetLongTaskStopForTests(true);
    Main->N1Click();  // the duplicate check: neither a pair nor "none found"
    EXPECT_TRUE(Silent());

    const QString resorted = Dir.filePath("resorted.glb");
    QFile::copy(LibraryPath, resorted);
    const QByteArray before = FileBytes(resorted);
    Prompts.SaveAnswers = {resorted};
    Main->N2Click();
    EXPECT_EQ(FileBytes(resorted), before);

    Main->BitBtn2Click();  // "Печать": its pictures are read first
    EXPECT_EQ(Prompts.PrintPreviewsShown, 0);

    const QString style = Dir.filePath("style.xml");
    Prompts.SaveAnswers = {style};
    Main->NExportQgisClick();
    EXPECT_FALSE(QFile::exists(style));
    EXPECT_TRUE(Silent());
}

TEST_F(StoppedWork, ACatalogueLeavesNoFileAndAnEarlierOneAsItWas)
{
    const QString fresh = Dir.filePath("fresh.pdf");
    const QString earlier = Dir.filePath("earlier.pdf");
    {
        QFile f(earlier);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("the earlier catalogue");
    }
    const QStringList entries = Entries();

    SetLongTaskStopForTests(true);
    Prompts.SaveAnswers = {fresh, earlier};
    Main->NCatalogueClick();
    Main->NCatalogueClick();
    EXPECT_FALSE(QFile::exists(fresh));
    EXPECT_EQ(FileBytes(earlier), "the earlier catalogue");
    EXPECT_EQ(Entries(), entries);
    EXPECT_TRUE(Silent());
}

TEST_F(StoppedWork, TheDuplicateCheckNotStoppedStillShowsItsPairs)
{
    Main->N1Click();
    EXPECT_EQ(Prompts.Messages, QStringList{QStringLiteral("Совпал номер 106 и 106")});
}
