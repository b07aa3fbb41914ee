// glbtool convert writing a large library over an existing one, killed at
// moments spread over the whole run: the target is always byte for byte the
// old library or the new one, nothing else is left in the folder, and the
// next save goes through.
#include "tests/common/KillMoments.h"
#include "library/LibraryFile.h"
#include "platform/SafeFile.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <random>
#include <regex>

#include <csignal>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

TGisSymbols MakeLibrary(int symbols, uint32_t seed)
{
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int32_t> coord(-50000, 50000);
    TGisSymbols lib;
    lib.Items.resize(std::size_t(symbols));
    for (int i = 0; i < symbols; ++i) {
        TGisSymbol& s = lib.Items[std::size_t(i)];
        s.Code = i + 1;
        s.Number = i + 1;
        for (int k = 0; k < 10; ++k) {
            std::vector<TPoint> pts(8);
            for (TPoint& p : pts)
                p = {coord(rng), coord(rng)};
            s.Strokes.push_back(MakeStroke(uint8_t(k % 3), std::move(pts)));
        }
    }
    return lib;
}

QByteArray Bytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void Put(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

// The folder's files, hidden ones too, sorted byte-wise.
std::vector<std::string> FilesIn(const QString& folder)
{
    std::vector<std::string> names;
    for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System))
        names.push_back(name.toStdString());
    std::sort(names.begin(), names.end());
    return names;
}

using TNames = std::vector<std::string>;

}  // namespace

TEST(KillSave, ConvertKilledAnywhereLeavesOldOrNewLibrary)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString source = dir.filePath("new.glb");
    const QString target = dir.filePath("lib.glb");
    // About 20 MB over 17 MB: different lengths and contents, so any mix shows.
    ASSERT_TRUE(WriteLibrary(source.toStdString(), MakeLibrary(18000, 2)).Ok);
    ASSERT_TRUE(WriteLibrary(target.toStdString(), MakeLibrary(15000, 1)).Ok);
    const QByteArray oldBytes = Bytes(target);
    const QByteArray newBytes = Bytes(source);
    ASSERT_GT(newBytes.size(), 20'000'000);

    const std::vector<std::string> argv = {GLBTOOL_PATH, "convert", source.toStdString(), target.toStdString()};
    // The quickest of three whole runs gives the time the kills are spread
    // over: on a loaded machine one slow run would put most moments after the
    // end of the later, quicker ones.
    auto whole = std::chrono::microseconds::max();
    for (int run = 0; run < 3; ++run) {
        Put(target, oldBytes);
        const auto start = std::chrono::steady_clock::now();
        ASSERT_EQ(RunAndKill(argv, std::chrono::microseconds(-1)).ExitCode, 0);
        whole = std::min(
            whole, std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start));
    }
    ASSERT_EQ(Bytes(target), newBytes);

    int killed = 0;
    int leftTemporaries = 0;
    for (const std::chrono::microseconds moment : SpreadMoments(whole, 30)) {
        Put(target, oldBytes);
        const TChildEnd end = RunAndKill(argv, moment);
        killed += end.Killed ? 1 : 0;
        const QByteArray now = Bytes(target);
        EXPECT_TRUE(now == oldBytes || now == newBytes)
            << "killed after " << moment.count() << " us: " << now.size() << " bytes, neither library";
        // A kill between naming the finished temporary file and renaming it
        // over the library may leave it (".lib.glb.saving-RRRRRR-DIGEST");
        // nothing else may be left, and the next save removes it.
        TNames others;
        for (const std::string& name : FilesIn(dir.path())) {
            if (std::regex_match(name, std::regex(R"(\.lib\.glb\.saving-[A-Za-z0-9]{6}-[0-9a-f]{16})")))
                ++leftTemporaries;
            else
                others.push_back(name);
        }
        EXPECT_EQ(others, (TNames{"lib.glb", "new.glb"})) << "killed after " << moment.count() << " us";
    }
    EXPECT_GE(killed, 6) << "a good share of the moments should fall inside the run";
    ::testing::Test::RecordProperty("left_temporaries", leftTemporaries);

    // The next save after all those kills goes through and leaves nothing
    // but the library.
    Put(target, oldBytes);
    EXPECT_EQ(RunAndKill(argv, std::chrono::microseconds(-1)).ExitCode, 0);
    EXPECT_EQ(Bytes(target), newBytes);
    EXPECT_EQ(FilesIn(dir.path()), (TNames{"lib.glb", "new.glb"}));
}

// The temporaries of killed saves go with the next save into the folder
// (another process: each cleans a folder once), but not one whose writer still
// lives (it holds a lock on it), nor anything that only looks like one: a
// user's file of the same name form, one with a made-up digest, a copy of a
// real temporary under its name.
TEST(KillSave, NextSaveRemovesOnlyTheTemporariesOfDeadSaves)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString target = dir.filePath("lib.glb");
    const QString source = dir.filePath("new.glb");
    ASSERT_TRUE(WriteLibrary(target.toStdString(), MakeLibrary(3, 1)).Ok);
    ASSERT_TRUE(WriteLibrary(source.toStdString(), MakeLibrary(4, 2)).Ok);
    const auto temporaries = [&] {
        TNames found;
        for (const std::string& name : FilesIn(dir.path()))
            if (name.rfind(".lib.glb.saving-", 0) == 0)
                found.push_back(name);
        return found;
    };
    // A save killed after its first bytes, with a named temporary.
    const pid_t dead = ::fork();
    ASSERT_GE(dead, 0);
    if (dead == 0) {
        TSafeFile file(target);
        file.SetUnnamedTemporary(false);
        if (file.Open() && file.Write("half", 4))
            ::raise(SIGKILL);
        ::_exit(1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(dead, &status, 0), dead);
    const TNames left = temporaries();
    ASSERT_EQ(left.size(), 1u);
    // One still being written: its writer waits for the test's word.
    int ready[2], finish[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(finish), 0);
    const pid_t alive = ::fork();
    ASSERT_GE(alive, 0);
    if (alive == 0) {
        TSafeFile file(target);
        file.SetUnnamedTemporary(false);
        char c = 0;
        if (file.Open() && file.Write("being written", 13) && ::write(ready[1], "r", 1) == 1)
            (void)::read(finish[0], &c, 1);
        ::_exit(0);
    }
    char c = 0;
    ASSERT_EQ(::read(ready[0], &c, 1), 1);
    TNames both = temporaries();
    ASSERT_EQ(both.size(), 2u);
    const std::string aliveName = both[0] == left[0] ? both[1] : both[0];
    // Look-alikes.
    const TNames lookAlikes = {".lib.glb.saving-backup", ".lib.glb.saving-Ab3dE9-0123456789abcdef",
                               ".other.glb.saving-Ab3dE9-0123456789abcdef"};
    for (const std::string& name : lookAlikes)
        Put(dir.filePath(QString::fromStdString(name)), "the user's own");
    const QString copied = dir.filePath(QString::fromStdString(left[0]));
    const QByteArray deadBytes = Bytes(copied);
    ASSERT_TRUE(QFile::rename(copied, copied + ".keep"));
    ASSERT_TRUE(QFile::copy(copied + ".keep", copied));
    const std::string copyName = left[0];
    // The real one of the killed save, back beside the copy under another
    // name of the same form made by a second killed save.
    const pid_t dead2 = ::fork();
    ASSERT_GE(dead2, 0);
    if (dead2 == 0) {
        TSafeFile file(target);
        file.SetUnnamedTemporary(false);
        if (file.Open() && file.Write("half", 4))
            ::raise(SIGKILL);
        ::_exit(1);
    }
    ASSERT_EQ(::waitpid(dead2, &status, 0), dead2);
    const TNames before = FilesIn(dir.path());

    const std::vector<std::string> argv = {GLBTOOL_PATH, "convert", source.toStdString(), target.toStdString()};
    ASSERT_EQ(RunAndKill(argv, std::chrono::microseconds(-1)).ExitCode, 0);
    ASSERT_EQ(::write(finish[1], "f", 1), 1);
    ASSERT_EQ(::waitpid(alive, &status, 0), alive);

    TNames expected = lookAlikes;
    for (const std::string& name :
         {aliveName, copyName, copyName + ".keep", std::string("lib.glb"), std::string("new.glb")})
        expected.push_back(name);
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(FilesIn(dir.path()), expected) << "the second killed save's temporary goes, nothing else";
    EXPECT_EQ(before.size(), expected.size() + 1);
    for (const std::string& name : lookAlikes)
        EXPECT_EQ(Bytes(dir.filePath(QString::fromStdString(name))), "the user's own") << name;
    EXPECT_EQ(Bytes(copied), deadBytes);
    TGisSymbols back;
    ASSERT_TRUE(ReadLibrary(target.toStdString(), back, false).Ok);
    EXPECT_EQ(back.Items.size(), 4u);
}
