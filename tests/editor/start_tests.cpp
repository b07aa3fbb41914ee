// The editor's command line as a file manager and scripts give it, and where
// it finds its data files: the working folder first, then the installation.
#include "editor/DataFolder.h"
#include "library/LibraryFile.h"
#include "tests/editor/LibraryFixtures.h"
#include "render/metafile/Metafile.h"
#include "editor/editing/StartOptions.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace {

TEST(StartOptions, APlainArgumentIsTheLibraryToOpen)
{
    struct TCase {
        QStringList Args;
        QString OpenFile;
        bool Version = false;
        bool Help = false;
    };
    const std::vector<TCase> cases = {
        {{"g", "/home/u/maps/city.glb"}, "/home/u/maps/city.glb"},
        {{"g", "city.glb", "--show", "3"}, "city.glb"},
        {{"g", "--open", "a b.glb"}, "a b.glb"},
        {{"g", "--", "-odd.glb"}, "-odd.glb"},
        {{"g", "-"}, "-"},
        {{"g", "--version"}, "", true},
        {{"g", "--help"}, "", false, true},
    };
    for (const TCase& c : cases) {
        const TStartOptions o = ParseStartOptions(c.Args);
        const std::string what = c.Args.join(' ').toStdString();
        EXPECT_TRUE(o.Error.isEmpty()) << what << ": " << o.Error.toStdString();
        EXPECT_EQ(o.OpenFile, c.OpenFile) << what;
        EXPECT_EQ(o.ShowVersion, c.Version) << what;
        EXPECT_EQ(o.ShowHelp, c.Help) << what;
    }
    // One window opens one library.
    for (const QStringList& two : {QStringList{"g", "a.glb", "b.glb"}, QStringList{"g", "--open", "a.glb", "b.glb"},
                                   QStringList{"g", "a.glb", "--open", "b.glb"}})
        EXPECT_FALSE(ParseStartOptions(two).Error.isEmpty()) << two.join(' ').toStdString();
}

// The real program started as a script starts it: --show chooses its
// symbol once the library has arrived from the first load. The symbol on the
// canvas is read back from "tmp.wmf", the picture of every redraw: each
// symbol's square has a pen colour of its own.
TEST(StartOptions, ShowChoosesTheSymbolAfterTheFirstLoad)
{
    int argc = 1;
    char name[] = "start_tests";
    char* argv[] = {name, nullptr};
    std::unique_ptr<QCoreApplication> app;
    if (!QCoreApplication::instance())
        app = std::make_unique<QCoreApplication>(argc, argv);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    TGisSymbols lib = MakeLibrary(6);
    const auto colour = [](int i) { return 0x123400 + i; };
    for (int i = 0; i < 6; ++i)
        lib.Items[std::size_t(i)].Strokes = {SquareStroke(100, colour(i))};
    ASSERT_TRUE(WriteLibrary(QFile::encodeName(dir.filePath("lib.glb")).toStdString(), lib).Ok);

    // The colour of the squares on the edit view, or -1 while there is none.
    const auto shown = [&]() -> int {
        const std::optional<TMetafile> picture = TMetafile::LoadFromWmf(dir.filePath("tmp.wmf"));
        if (!picture)
            return -1;
        for (int i = 0; i < 6; ++i)
            if (picture->TraceLines().filter(QStringLiteral("pen=%1/").arg(colour(i))).size() > 0)
                return i;
        return -1;
    };
    for (const int n : {3, 4}) {
        SCOPED_TRACE(n);
        QFile::remove(dir.filePath("tmp.wmf"));
        QProcess editor;
        editor.setWorkingDirectory(dir.path());
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        editor.setProcessEnvironment(env);
        editor.start(GLYPHSMITH_EDITOR, {"--open", "lib.glb", "--show", QString::number(n)});
        ASSERT_TRUE(editor.waitForStarted(10000));
        QElapsedTimer clock;
        clock.start();
        int symbol = -1;
        while (clock.elapsed() < 20000 && symbol != n && editor.state() == QProcess::Running) {
            QThread::msleep(50);
            symbol = shown();
        }
        // and it stays: nothing resets the list after it.
        QThread::msleep(500);
        const int later = shown();
        editor.kill();
        editor.waitForFinished(5000);
        EXPECT_EQ(symbol, n);
        EXPECT_EQ(later, n);
    }
}

// A working folder and an installation's share/glyphsmith, each holding what
// the test puts there.
class DataFolderTest : public ::testing::Test {
protected:
    QTemporaryDir Root;
    QString Work = Root.filePath("work");
    QString Installed = Root.filePath("share/glyphsmith");

    const QString Before = QDir::currentPath();

    void TearDown() override { QDir::setCurrent(Before); }
    void SetUp() override
    {
        ASSERT_TRUE(QDir().mkpath(Work));
        ASSERT_TRUE(QDir().mkpath(Installed));
    }
    static void Touch(const QString& path)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
};

TEST_F(DataFolderTest, TheWorkingFolderComesFirstThenTheInstallation)
{
    // Neither has the cursors: the working folder, as before.
    EXPECT_EQ(DataFolderFor("cur", Work, Installed), Work);
    ASSERT_TRUE(QDir().mkpath(Installed + "/cur"));
    EXPECT_EQ(DataFolderFor("cur", Work, Installed), Installed);
    ASSERT_TRUE(QDir().mkpath(Work + "/cur"));
    EXPECT_EQ(DataFolderFor("cur", Work, Installed), Work);
    // No installation known: the working folder.
    EXPECT_EQ(DataFolderFor("Untitled.frf", Work, QString()), Work);
}

TEST_F(DataFolderTest, TheSheetIsReadFromTheWorkingFolderElseTheInstallation)
{
    ASSERT_TRUE(QDir::setCurrent(Work));
    EXPECT_EQ(DataFilePath("Untitled.frf", Installed), "Untitled.frf");
    Touch(Installed + "/Untitled.frf");
    EXPECT_EQ(DataFilePath("Untitled.frf", Installed), QDir(Installed).filePath("Untitled.frf"));
    Touch(Work + "/Untitled.frf");
    EXPECT_EQ(DataFilePath("Untitled.frf", Installed), "Untitled.frf");
}

}  // namespace
