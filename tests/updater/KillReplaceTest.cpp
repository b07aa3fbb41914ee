// The updater killed while it installs: each file of the installation is
// always the old one or the new one, and the next run undoes the interrupted
// update (or finishes it, once every new file was in place), so that the
// folder is byte for byte the old installation or the new one, never a mix.
#include "tests/updater/ArchiveFixtures.h"
#include "tests/common/KillMoments.h"
#include "tests/updater/UpdateFixture.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdlib>

namespace {

const QString Helper = QStringLiteral(EXTRACT_HELPER_PATH);

std::vector<std::string> HelperArgs(const QString& install, const QStringList& archives)
{
    std::vector<std::string> argv = {EXTRACT_HELPER_PATH, install.toStdString()};
    for (const QString& a : archives)
        argv.push_back(a.toStdString());
    return argv;
}

// Runs the helper to completion; its output, or "failed" when it did not
// end with 0.
QString RunHelper(const QString& install, const QStringList& archives = {})
{
    QProcess p;
    p.start(Helper, QStringList{install} + archives);
    if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return QStringLiteral("failed");
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

// Right after a kill: each file is old or new (a file new to the
// installation may not be there yet), and what else is there is the
// update's own: temporaries, kept old files and the journal.
void ExpectEachFileOldOrNew(const QString& install, const QMap<QString, QByteArray>& oldFiles,
                            const QMap<QString, QByteArray>& newFiles, const std::string& when)
{
    static const QRegularExpression own(
        QStringLiteral("(^|/)\\.[^/]+\\.(new|old)-[A-Za-z0-9]{8}$|^\\.updater-journal$"));
    const QMap<QString, QByteArray> now = ReadTree(install);
    for (auto it = now.begin(); it != now.end(); ++it) {
        const QString& name = it.key();
        if (own.match(name).hasMatch())
            continue;
        const bool isOld = oldFiles.contains(name) && it.value() == oldFiles[name];
        const bool isNew = newFiles.contains(name) && it.value() == newFiles[name];
        EXPECT_TRUE(isOld || isNew) << when << ": " << name.toStdString() << " is neither old nor new ("
                                    << it.value().size() << " bytes)";
    }
    for (auto it = oldFiles.begin(); it != oldFiles.end(); ++it)
        EXPECT_TRUE(now.contains(it.key())) << when << ": " << it.key().toStdString() << " is gone";
}

struct TKillEnv {
    explicit TKillEnv(const QString& at) { ::setenv("UPDATER_KILL_AT", at.toUtf8().constData(), 1); }
    ~TKillEnv() { ::unsetenv("UPDATER_KILL_AT"); }
};

// Killed at chosen steps: while writing the first, a middle and the last
// new file, while renaming them into place, and while tidying up after the
// last was in.
TEST(KillReplace, KilledAtAnyStepTheNextRunUndoesOrFinishesTheUpdate)
{
    using namespace UpdateFixture;
    if (!HavePython())
        GTEST_SKIP() << "python3 is needed to write the archives";
    QTemporaryDir work;
    ASSERT_TRUE(work.isValid());
    const QStringList archives = WriteArchives(work.path());
    ASSERT_EQ(archives.size(), 2);
    const QString install = work.filePath(QStringLiteral("install"));

    // The folder as it is before and after an update that is not disturbed.
    ResetInstallation(install);
    const QMap<QString, QByteArray> before = FolderSnapshot(install);
    ASSERT_EQ(RunHelper(install, archives), QString());
    const QMap<QString, QByteArray> after = FolderSnapshot(install);
    ASSERT_EQ(ReadTree(install), InstalledFiles());

    struct TCase {
        const char* At;
        const char* Recovery;
    };
    for (const TCase& c : {TCase{"write:app.bin", "undone"}, TCase{"write:data/new/added.txt", "undone"},
                           TCase{"write:readme.txt", "undone"}, TCase{"rename:app.bin", "undone"},
                           TCase{"rename:data/new/added.txt", "undone"}, TCase{"rename:readme.txt", "undone"},
                           TCase{"tidy:app.bin", "finished"}, TCase{"tidy:readme.txt", "finished"}}) {
        SCOPED_TRACE(c.At);
        ResetInstallation(install);
        {
            const TKillEnv kill(QString::fromLatin1(c.At));
            ASSERT_EQ(RunAndKill(HelperArgs(install, archives), std::chrono::microseconds(-1)).ExitCode, -1)
                << "the helper should have been killed";
        }
        ExpectEachFileOldOrNew(install, OldFiles(), InstalledFiles(), c.At);
        EXPECT_TRUE(QFileInfo::exists(QDir(install).filePath(QStringLiteral(".updater-journal"))));

        EXPECT_EQ(RunHelper(install), QString::fromLatin1(c.Recovery));
        EXPECT_EQ(FolderSnapshot(install), QLatin1String(c.Recovery) == QLatin1String("undone") ? before : after);

        // And the update itself goes in on the next try.
        EXPECT_EQ(RunHelper(install, archives), QString());
        EXPECT_EQ(FolderSnapshot(install), after);
    }
}

// Killed at moments spread over a whole run, with a file large enough that
// many moments fall while it is written.
TEST(KillReplace, KilledAtAnyMomentTheFolderEndsOldOrNewNeverAMix)
{
    if (!HavePython())
        GTEST_SKIP() << "python3 is needed to write the archive";
    QTemporaryDir work;
    ASSERT_TRUE(work.isValid());
    const QString src = work.filePath("src");
    const QString install = work.filePath("install");
    const QString archive = work.filePath("update.zip");
    const QMap<QString, QByteArray> oldFiles = {{QStringLiteral("a.txt"), "old a"},
                                                {QStringLiteral("data/big.bin"), NoiseBytes(20'000'000, 1)}};
    const QMap<QString, QByteArray> newFiles = {{QStringLiteral("a.txt"), "new a"},
                                                {QStringLiteral("data/big.bin"), NoiseBytes(24'000'000, 2)},
                                                {QStringLiteral("z/new.txt"), "new file"}};
    WriteTree(src, newFiles);
    ASSERT_TRUE(RunPython(QStringLiteral(R"(
import sys, zipfile
with zipfile.ZipFile(sys.argv[2], 'w', zipfile.ZIP_DEFLATED, compresslevel=1) as z:
    for name in ['a.txt', 'data/big.bin', 'z/new.txt']:
        z.write(sys.argv[1] + '/' + name, name)
)"),
                          {src, archive}));

    const auto reset = [&] {
        QDir(install).removeRecursively();
        WriteTree(install, oldFiles);
    };
    reset();
    const QMap<QString, QByteArray> before = FolderSnapshot(install);
    // The quickest of three whole runs: on a loaded machine one slow first run
    // would put most kill moments after the end of the later, quicker ones.
    auto whole = std::chrono::microseconds::max();
    for (int run = 0; run < 3; ++run) {
        reset();
        const auto start = std::chrono::steady_clock::now();
        ASSERT_EQ(RunAndKill(HelperArgs(install, {archive}), std::chrono::microseconds(-1)).ExitCode, 0);
        whole = std::min(
            whole, std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start));
    }
    const QMap<QString, QByteArray> after = FolderSnapshot(install);
    ASSERT_EQ(ReadTree(install), (QMap<QString, QByteArray>{{QStringLiteral("a.txt"), "new a"},
                                                            {QStringLiteral("data/big.bin"), newFiles["data/big.bin"]},
                                                            {QStringLiteral("z/new.txt"), "new file"}}));

    int killed = 0, undone = 0;
    for (const std::chrono::microseconds moment : SpreadMoments(whole, 25)) {
        const std::string when = "killed after " + std::to_string(moment.count()) + " us";
        reset();
        killed += RunAndKill(HelperArgs(install, {archive}), moment).Killed ? 1 : 0;
        ExpectEachFileOldOrNew(install, oldFiles, newFiles, when);

        const QString recovered = RunHelper(install);
        ASSERT_NE(recovered, QStringLiteral("failed")) << when;
        undone += recovered == QLatin1String("undone") ? 1 : 0;
        const QMap<QString, QByteArray> now = FolderSnapshot(install);
        EXPECT_TRUE(now == before || now == after) << when << ": the folder is a mix after recovery";
        if (recovered == QLatin1String("undone")) {
            EXPECT_EQ(now, before) << when;
        }
    }
    EXPECT_GE(killed, 5) << "a good share of the moments should fall inside the run";
    ::testing::Test::RecordProperty("undone", undone);

    reset();
    EXPECT_EQ(RunHelper(install, {archive}), QString());
    EXPECT_EQ(FolderSnapshot(install), after);
}

}  // namespace
