/*
 * Runs the updater's install sequence against real archives in a temporary folder, with the
 * window, the dialogs and the waiting replaced by a host that only records. A test builds archives
 * and arguments, calls RunInstall or ExtractArchives, sometimes followed by OpenAtExit, and then
 * compares the host's log and the installed files with what it expects. The sequence works through
 * the process-wide current folder, so the fixture remembers that folder and puts it back after a
 * test. Progress events feed a gauge in the host, which lets tests check the percentage at the
 * moment of an error or of closing.
 */
#include "tests/updater/ArchiveFixtures.h"
#include "updater/InstallSequence.h"
#include "updater/UpdaterTexts.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>

namespace {

// Plays the outside world: no real waiting, no dialogs; everything is logged.
struct TScriptedHost : TUpdaterHost {
    // Whether the awaited window is there at the n-th look (1-based).
    std::function<bool(int)> WindowThere = [](int) { return false; };

    // Also numbers the looks for WindowThere, so a test can make the window vanish at a chosen
    // look.
    int Looks = 0;
    int MessagesProcessed = 0;
    std::vector<int> Pauses;
    QStringList Messages;
    QStringList Errors;
    std::vector<TProgressKind> ProgressKinds;
    // Shows which folder relative names would be resolved against while an archive is being
    // processed.
    QStringList FoldersAtTotal;  // working folder when each archive starts
    int Closed = 0;
    QString Opened, OpenedIn;
    QStringList Log;  // the order of the visible steps
    TProgressState Gauge;  // as the window shows it
    // Sampled inside ShowError and CloseWindow, because later events may move the gauge and the
    // final value would not tell what the user saw at that moment.
    std::vector<int> PercentAtError, PercentAtClose;

    int Percent() const { return GaugePercent(Gauge.Position, Gauge.MaxValue); }

    bool WindowExists(const QString& title) override
    {
        Log << QStringLiteral("look:") + title;
        // Incremented before the call, so the first look is number 1.
        return WindowThere(++Looks);
    }
    void ProcessMessages() override { ++MessagesProcessed; }
    // Returns at once, so a wait of a hundred seconds is tested without spending the time; only
    // the requested lengths are kept.
    void Pause(int ms) override
    {
        Pauses.push_back(ms);
        Log << QStringLiteral("pause");
    }
    void ShowMessage(const QString& text) override
    {
        Messages << text;
        Log << QStringLiteral("message");
    }
    void ShowError(const QString& text) override
    {
        Errors << text;
        PercentAtError.push_back(Percent());
        Log << QStringLiteral("error");
    }
    void Progress(TProgressKind kind, qint64 size) override
    {
        // The gauge is updated before anything is recorded, so Percent already includes the event
        // being handled.
        ApplyProgress(Gauge, kind, size);
        ProgressKinds.push_back(kind);
        if (kind == TProgressKind::TotalSize2Process) {
            FoldersAtTotal << QDir::currentPath();
            Log << QStringLiteral("archive");
        }
    }
    void CloseWindow() override
    {
        ++Closed;
        PercentAtClose.push_back(Percent());
        Log << QStringLiteral("close");
    }
    void OpenProgram(const QString& program, const QString& workDir) override
    {
        Opened = program;
        OpenedIn = workDir;
        Log << QStringLiteral("open");
    }
};

class InstallSequenceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!HaveZipTool() || !HavePython())
            GTEST_SKIP() << "zip or python3 missing";
        ASSERT_TRUE(tmp.isValid());
        // Remembered because both the install sequence and some tests change the current folder.
        // TearDown runs before tmp is destroyed, so the process is no longer inside the temporary
        // folder when that is removed.
        startDir = QDir::currentPath();
    }
    void TearDown() override { QDir::setCurrent(startDir); }

    QString Path(const QString& name) const { return tmp.filePath(name); }

    // An archive at `archive` holding `files`.
    void MakeArchive(const QString& archive, const QMap<QString, QByteArray>& files)
    {
        // The source folder is named after the archive's base name, so one/first.zip is packed
        // from src-first. Two archives with the same base name in one test would share that folder
        // and mix their files.
        const QString src = Path(QStringLiteral("src-") + QFileInfo(archive).completeBaseName());
        WriteTree(src, files);
        QDir().mkpath(QFileInfo(archive).path());
        // zip runs inside the source folder and packs ".", which keeps entry names relative to it.
        // For the same reason the archive path must be absolute, or it would land in the source
        // folder.
        ASSERT_TRUE(RunTool(QStringLiteral("zip"), {QStringLiteral("-qr"), archive, QStringLiteral(".")}, src));
    }

    // Describes an ordinary run with a window to wait for, a program to open and an absolute
    // install folder. Tests clear or replace the field they are about.
    TUpdaterArgs Args(const QStringList& zips)
    {
        TUpdaterArgs a;
        a.WaitTitle = QStringLiteral("Редактор");
        a.ExecProgram = QStringLiteral("app");
        a.InstallPath = Path(QStringLiteral("install"));
        a.ZipFiles = zips;
        return a;
    }

    QTemporaryDir tmp;
    QString startDir;
};

TEST_F(InstallSequenceTest, WithoutAWaitTitleClosesAtOnceAndInstallsNothing)
{
    // The archive is a good one, so the missing f.txt at the end can only come from the empty wait
    // title.
    MakeArchive(Path(QStringLiteral("u.zip")), {{QStringLiteral("f.txt"), "new"}});
    TUpdaterArgs args = Args({Path(QStringLiteral("u.zip"))});
    args.WaitTitle.clear();
    TScriptedHost host;

    RunInstall(args, host);
    OpenAtExit(args, host);

    // The log has no look and no archive in it. The window closes first, and a single pause of
    // 1000 ms separates that from opening the program.
    EXPECT_EQ(host.Log, (QStringList{"close", "pause", "open"}));
    EXPECT_EQ(host.Pauses, (std::vector<int>{1000}));
    EXPECT_EQ(host.Opened, QStringLiteral("app"));
    EXPECT_EQ(host.OpenedIn, args.InstallPath);
    EXPECT_FALSE(QFileInfo::exists(Path(QStringLiteral("install/f.txt"))));
}

TEST_F(InstallSequenceTest, WaitsOneSecondPerLookAndGivesUpAfterAHundredPauses)
{
    MakeArchive(Path(QStringLiteral("u.zip")), {{QStringLiteral("f.txt"), "new"}});
    const TUpdaterArgs args = Args({Path(QStringLiteral("u.zip"))});

    struct TCase {
        int GoneAtLook;  // 0: never
        // Equals the number of looks that still found the window, up to the limit. Gone at look 4
        // means looks 1 to 3 are each followed by a pause, and the fourth starts the installation.
        int Pauses;
        bool Installed;
    };
    // A time-out is a failure of its own (exit status 2).
    // Gone at once: no pause. Gone at the 101st look comes too late: the
    // hundredth pause has been made.
    for (const TCase c :
         {TCase{1, 0, true}, TCase{4, 3, true}, TCase{100, 99, true}, TCase{101, 100, false}, TCase{0, 100, false}}) {
        // Without this, f.txt from an earlier successful case would still be there when a time-out
        // case checks that nothing was installed.
        QDir(Path(QStringLiteral("install"))).removeRecursively();
        TScriptedHost host;
        host.WindowThere = [&c](int look) { return c.GoneAtLook == 0 || look < c.GoneAtLook; };

        const TInstallStatus status = RunInstall(args, host);

        SCOPED_TRACE(c.GoneAtLook);
        EXPECT_EQ(status, c.Installed ? TInstallStatus::Done : TInstallStatus::TimedOut);
        // Parentheses matter here: they build as many copies of 1000 as there were pauses, where
        // braces would make a list of two numbers.
        EXPECT_EQ(host.Pauses, std::vector<int>(std::size_t(c.Pauses), 1000));
        // One look more than pauses, in the time-out cases as well: after the hundredth pause
        // there is a 101st look, but even if the window is gone by then the update is given up.
        EXPECT_EQ(host.Looks, c.Pauses + 1);
        EXPECT_GE(host.MessagesProcessed, c.Pauses);
        EXPECT_EQ(host.Closed, 1);
        EXPECT_TRUE(host.Errors.isEmpty());
        EXPECT_EQ(QFileInfo::exists(Path(QStringLiteral("install/f.txt"))), c.Installed);
        if (c.Installed) {
            EXPECT_TRUE(host.Messages.isEmpty());
        } else {
            EXPECT_EQ(host.Messages, QStringList{QStringLiteral("Оновлення програми Редактор перервано !\r\n"
                                                                "Перевищено термін закриття програми.")});
            EXPECT_EQ(host.Log.back(), QStringLiteral("close"));
            OpenAtExit(args, host);  // the program is opened after a time-out too
            EXPECT_EQ(host.Opened, QStringLiteral("app"));
        }
    }
}

TEST_F(InstallSequenceTest, ArchivesGoInCommandLineOrderFromTheFirstArchivesFolder)
{
    // The archives lie in different folders and both hold shared.txt, so the test can tell which
    // folder is the working one and which archive has the last word.
    const QString first = Path(QStringLiteral("one/first.zip"));
    const QString second = Path(QStringLiteral("two/second.zip"));
    MakeArchive(first, {{QStringLiteral("shared.txt"), "from first"}, {QStringLiteral("a/only-first.txt"), "1"}});
    MakeArchive(second, {{QStringLiteral("shared.txt"), "from second"}, {QStringLiteral("b/only-second.txt"), "2"}});
    const TUpdaterArgs args = Args({first, second});
    TScriptedHost host;

    EXPECT_EQ(RunInstall(args, host), TInstallStatus::Done);

    EXPECT_EQ(host.Log, (QStringList{"look:Редактор", "archive", "archive", "close"}));
    // The second archive also starts in the folder of the first: the working folder is chosen once
    // and does not move along with the archives.
    EXPECT_EQ(host.FoldersAtTotal, (QStringList{Path(QStringLiteral("one")), Path(QStringLiteral("one"))}));
    EXPECT_EQ(ReadTree(args.InstallPath), (QMap<QString, QByteArray>{{QStringLiteral("shared.txt"), "from second"},
                                                                     {QStringLiteral("a/only-first.txt"), "1"},
                                                                     {QStringLiteral("b/only-second.txt"), "2"}}));
    EXPECT_EQ(host.ProgressKinds.front(), TProgressKind::TotalSize2Process);
    EXPECT_EQ(host.ProgressKinds.back(), TProgressKind::Finishing);
    // At least one round of message handling for every progress event.
    EXPECT_GE(host.MessagesProcessed, int(host.ProgressKinds.size()));  // the window stays responsive
    EXPECT_TRUE(host.Messages.isEmpty());
    EXPECT_TRUE(host.Errors.isEmpty());
}

// Once the last archive is written, the files are synced and renamed in,
// which takes a while: the gauge stays full through that until the window
// closes, and goes back to 0 % only when the update fails there.
TEST_F(InstallSequenceTest, GaugeStaysFullWhileTheFilesGoInUntilTheWindowCloses)
{
    MakeArchive(Path(QStringLiteral("a.zip")), {{QStringLiteral("f.txt"), "new f"}, {QStringLiteral("d/g.txt"), "g"}});
    MakeArchive(Path(QStringLiteral("b.zip")), {{QStringLiteral("h.txt"), QByteArray(70000, 'h')}});
    // A file of no bytes, and below an archive with a folder entry alone, add nothing to the
    // amount of data to write. The gauge still has to reach 100 % for them.
    MakeArchive(Path(QStringLiteral("empty.zip")), {{QStringLiteral("nothing.txt"), QByteArray()}});
    ASSERT_TRUE(RunPython(QStringLiteral(R"(
import sys, zipfile
with zipfile.ZipFile(sys.argv[1], 'w') as z:
    z.writestr('only-a-folder/', b'')
)"),
                          {Path(QStringLiteral("folder.zip"))}));
    struct TCase {
        QStringList Archives;
        bool FailRename;
    };
    for (const TCase& c :
         {TCase{{"a.zip"}, false}, TCase{{"a.zip", "b.zip"}, false}, TCase{{"b.zip", "a.zip"}, false},
          TCase{{"empty.zip"}, false}, TCase{{"a.zip", "folder.zip"}, false}, TCase{{"a.zip", "b.zip"}, true}}) {
        SCOPED_TRACE(c.Archives.join(QLatin1Char(' ')).toStdString() + (c.FailRename ? " failing" : ""));
        QDir(Path(QStringLiteral("install"))).removeRecursively();
        QStringList zips;
        for (const QString& a : c.Archives)
            zips << Path(a);
        const TUpdaterArgs args = Args(zips);
        TScriptedHost host;
        std::vector<int> percentWhileRenaming;
        // Called before a step is carried out; 0 lets it go ahead and an errno value makes it
        // fail. Here it also samples the gauge during the renames and the tidying after them.
        const TFaultHook hook = [&](const char* step, const QString&) {
            if (QLatin1String(step) == QLatin1String("rename") || QLatin1String(step) == QLatin1String("tidy"))
                percentWhileRenaming.push_back(host.Percent());
            return c.FailRename && QLatin1String(step) == QLatin1String("rename") ? EIO : 0;
        };

        // ExtractArchives is called directly because it accepts the hook. It leaves closing the
        // window to its caller, so the test does that itself on the next line.
        EXPECT_EQ(ExtractArchives(args, host, hook), !c.FailRename);
        host.CloseWindow();

        for (const int percent : percentWhileRenaming)
            EXPECT_EQ(percent, 100);
        if (c.FailRename) {
            // The gauge is already back at 0 when the error box appears, not only once the window
            // closes. There is one box, although two archives were given.
            EXPECT_EQ(host.PercentAtError, std::vector<int>{0});
            EXPECT_EQ(host.PercentAtClose, std::vector<int>{0});
        } else {
            EXPECT_TRUE(host.Errors.isEmpty());
            EXPECT_EQ(host.PercentAtClose, std::vector<int>{100});
        }
    }

    // And so through the whole sequence.
    TScriptedHost host;
    EXPECT_EQ(RunInstall(Args({Path(QStringLiteral("a.zip")), Path(QStringLiteral("b.zip"))}), host),
              TInstallStatus::Done);
    EXPECT_EQ(host.PercentAtClose, std::vector<int>{100});
}

// The archives are one update: a missing archive and a refused entry keep
// the good archive out too. Each faulty archive has its own box, which says
// that nothing was installed, and the updater ends with a failure.
TEST_F(InstallSequenceTest, AFailingArchiveKeepsTheWholeUpdateOutAndEachIsReported)
{
    const QString good = Path(QStringLiteral("good.zip"));
    MakeArchive(good, {{QStringLiteral("f.txt"), "new"}});
    const QString missing = Path(QStringLiteral("missing.zip"));
    const QString partly = Path(QStringLiteral("partly.zip"));
    ASSERT_TRUE(RunPython(QStringLiteral(R"(
import sys, zipfile
with zipfile.ZipFile(sys.argv[1], 'w') as z:
    z.writestr('../outside.txt', b'no')
    z.writestr('g.txt', b'yes')
)"),
                          {partly}));
    const TUpdaterArgs args = Args({good, missing, partly});
    // An old f.txt shows the difference between an update that was held back and one that replaced
    // the file.
    WriteTree(args.InstallPath, {{QStringLiteral("f.txt"), "old"}});
    TScriptedHost host;

    EXPECT_EQ(RunInstall(args, host), TInstallStatus::Failed);

    // Three archives but two boxes, in command line order: the good archive gets none, even though
    // it was not installed either.
    ASSERT_EQ(host.Errors.size(), 2);
    EXPECT_TRUE(host.Errors[0].contains(missing));
    EXPECT_TRUE(host.Errors[1].contains(partly));
    EXPECT_TRUE(host.Errors[1].contains(QStringLiteral("../outside.txt")));
    for (const QString& box : host.Errors)
        EXPECT_TRUE(box.endsWith(QStringLiteral("\r\nОновлення не встановлено, папку інсталяції залишено без змін.")));
    // g.txt is absent as well: an acceptable entry does not go in when another entry of its
    // archive is refused.
    EXPECT_EQ(ReadTree(args.InstallPath), (QMap<QString, QByteArray>{{QStringLiteral("f.txt"), "old"}}));
    EXPECT_EQ(host.Log.back(), QStringLiteral("close"));
}

TEST_F(InstallSequenceTest, UnusableFirstArchiveFolderStopsBeforeAnyArchive)
{
    const QString good = Path(QStringLiteral("good.zip"));
    MakeArchive(good, {{QStringLiteral("f.txt"), "new"}});

    // An empty name and a path through a folder that does not exist both leave the sequence
    // without a working folder. The good archive in second place does not rescue the run.
    for (const QString& first : {QString(), Path(QStringLiteral("no-such-folder/u.zip"))}) {
        TScriptedHost host;
        EXPECT_EQ(RunInstall(Args({first, good}), host), TInstallStatus::Failed);

        ASSERT_EQ(host.Errors.size(), 1);
        EXPECT_TRUE(host.Errors[0].startsWith(QStringLiteral("I/O error")));
        // No progress event at all, so the run stopped before the first archive was started.
        EXPECT_TRUE(host.ProgressKinds.empty());
        EXPECT_FALSE(QFileInfo::exists(Path(QStringLiteral("install/f.txt"))));
        EXPECT_EQ(host.Log.back(), QStringLiteral("close"));
    }
}

TEST_F(InstallSequenceTest, WithoutAPathArchivesGoToTheFirstArchivesFolder)
{
    const QString archive = Path(QStringLiteral("dl/u.zip"));
    MakeArchive(archive, {{QStringLiteral("f.txt"), "new"}});
    TUpdaterArgs args = Args({archive});
    // With no install folder given, the archive's own folder, dl, takes its place.
    args.InstallPath.clear();
    TScriptedHost host;

    RunInstall(args, host);

    EXPECT_EQ(ReadBytes(Path(QStringLiteral("dl/f.txt"))), QByteArray("new"));
    EXPECT_TRUE(host.Errors.isEmpty());
}

// As the updater is started: a relative "path" is where the first archive's
// folder leads, for the files and for the program opened at the end; a bare
// archive name is found in the start folder.
TEST_F(InstallSequenceTest, ARelativePathIsTakenFromTheFirstArchivesFolder)
{
    MakeArchive(Path(QStringLiteral("dl/u.zip")), {{QStringLiteral("f.txt"), "new"}});
    // v.zip exists only in start, while the install path is taken from dl. The second case
    // therefore fails if either name is resolved against the wrong folder.
    MakeArchive(Path(QStringLiteral("start/v.zip")), {{QStringLiteral("g.txt"), "second"}});
    struct TCase {
        const char* Start;
        QStringList Zips;
        const char* Path;
        const char* Installed;
    };
    // In the second case the first archive leads from start to dl, and "../app" from there gives
    // app. The last case has an absolute archive name and a path with "./" and a trailing slash,
    // and ends in dl/inst.
    for (const TCase& c :
         {TCase{"start", {"../dl/u.zip"}, "inst", "dl/inst"}, TCase{"start", {"../dl/u.zip", "v.zip"}, "../app", "app"},
          TCase{"dl", {"u.zip"}, "inst", "dl/inst"},
          TCase{"start", {Path(QStringLiteral("dl/u.zip"))}, "./inst/", "dl/inst"}}) {
        SCOPED_TRACE(std::string(c.Start) + " " + c.Zips.join(QLatin1Char(' ')).toStdString() + " " + c.Path);
        // start/inst is where "inst" would end up if it were taken from the start folder. It is
        // cleared here so that the check for its absence below means something.
        for (const char* folder : {"dl/inst", "app", "start/inst"})
            QDir(Path(QString::fromLatin1(folder))).removeRecursively();
        ASSERT_TRUE(QDir::setCurrent(Path(QString::fromLatin1(c.Start))));
        QStringList argv = {"/wait", "Редактор", "/path", QString::fromLatin1(c.Path), "/exec", "app"};
        for (const QString& zip : c.Zips)
            argv << "/zip" << zip;
        TUpdaterArgs args = ParseArguments(argv);
        // Has to come before RunInstall, which changes the current folder; after that, bare names
        // such as v.zip would be looked for in dl.
        ResolveAgainst(args, QDir::currentPath());
        TScriptedHost host;

        EXPECT_EQ(RunInstall(args, host), TInstallStatus::Done);
        OpenAtExit(args, host);

        // Removes "..", "./" and the trailing slash so that both paths can be compared as text.
        // The result is empty when the folder does not exist, which the next line catches.
        const QString installed = QFileInfo(Path(QString::fromLatin1(c.Installed))).canonicalFilePath();
        ASSERT_FALSE(installed.isEmpty());
        EXPECT_EQ(ReadBytes(QDir(installed).filePath(QStringLiteral("f.txt"))), QByteArray("new"));
        // ReadBytes returns nothing for a missing file, so cases with one archive expect an empty
        // result here.
        EXPECT_EQ(ReadBytes(QDir(installed).filePath(QStringLiteral("g.txt"))),
                  c.Zips.size() > 1 ? QByteArray("second") : QByteArray());
        EXPECT_FALSE(QFileInfo::exists(Path(QStringLiteral("start/inst"))));
        EXPECT_EQ(QFileInfo(host.OpenedIn).canonicalFilePath(), installed);
        EXPECT_TRUE(host.Errors.isEmpty());
    }
}

TEST_F(InstallSequenceTest, WindowGoneWithNothingToInstallClosesQuietly)
{
    TScriptedHost host;
    RunInstall(Args({}), host);

    // An empty archive list is not an error: the window is still waited for, but no archive starts
    // and no box is shown.
    EXPECT_EQ(host.Log, (QStringList{"look:Редактор", "close"}));
    EXPECT_TRUE(host.Messages.isEmpty());
}

TEST(OpenAtExit, OpensNothingWithoutAProgram)
{
    TScriptedHost host;
    OpenAtExit(TUpdaterArgs{}, host);
    // The log would also show a pause, so nothing is waited for when there is no program to open.
    EXPECT_TRUE(host.Log.isEmpty());
}

}  // namespace
