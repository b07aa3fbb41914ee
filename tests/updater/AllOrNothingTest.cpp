// The update as one unit: after any failure (refused entry, damaged data,
// full disk, a failed rename) the installation folder is byte for byte what
// it was, and nothing is ever written through a link found inside it.
#include "tests/updater/ArchiveFixtures.h"
#include "tests/updater/PythonArchives.h"
#include "tests/updater/UpdateFixture.h"
#include "updater/ZipExtract.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>

#include <sys/file.h>
#include <sys/mount.h>
#include <unistd.h>

namespace {

using namespace UpdateFixture;

struct TRun {
    TInstallResult Result;
    std::vector<TProgressKind> Events;
};

TRun Install(const QStringList& archives, const QString& install, const TFaultHook& faults = {})
{
    TRun run;
    run.Result = InstallArchives(
        archives, install, [&run](TProgressKind kind, qint64) { run.Events.push_back(kind); }, faults);
    return run;
}

// The failed entries, as "archive file name: entry".
QStringList FailedEntries(const TInstallResult& result)
{
    QStringList names;
    for (const TArchiveErrors& archive : result.Failed)
        for (const TExtractError& e : archive.Errors)
            names << QFileInfo(archive.Archive).fileName() + ": " + e.Entry;
    return names;
}

class AllOrNothingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!HavePython())
            GTEST_SKIP() << "python3 is needed to write the archives";
        ASSERT_TRUE(tmp.isValid());
        install = tmp.filePath(QStringLiteral("install"));
        archives = WriteArchives(tmp.path());
        ASSERT_EQ(archives.size(), 2);
    }

    QTemporaryDir tmp;
    QString install;
    QStringList archives;
};

TEST_F(AllOrNothingTest, BothArchivesGoInWholeAndLeaveNothingBehind)
{
    ResetInstallation(install);

    const TRun run = Install(archives, install);

    EXPECT_TRUE(run.Result.Installed);
    EXPECT_TRUE(run.Result.Failed.empty());
    // No temporary, kept old file or journal among them.
    EXPECT_EQ(ReadTree(install), InstalledFiles());
    EXPECT_TRUE(QFileInfo(QDir(install).filePath(QStringLiteral("docs"))).isDir());
    EXPECT_EQ(run.Events.front(), TProgressKind::TotalSize2Process);
    EXPECT_EQ(std::count(run.Events.begin(), run.Events.end(), TProgressKind::EndOfBatch), 1);
    EXPECT_EQ(run.Events.back(), TProgressKind::Finishing);
}

// Injected where a real file system cannot be made to fail on cue: a write
// or a rename into place refused, at the first, a middle and the last file.
TEST_F(AllOrNothingTest, AFailedWriteOrRenameAnywhereLeavesTheFolderAsItWas)
{
    struct TCase {
        const char* Step;
        const char* Path;
        int Error;
        const char* Archive;
    };
    for (const TCase& c :
         {TCase{"write", "app.bin", ENOSPC, "update1.zip"}, TCase{"write", "data/new/added.txt", EIO, "update2.zip"},
          TCase{"write", "readme.txt", ENOSPC, "update2.zip"}, TCase{"rename", "app.bin", EACCES, "update1.zip"},
          TCase{"rename", "data/new/added.txt", EIO, "update2.zip"},
          TCase{"rename", "readme.txt", EROFS, "update2.zip"}}) {
        SCOPED_TRACE(std::string(c.Step) + " " + c.Path);
        ResetInstallation(install);
        const QMap<QString, QByteArray> before = FolderSnapshot(install);
        int asked = 0;
        const TRun run = Install(archives, install, [&](const char* step, const QString& path) {
            if (QLatin1String(step) != QLatin1String(c.Step) || path != QLatin1String(c.Path))
                return 0;
            ++asked;
            return c.Error;
        });

        EXPECT_GE(asked, 1);
        EXPECT_FALSE(run.Result.Installed);
        EXPECT_EQ(FailedEntries(run.Result), QStringList{QString::fromLatin1(c.Archive) + ": " + c.Path});
        EXPECT_EQ(run.Result.Failed.front().Errors.front().Reason, qt_error_string(c.Error));
        EXPECT_EQ(FolderSnapshot(install), before);
    }
}

TEST_F(AllOrNothingTest, ADamagedEntryInEitherArchiveInstallsNothing)
{
    for (const QString& victim : WrittenInOrder()) {
        SCOPED_TRACE(victim.toStdString());
        const QStringList damaged = WriteArchives(tmp.filePath(QStringLiteral("damaged")));
        ASSERT_EQ(damaged.size(), 2);
        const int archive = NewFiles(1).contains(victim) && victim != QLatin1String("readme.txt") ? 0 : 1;
        ASSERT_TRUE(RunPython(PythonArchives::Damage, {damaged[archive], victim}));
        ResetInstallation(install);
        const QMap<QString, QByteArray> before = FolderSnapshot(install);

        const TRun run = Install(damaged, install);

        EXPECT_FALSE(run.Result.Installed);
        EXPECT_EQ(FailedEntries(run.Result), QStringList{QFileInfo(damaged[archive]).fileName() + ": " + victim});
        EXPECT_EQ(FolderSnapshot(install), before);
    }
}

// A folder that did not exist is not left behind either, nor the folders
// above it that had to be made for it.
TEST_F(AllOrNothingTest, AFailedUpdateIntoANewFolderLeavesNoFolder)
{
    const QString fresh = tmp.filePath(QStringLiteral("new/deep/install"));
    const TRun run = Install(archives, fresh, [](const char* step, const QString& path) {
        return QLatin1String(step) == QLatin1String("rename") && path == QLatin1String("readme.txt") ? EIO : 0;
    });

    EXPECT_FALSE(run.Result.Installed);
    EXPECT_FALSE(QFileInfo::exists(tmp.filePath(QStringLiteral("new"))));
}

// A real full disk: a small tmpfs (only root may mount one) holding the
// installation, filled up by the middle file.
TEST_F(AllOrNothingTest, AFullDiskLeavesTheFolderAsItWasAndFreesWhatItTook)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "mounting a small tmpfs needs root";
    const QString mountPoint = tmp.filePath(QStringLiteral("small-disk"));
    ASSERT_TRUE(QDir().mkpath(mountPoint));
    if (::mount("tmpfs", QFile::encodeName(mountPoint).constData(), "tmpfs", 0, "size=1m") != 0)
        GTEST_SKIP() << "cannot mount a tmpfs here: " << qt_error_string(errno).toStdString();
    struct TUnmount {
        QString Path;
        ~TUnmount() { ::umount2(QFile::encodeName(Path).constData(), MNT_DETACH); }
    } unmount{mountPoint};

    // 400 KiB of new bytes fit beside the 300 KiB old file; the next 500 KiB
    // do not.
    const QString src = tmp.filePath(QStringLiteral("big-src"));
    WriteTree(src, {{QStringLiteral("app.bin"), NoiseBytes(400 * 1024, 1)},
                    {QStringLiteral("lib/big.so"), NoiseBytes(500 * 1024, 2)},
                    {QStringLiteral("z-last.txt"), "last"}});
    const QString archive = tmp.filePath(QStringLiteral("big.zip"));
    ASSERT_TRUE(RunPython(MakeArchive, {archive, src, "app.bin", "lib/big.so", "z-last.txt"}));
    const QString target = QDir(mountPoint).filePath(QStringLiteral("install"));
    WriteTree(target, {{QStringLiteral("app.bin"), NoiseBytes(300 * 1024, 3)}, {QStringLiteral("keep.txt"), "keep"}});
    const QMap<QString, QByteArray> before = FolderSnapshot(mountPoint);

    const TRun run = Install({archive}, target);

    EXPECT_FALSE(run.Result.Installed);
    EXPECT_EQ(FailedEntries(run.Result), QStringList{QStringLiteral("big.zip: lib/big.so")});
    EXPECT_EQ(FolderSnapshot(mountPoint), before);

    // With room enough, the same update goes in.
    QFile::remove(QDir(target).filePath(QStringLiteral("keep.txt")));
    ASSERT_EQ(::mount("tmpfs", QFile::encodeName(mountPoint).constData(), "tmpfs", MS_REMOUNT, "size=2m"), 0);
    EXPECT_TRUE(Install({archive}, target).Result.Installed);
    EXPECT_EQ(ReadBytes(QDir(target).filePath(QStringLiteral("lib/big.so"))), NoiseBytes(500 * 1024, 2));
}

// Links planted inside the installation, to a folder and to files outside
// it (one of them dangling, so that following it would create a file): each
// entry that would pass through one is refused, nothing is installed and
// nothing outside changes.
TEST_F(AllOrNothingTest, LinksInsideTheInstallationAreNeverWrittenThrough)
{
    const QString outside = tmp.filePath(QStringLiteral("outside"));
    WriteTree(outside, {{QStringLiteral("conf.txt"), "outside file"}});
    QDir().mkpath(QDir(outside).filePath(QStringLiteral("lib")));
    WriteTree(install, {{QStringLiteral("ok.txt"), "old"}});
    const auto plant = [&](const char* link, const QString& target) {
        ASSERT_TRUE(QFile::link(target, QDir(install).filePath(QString::fromLatin1(link)))) << link;
    };
    plant("lib", QDir(outside).filePath(QStringLiteral("lib")));
    plant("conf.txt", QDir(outside).filePath(QStringLiteral("conf.txt")));
    plant("new.txt", QDir(outside).filePath(QStringLiteral("created.txt")));
    plant("share", outside);

    const QString src = tmp.filePath(QStringLiteral("links-src"));
    WriteTree(src, {{QStringLiteral("ok.txt"), "new"},
                    {QStringLiteral("lib/plugin.so"), "plugin"},
                    {QStringLiteral("conf.txt"), "conf"},
                    {QStringLiteral("new.txt"), "new"}});
    const QString archive = tmp.filePath(QStringLiteral("links.zip"));
    ASSERT_TRUE(RunPython(MakeArchive,
                          {archive, src, "ok.txt", "lib/plugin.so", "conf.txt", "new.txt", "share/", "share/sub/"}));
    const QMap<QString, QByteArray> outsideBefore = FolderSnapshot(outside);
    const QMap<QString, QByteArray> installBefore = FolderSnapshot(install);

    const TRun run = Install({archive}, install);

    EXPECT_FALSE(run.Result.Installed);
    QStringList refused = FailedEntries(run.Result);
    refused.sort();
    EXPECT_EQ(refused, (QStringList{"links.zip: conf.txt", "links.zip: lib/plugin.so", "links.zip: new.txt",
                                    "links.zip: share/", "links.zip: share/sub/"}));
    for (const TExtractError& e : run.Result.Failed.front().Errors)
        EXPECT_TRUE(e.Reason.contains(QStringLiteral("символьн")))
            << e.Entry.toStdString() << ": " << e.Reason.toStdString();
    EXPECT_EQ(FolderSnapshot(outside), outsideBefore);
    EXPECT_EQ(FolderSnapshot(install), installBefore);
    EXPECT_TRUE(run.Events.empty()) << "refused before anything was written";
}

// A link swapped in for a folder after the entries were checked (here while
// the first file is written) is not followed either.
TEST_F(AllOrNothingTest, ALinkSwappedInWhileWritingIsNotFollowed)
{
    const QString outside = tmp.filePath(QStringLiteral("outside"));
    QDir().mkpath(outside);
    ResetInstallation(install);
    const QString data = QDir(install).filePath(QStringLiteral("data"));

    bool swapped = false;
    const TRun run = Install(archives, install, [&](const char* step, const QString&) {
        if (!swapped && QLatin1String(step) == QLatin1String("write")) {
            swapped = true;
            QDir(data).removeRecursively();
            QFile::link(outside, data);
        }
        return 0;
    });

    ASSERT_TRUE(swapped);
    EXPECT_FALSE(run.Result.Installed);
    EXPECT_EQ(FailedEntries(run.Result), QStringList{QStringLiteral("update1.zip: data/table.txt")});
    EXPECT_TRUE(FolderSnapshot(outside).isEmpty());
    EXPECT_EQ(ReadTree(install), (QMap<QString, QByteArray>{{QStringLiteral("app.bin"), OldFiles()["app.bin"]},
                                                            {QStringLiteral("readme.txt"), OldFiles()["readme.txt"]}}));
}

// A journal that a live run holds is not taken for a killed run's: the
// second updater leaves the folder alone.
TEST_F(AllOrNothingTest, ASecondUpdaterLeavesAnUpdateUnderWayAlone)
{
    ResetInstallation(install);
    const QString journal = QDir(install).filePath(QStringLiteral(".updater-journal"));
    WriteTree(install, {{QStringLiteral(".updater-journal"), "glyphsmith-updater-journal 1\n"}});
    QFile held(journal);
    ASSERT_TRUE(held.open(QIODevice::ReadWrite));
    ASSERT_EQ(::flock(held.handle(), LOCK_EX), 0);
    const QMap<QString, QByteArray> before = FolderSnapshot(install);

    const TRun run = Install(archives, install);

    EXPECT_FALSE(run.Result.Installed);
    EXPECT_TRUE(run.Result.FolderError.contains(QStringLiteral("інша програма")))
        << run.Result.FolderError.toStdString();
    EXPECT_EQ(FolderSnapshot(install), before);
}

// The same path as a file and as a folder, in one update, cannot both go
// in; nor can a file take the name of the update's own journal.
TEST_F(AllOrNothingTest, NamesTheUpdateCannotTakeAreRefused)
{
    const QString src = tmp.filePath(QStringLiteral("clash-src"));
    WriteTree(src, {{QStringLiteral("tools"), "a file"}, {QStringLiteral("other/tools.txt"), "x"}});
    WriteTree(src + "2", {{QStringLiteral("tools/run"), "below it"}, {QStringLiteral(".updater-journal"), "mine"}});
    const QString first = tmp.filePath(QStringLiteral("clash1.zip"));
    const QString second = tmp.filePath(QStringLiteral("clash2.zip"));
    ASSERT_TRUE(RunPython(MakeArchive, {first, src, "tools", "other/tools.txt"}));
    ASSERT_TRUE(RunPython(MakeArchive, {second, src + "2", "tools/run", ".updater-journal"}));
    ResetInstallation(install);
    const QMap<QString, QByteArray> before = FolderSnapshot(install);

    const TRun run = Install({first, second}, install);

    EXPECT_FALSE(run.Result.Installed);
    EXPECT_EQ(FailedEntries(run.Result),
              (QStringList{QStringLiteral("clash1.zip: tools"), QStringLiteral("clash2.zip: .updater-journal")}));
    EXPECT_EQ(FolderSnapshot(install), before);
}

}  // namespace
