// The editor's command line as a file manager and scripts give it, and where
// it finds its data files: the working folder first, then the installation.
#include "DataFolder.h"
#include "StartOptions.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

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
