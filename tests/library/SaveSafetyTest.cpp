// What the library file's backup and save promise when things go wrong: a
// link planted at the backup's name, a backup or save that fails (injected
// at each step of the safe writer, and on a real full disk where the test may
// mount one), a save killed half way, names as long as the system allows, and
// the stamp that tells a file changed by someone else.
#include "tests/library/GlbBytes.h"
#include "tests/common/KillMoments.h"
#include "library/LibraryFile.h"
#include "platform/SafeFile.h"
#include "tests/common/SmallDisk.h"
#include "platform/TaskControl.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <thread>

#include <sys/stat.h>
#include <sys/xattr.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// A failure of the safe writer for the life of the object.
class TInjectedFault {
public:
    explicit TInjectedFault(std::function<int(TSafeFileStep)> fault) { TSafeFile::SetFaultForTests(std::move(fault)); }
    ~TInjectedFault() { TSafeFile::SetFaultForTests({}); }
};

TGisSymbols MakeLibrary(int symbols, int points)
{
    TGisSymbols lib;
    std::memcpy(lib.Signature, "GISSYMBOL6", 10);
    lib.Items.resize(std::size_t(symbols));
    lib.Count = symbols;
    for (int i = 0; i < symbols; ++i) {
        TGisSymbol& s = lib.Items[std::size_t(i)];
        s.Code = i + 1;
        std::vector<TPoint> pts(static_cast<std::size_t>(points));
        for (int k = 0; k < points; ++k)
            pts[std::size_t(k)] = {i * 7 + k, k - i};
        s.Strokes.push_back(MakeStroke(1, std::move(pts)));
    }
    return lib;
}

mode_t LinkMode(const std::string& path)
{
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 ? st.st_mode : 0;
}

class SaveSafetyTest : public ::testing::Test {
protected:
    QTemporaryDir Dir;
    std::string Path(const std::string& name) const { return Dir.filePath(QString::fromStdString(name)).toStdString(); }
    QStringList Files() const
    {
        return QDir(Dir.path())
            .entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    }
    // A library file of `symbols` symbols, saved under `name`; its bytes.
    std::string SaveLibrary(const std::string& name, int symbols, int points = 4) const
    {
        EXPECT_TRUE(WriteLibrary(Path(name), MakeLibrary(symbols, points)).Ok);
        return ReadWholeFile(Path(name));
    }
};

// ---------------------------------------------------------------- backup

// Another user of a shared folder plants NAME.bak as a link to the victim's
// file: the load replaces the link, and the linked file keeps its bytes and
// its mode. A hard link is a directory entry like any other.
TEST_F(SaveSafetyTest, ALinkPlantedAtTheBackupNameIsReplacedNotWrittenThrough)
{
    const std::string notes = Path("notes.txt");
    for (const bool symbolic : {true, false}) {
        SCOPED_TRACE(symbolic ? "symbolic link" : "hard link");
        fs::remove(Path("lib.bak"));
        TGlbBytes().Raw("my private notes").Save(notes);
        ASSERT_EQ(::chmod(notes.c_str(), 0600), 0);
        if (symbolic)
            fs::create_symlink(notes, Path("lib.bak"));
        else
            fs::create_hard_link(notes, Path("lib.bak"));
        const std::string library = SaveLibrary("lib.glb", 3);
        ASSERT_EQ(::chmod(Path("lib.glb").c_str(), 0640), 0);

        TGisSymbols lib;
        const TFileResult r = ReadLibrary(Path("lib.glb"), lib);
        ASSERT_TRUE(r.Ok) << r.Message;
        EXPECT_TRUE(r.BackupError.empty()) << r.BackupError;
        EXPECT_EQ(ReadWholeFile(notes), "my private notes");
        EXPECT_EQ(LinkMode(notes) & 07777, 0600u);
        EXPECT_TRUE(S_ISREG(LinkMode(Path("lib.bak"))));
        EXPECT_EQ(LinkMode(Path("lib.bak")) & 07777, 0640u) << "the library's mode";
        EXPECT_EQ(ReadWholeFile(Path("lib.bak")), library);
    }
    EXPECT_EQ(Files(), (QStringList{"lib.bak", "lib.glb", "notes.txt"}));
}

// A backup that cannot be made, at any step, leaves the old backup byte for
// byte and nothing else; the load succeeds and says why once.
TEST_F(SaveSafetyTest, ABackupThatCannotBeMadeIsReportedAndTheLoadGoesOn)
{
    const std::string library = SaveLibrary("lib.glb", 5);
    TGlbBytes().Raw("the good old backup").Save(Path("lib.bak"));
    for (const TSafeFileStep failing :
         {TSafeFileStep::Open, TSafeFileStep::Reserve, TSafeFileStep::Write, TSafeFileStep::Commit}) {
        SCOPED_TRACE(int(failing));
        const TInjectedFault fault([failing](TSafeFileStep step) { return step == failing ? ENOSPC : 0; });
        TGisSymbols lib;
        const TFileResult r = ReadLibrary(Path("lib.glb"), lib);
        ASSERT_TRUE(r.Ok);
        EXPECT_EQ(lib.Count, 5);
        EXPECT_EQ(r.BackupError, "Резервная копия " + Path("lib.bak") + " не создана: " + std::strerror(ENOSPC) + ".");
        EXPECT_EQ(ReadWholeFile(Path("lib.bak")), "the good old backup");
        EXPECT_EQ(Files(), (QStringList{"lib.bak", "lib.glb"}));
    }
    // Something that is never replaced stands at the backup's name.
    fs::remove(Path("lib.bak"));
    fs::create_directory(Path("lib.bak"));
    TGisSymbols lib;
    const TFileResult r = ReadLibrary(Path("lib.glb"), lib);
    ASSERT_TRUE(r.Ok);
    EXPECT_NE(r.BackupError.find(std::strerror(EISDIR)), std::string::npos) << r.BackupError;
    EXPECT_TRUE(fs::is_directory(Path("lib.bak")));
    EXPECT_EQ(ReadWholeFile(Path("lib.glb")), library);
}

// A real full disk: the copy fails for want of room, the old backup stays
// whole, and no half copy is left to eat the room the next save needs.
TEST_F(SaveSafetyTest, OnAFullDiskTheOldBackupSurvives)
{
    TSmallDisk disk(512);
    if (!disk.Ok())
        GTEST_SKIP() << disk.Reason().toStdString();
    const std::string file = disk.FilePath("lib.glb").toStdString();
    const std::string backup = disk.FilePath("lib.bak").toStdString();
    ASSERT_TRUE(WriteLibrary(file, MakeLibrary(200, 20)).Ok);  // about 60 KB
    const std::string library = ReadWholeFile(file);
    TGlbBytes().Raw("the good old backup").Save(backup);
    disk.Fill();

    TGisSymbols lib;
    const TFileResult r = ReadLibrary(file, lib);
    ASSERT_TRUE(r.Ok);
    EXPECT_EQ(r.BackupError, "Резервная копия " + backup + " не создана: " + std::strerror(ENOSPC) + ".");
    EXPECT_EQ(ReadWholeFile(backup), "the good old backup");
    EXPECT_EQ(ReadWholeFile(file), library);
    EXPECT_EQ(QDir(disk.Path()).entryList(QDir::Files | QDir::Hidden), (QStringList{".filler", "lib.bak", "lib.glb"}));
}

// A load killed at any moment of its backup leaves the old backup or the new
// one, byte for byte.
TEST_F(SaveSafetyTest, ALoadKilledWhileItCopiesLeavesTheOldBackupOrTheNew)
{
    const std::string library = SaveLibrary("big.glb", 2000, 500);  // about 8 MB
    const std::string old = "the good old backup";
    using namespace std::chrono;
    const auto start = steady_clock::now();
    TGisSymbols probe;
    ASSERT_TRUE(ReadLibrary(Path("big.glb"), probe).Ok);
    const auto took = duration_cast<microseconds>(steady_clock::now() - start);

    int sawOld = 0, sawNew = 0;
    for (const microseconds moment : SpreadMoments(took, 12)) {
        TGlbBytes().Raw(old).Save(Path("big.bak"));
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            TGisSymbols lib;
            ReadLibrary(Path("big.glb"), lib);
            ::_exit(0);
        }
        std::this_thread::sleep_for(moment);
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        const std::string backup = ReadWholeFile(Path("big.bak"));
        ASSERT_TRUE(backup == old || backup == library) << "a backup of " << backup.size() << " bytes";
        (backup == old ? sawOld : sawNew)++;
    }
    EXPECT_GT(sawOld, 0) << "no kill came before the backup was in place";
    // What a killed copy left beside it goes with the next save of the backup.
    TGisSymbols lib;
    ASSERT_TRUE(ReadLibrary(Path("big.glb"), lib).Ok);
    EXPECT_EQ(Files(), (QStringList{"big.bak", "big.glb"}));
}

// ---------------------------------------------------------------- saving

// A write that fails after several buffers have gone to the writing thread,
// or at the last step: the old file whole, nothing else left, and the
// message names the cause.
TEST_F(SaveSafetyTest, ASaveThatFailsOnTheWayKeepsTheOldFileWhole)
{
    const std::string old = SaveLibrary("keep.glb", 3);
    const TGisSymbols big = MakeLibrary(3000, 500);  // about 12 MB: three buffers
    struct TCase {
        const char* What;
        TSafeFileStep Step;
        int After;  // steps of that kind that go through first
        int Error;
    };
    const std::vector<TCase> cases = {
        {"third buffer", TSafeFileStep::Write, 2, ENOSPC},
        {"first buffer", TSafeFileStep::Write, 0, EIO},
        {"flush to disk", TSafeFileStep::Commit, 0, EDQUOT},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.What);
        std::atomic<int> seen{0};
        const TInjectedFault fault(
            [&](TSafeFileStep step) { return step == c.Step && seen++ >= c.After ? c.Error : 0; });
        const TFileResult r = WriteLibrary(Path("keep.glb"), big);
        EXPECT_FALSE(r.Ok);
        EXPECT_EQ(r.Error, TFileError::CannotWrite);
        EXPECT_EQ(r.Detail, std::strerror(c.Error));
        EXPECT_EQ(r.Message, "Невозможно открыть файл " + Path("keep.glb") + " !\n" + std::strerror(c.Error) +
                                 ". Прежний файл не изменён.");
        EXPECT_EQ(ReadWholeFile(Path("keep.glb")), old);
        EXPECT_EQ(Files(), QStringList{"keep.glb"});
    }
}

// A real full disk: the save is refused before it writes, the old file stays.
TEST_F(SaveSafetyTest, OnAFullDiskASaveIsRefusedAndTheOldFileStays)
{
    TSmallDisk disk(512);
    if (!disk.Ok())
        GTEST_SKIP() << disk.Reason().toStdString();
    const std::string file = disk.FilePath("lib.glb").toStdString();
    ASSERT_TRUE(WriteLibrary(file, MakeLibrary(10, 4)).Ok);
    const std::string old = ReadWholeFile(file);
    disk.Fill();
    const TFileResult r = WriteLibrary(file, MakeLibrary(100, 50));
    EXPECT_FALSE(r.Ok);
    EXPECT_EQ(r.Detail, std::strerror(ENOSPC));
    EXPECT_EQ(ReadWholeFile(file), old);
    EXPECT_EQ(QDir(disk.Path()).entryList(QDir::Files | QDir::Hidden), (QStringList{".filler", "lib.glb"}));
}

// Where the folder takes no temporary file and the library is written in
// place: without room for the whole new file nothing is written, on a real
// full disk and with the reservation failing by injection. Root may create
// files anywhere, so the save runs in a child that has given up root.
TEST_F(SaveSafetyTest, WrittenInPlaceWithoutRoomNothingIsWritten)
{
    struct TCase {
        const char* What;
        bool RealDisk;
    };
    for (const TCase c : {TCase{"injected", false}, TCase{"real full disk", true}}) {
        SCOPED_TRACE(c.What);
        TSmallDisk disk(512);
        if (c.RealDisk && !disk.Ok()) {
            std::cout << "[  SKIPPED ] " << c.What << ": " << disk.Reason().toStdString() << "\n";
            continue;
        }
        const QString base = c.RealDisk ? disk.Path() : Dir.path();
        const QString folder = base + "/locked";
        ASSERT_TRUE(QDir().mkpath(folder));
        const std::string file = (folder + "/lib.glb").toStdString();
        ASSERT_TRUE(WriteLibrary(file, MakeLibrary(10, 4)).Ok);
        const std::string old = ReadWholeFile(file);
        ASSERT_EQ(::chmod(file.c_str(), 0666), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0555), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(base).constData(), 0755), 0);
        if (c.RealDisk)
            disk.Fill();

        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0))
                ::_exit(3);
            if (!c.RealDisk)
                TSafeFile::SetFaultForTests(
                    [](TSafeFileStep step) { return step == TSafeFileStep::Reserve ? ENOSPC : 0; });
            const TFileResult r = WriteLibrary(file, MakeLibrary(100, 50));
            const bool named =
                r.Message.find("Невозможно открыть файл " + file + " !\n" + std::string(std::strerror(ENOSPC))) == 0 &&
                r.Message.find("для записи на месте нужно") != std::string::npos &&
                r.Message.find("Прежний файл не изменён") != std::string::npos;
            ::_exit(r.Ok ? 1 : named ? 0 : 2);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ::chmod(QFile::encodeName(folder).constData(), 0755);
        ASSERT_TRUE(WIFEXITED(status));
        ASSERT_NE(WEXITSTATUS(status), 3) << "could not give up root";
        EXPECT_NE(WEXITSTATUS(status), 1) << "the save succeeded";
        EXPECT_EQ(WEXITSTATUS(status), 0) << "the message does not say what happened";
        EXPECT_EQ(ReadWholeFile(file), old);
        EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{"lib.glb"});
    }
}

// Names up to the system's limit save, the temporary's name cut to fit (at
// a character's start, for names in two-byte characters).
TEST_F(SaveSafetyTest, NamesUpToTheSystemsLimitSave)
{
    const std::string cyrillic = "\xd0\xb1";  // "б", two bytes
    struct TCase {
        const char* What;
        std::string Name;
    };
    std::string twoByte = "x";
    while (twoByte.size() + 2 <= 250)
        twoByte += cyrillic;
    const std::vector<TCase> cases = {
        {"240 bytes", std::string(236, 'a') + ".glb"},
        {"241 bytes", std::string(237, 'a') + ".glb"},
        {"255 bytes", std::string(251, 'a') + ".glb"},
        {"253 bytes, most of them two-byte characters", twoByte + ".glb"},
    };
    const TGisSymbols lib = MakeLibrary(3, 4);
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.What);
        const std::string file = Path(c.Name);
        for (const int round : {1, 2}) {  // made, then replaced
            const TFileResult r = WriteLibrary(file, lib);
            ASSERT_TRUE(r.Ok) << round << ": " << r.Message;
        }
        TGisSymbols back;
        ASSERT_TRUE(ReadLibrary(file, back, false).Ok);
        EXPECT_EQ(back.Count, 3);
        EXPECT_EQ(QDir(Dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
        fs::remove(file);
    }
}

// The stamp of a read and of a write is the file as it is then; another
// writer changes it.
TEST_F(SaveSafetyTest, TheStampTellsAFileWrittenBySomeoneElse)
{
    SaveLibrary("lib.glb", 3);
    TGisSymbols lib;
    const TFileResult read = ReadLibrary(Path("lib.glb"), lib, false);
    ASSERT_TRUE(read.Ok && read.Stamp);
    EXPECT_EQ(*read.Stamp, *FileStampOf(Path("lib.glb")));

    const TFileResult other = WriteLibrary(Path("lib.glb"), MakeLibrary(3, 4));  // the same bytes
    ASSERT_TRUE(other.Ok && other.Stamp);
    EXPECT_FALSE(*read.Stamp == *FileStampOf(Path("lib.glb"))) << "a new file, though the bytes are equal";
    EXPECT_EQ(*other.Stamp, *FileStampOf(Path("lib.glb")));
}

}  // namespace

// A save or a load stopped half-way (the user's "Отмена"): the worker is
// stopped once it has reported some progress.
template <class Work> bool StoppedHalfWay(Work work)
{
    TTaskControl control;
    bool stopped = false;
    std::atomic<bool> ended{false};
    std::thread worker([&] {
        const TTaskScope scope(control);
        try {
            work();
        } catch (const TTaskCancelled&) {
            stopped = true;
        }
        ended = true;
    });
    while (!ended && (control.TotalSteps() == 0 || control.DoneSteps() < control.TotalSteps() / 20))
        std::this_thread::yield();
    control.Cancel();
    worker.join();
    return stopped;
}

TEST_F(SaveSafetyTest, AStoppedSaveLeavesTheOldFileAndNothingBeside)
{
    const std::string old = SaveLibrary("lib.glb", 3);
    const QStringList files = Files();
    const TGisSymbols big = MakeLibrary(100000, 4);
    EXPECT_TRUE(StoppedHalfWay([&] { WriteLibrary(Path("lib.glb"), big); }));
    EXPECT_EQ(ReadWholeFile(Path("lib.glb")), old);
    EXPECT_EQ(Files(), files);
}

TEST_F(SaveSafetyTest, AStoppedLoadKeepsTheLibraryAndMakesNoBackup)
{
    SaveLibrary("big.glb", 100000);
    TGisSymbols held = MakeLibrary(3, 2);
    std::vector<int32_t> marks = {1};
    EXPECT_TRUE(StoppedHalfWay([&] { ReadLibrary(Path("big.glb"), held, marks); }));
    EXPECT_EQ(held.Items.size(), 3u);
    EXPECT_EQ(marks, std::vector<int32_t>{1});
    EXPECT_FALSE(fs::exists(Path("big.bak")));
}

// ---------------------------------------------------------------- attributes

// What a file carries beyond its bytes, read raw: mode with its special bits,
// access list, a user attribute and a file capability.
struct TAttributes {
    mode_t Mode = 0;
    std::string Acl, User, Capability;
    bool operator==(const TAttributes&) const = default;
};

std::string Xattr(const std::string& path, const char* name)
{
    char value[4096];
    const ssize_t n = ::lgetxattr(path.c_str(), name, value, sizeof value);
    return n < 0 ? std::string() : std::string(value, std::size_t(n));
}

TAttributes AttributesOf(const std::string& path)
{
    return {LinkMode(path), Xattr(path, "system.posix_acl_access"), Xattr(path, "user.note"),
            Xattr(path, "security.capability")};
}

// A save over a library and the backup a load makes keep its access list
// (a 0600 library shared with one user stays so, its group shut out), its
// user attributes, and (the saved library, its owner unchanged) its set-id
// bits and capability; with unnamed temporaries and without.
TEST_F(SaveSafetyTest, SavesAndBackupsKeepAccessListsAttributesAndSpecialBits)
{
    if (std::system("command -v setfacl >/dev/null && command -v setcap >/dev/null") != 0)
        GTEST_SKIP() << "setfacl or setcap missing (packages acl, libcap2-bin)";
    for (const bool unnamed : {true, false}) {
        TSafeFile::SetUnnamedTemporariesForTests(unnamed);
        const std::string lib = Path("lib.glb");
        std::remove(lib.c_str());
        std::remove((lib.substr(0, lib.size() - 4) + ".bak").c_str());
        SaveLibrary("lib.glb", 5);
        ASSERT_EQ(::chmod(lib.c_str(), 0600), 0);
        const std::string q = "'" + lib + "'";
        if (std::system(("setfacl -m u:65534:r " + q).c_str()) != 0 ||
            ::setxattr(lib.c_str(), "user.note", "kept", 4, 0) != 0)
            GTEST_SKIP() << "this file system keeps no access lists or user attributes";
        const bool root = ::geteuid() == 0;
        if (root) {
            ASSERT_EQ(::chmod(lib.c_str(), 04740), 0);  // the ACL's mask stays r
            ASSERT_EQ(std::system(("setcap cap_net_raw+ep " + q).c_str()), 0);
        }
        const TAttributes before = AttributesOf(lib);
        ASSERT_FALSE(before.Acl.empty());

        TGisSymbols read;
        ASSERT_TRUE(ReadLibrary(lib, read).Ok);
        const TAttributes backup = AttributesOf(Path("lib.bak"));
        EXPECT_EQ(backup.Acl, before.Acl) << "unnamed " << unnamed;
        EXPECT_EQ(backup.User, "kept");
        EXPECT_EQ(backup.Mode, S_IFREG | (before.Mode & 0777)) << "a copy takes no set-id bits";

        ASSERT_TRUE(WriteLibrary(lib, MakeLibrary(7, 3)).Ok);
        EXPECT_EQ(AttributesOf(lib), before)
            << "unnamed " << unnamed << ", mode " << std::oct << AttributesOf(lib).Mode;
    }
    TSafeFile::SetUnnamedTemporariesForTests(true);
}
