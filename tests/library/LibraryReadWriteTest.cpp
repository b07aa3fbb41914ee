// Reading and writing .glb files: both versions, exact bytes, deletion marks,
// the backup copy, and saving that never destroys the old file.
#include "tests/library/GlbBytes.h"
#include "library/LibraryFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#ifdef __unix__
#include <atomic>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#endif

namespace {

class LibraryFileTest : public ::testing::Test {
protected:
    QTemporaryDir Dir;
    std::string Path(const std::string& name) const { return Dir.filePath(QString::fromStdString(name)).toStdString(); }
};

// Two symbols, the second with Code 77: what a refused read must leave.
TGisSymbols MakeTwo()
{
    TGisSymbols lib;
    std::memcpy(lib.Signature, "GISSYMBOL6", 10);
    lib.Items.resize(2);
    lib.Items[1].Code = 77;
    lib.Count = 2;
    return lib;
}

std::string Name100()
{
    std::string s;
    for (int i = 0; i < 100; ++i)
        s += char('A' + i % 26);
    return s;
}

// Three symbols: the second with Code 0 (takes its position), the third with
// a 100-byte name and no strokes.
TGlbBytes CurrentFile()
{
    TGlbBytes b;
    b.Header("GISSYMBOL6", 3);
    b.Symbol({"first", 1, 1, 500, 300, 0, 0, 3, 500, 10000});
    b.Stroke({2, 7, 200, 5, 0x123456, 0xFF, 12, 2, -5, -6, 100, 200});  // box kept as stored
    b.Point(0, 0).Point(10, 10);
    b.Symbol({"\xc4\xee\xec\r\n", 2, 2, 1, 2, 0, 0, 15, 1, 2});
    b.Stroke({0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 3, 4});
    b.Stroke({3, 0, 0, 7, -1, -2, -3, 3, 0, 0, 0, 0});
    b.Point(1, 2).Point(-3, 4).Point(5, -6);
    b.Symbol({Name100(), 0, 0, 7, 8, 42, 9, -1, 3, 4});
    return b;
}

TEST_F(LibraryFileTest, ReadsCurrentVersionField_by_field)
{
    const std::string file = Path("lib.glb");
    CurrentFile().Save(file);
    TGisSymbols lib;
    const TFileResult r = ReadLibrary(file, lib, false);
    ASSERT_TRUE(r.Ok) << r.Message;
    EXPECT_EQ(std::string(lib.Signature, 10), "GISSYMBOL6");
    ASSERT_EQ(lib.Count, 3);
    ASSERT_EQ(lib.Items.size(), 3u);

    const TGisSymbol& s0 = lib.Items[0];
    EXPECT_STREQ(s0.Name, "first");
    EXPECT_EQ(s0.Kind, 1);
    EXPECT_EQ(s0.Length, 500);
    EXPECT_EQ(s0.Height, 300);
    EXPECT_EQ(s0.Code, 0) << "the first symbol keeps code 0";
    EXPECT_EQ(s0.Group, 3);
    EXPECT_EQ(s0.ScaleFrom, 500);
    EXPECT_EQ(s0.ScaleTo, 10000);
    ASSERT_EQ(s0.StrokeCount, 1);
    const TGisStroke& k = s0.Strokes[0];
    EXPECT_EQ(k.Kind, 2);
    EXPECT_EQ(k.Reserved1, 7);
    EXPECT_EQ(k.Reserved2, 200);
    EXPECT_EQ(k.BrushStyle, 5);
    EXPECT_EQ(k.BrushColor, 0x123456);
    EXPECT_EQ(k.PenColor, 0xFF);
    EXPECT_EQ(k.PenWidth, 12);
    EXPECT_EQ(k.MinX, -5);
    EXPECT_EQ(k.MaxY, 200) << "the stored box is used as read";
    EXPECT_EQ(k.Points, (std::vector<TPoint>{{0, 0}, {10, 10}}));

    const TGisSymbol& s1 = lib.Items[1];
    EXPECT_EQ(s1.Code, 1) << "code 0 of a later symbol becomes its position";
    EXPECT_EQ(s1.Number, 0) << "the number stays as read";
    ASSERT_EQ(s1.Strokes.size(), 2u);
    EXPECT_EQ(s1.Strokes[1].BrushColor, -1);
    EXPECT_EQ(s1.Strokes[1].PointCount, 3);
    EXPECT_EQ(s1.Strokes[1].Points[2], (TPoint{5, -6}));

    const TGisSymbol& s2 = lib.Items[2];
    EXPECT_EQ(std::string(s2.Name, 100), Name100()) << "a 100-byte name has no terminating zero";
    EXPECT_EQ(s2.Code, 42);
    EXPECT_EQ(s2.Number, 9);
    EXPECT_EQ(s2.Group, -1);
    EXPECT_TRUE(s2.Strokes.empty());
}

TEST_F(LibraryFileTest, WriteReproducesTheFileByteForByte)
{
    // Code 0 in a later symbol is changed on reading, so give every later
    // symbol a code for an exact round trip.
    TGlbBytes b;
    b.Header("GISSYMBOL6", 2);
    b.Symbol({"a", 1, 1, 500, 300, 0, 0, 3, 500, 10000});
    b.Stroke({2, 7, 200, 5, 0x123456, 0xFF, 12, 2, -5, -6, 100, 200});
    b.Point(0, 0).Point(10, 10);
    b.Symbol({Name100(), 0, 0, 7, 8, 42, 9, -1, 3, 4});
    const std::string in = Path("in.glb"), out = Path("out.glb");
    b.Save(in);
    TGisSymbols lib;
    ASSERT_TRUE(ReadLibrary(in, lib, false).Ok);
    ASSERT_TRUE(WriteLibrary(out, lib).Ok);
    EXPECT_EQ(ReadWholeFile(out), b.Bytes);
}

TEST_F(LibraryFileTest, EmptyLibraryIsTheBareHeader)
{
    const std::string file = Path("empty.glb");
    ASSERT_TRUE(WriteLibrary(file, TGisSymbols{}).Ok);
    EXPECT_EQ(ReadWholeFile(file), TGlbBytes().Header("GISSYMBOL6", 0).Bytes);
    TGisSymbols lib;
    lib.Items.resize(2);
    lib.Count = 2;
    ASSERT_TRUE(ReadLibrary(file, lib, false).Ok);
    EXPECT_EQ(lib.Count, 0);
    EXPECT_TRUE(lib.Items.empty());
}

TEST_F(LibraryFileTest, ReadsOlderVersionAndWritesItInTheCurrentOne)
{
    TGlbBytes b;
    b.Header("GISSYMBOLS", 3);
    b.OldSymbol(std::string(50, 'n'), 1, 1, 11, 12);
    b.Stroke({1, 9, 8, 0, 0xFFFFFF, 0, 0, 2, 0, 0, 5, 5});
    b.Point(0, 0).Point(5, 5);
    b.OldSymbol("second", 2, 0, 21, 22);
    b.OldSymbol("third", 0, 0, 31, 32);
    const std::string file = Path("old.glb");
    b.Save(file);

    TGisSymbols lib;
    ASSERT_TRUE(ReadLibrary(file, lib, false).Ok);
    EXPECT_EQ(std::string(lib.Signature, 10), "GISSYMBOLS");
    ASSERT_EQ(lib.Items.size(), 3u);
    EXPECT_EQ(std::string(lib.Items[0].Name, 100), std::string(50, 'n') + std::string(50, '\0'));
    EXPECT_EQ(lib.Items[0].Code, 0);
    EXPECT_EQ(lib.Items[0].Number, 0);
    EXPECT_EQ(lib.Items[0].Strokes[0].Reserved1, 9);
    for (int i = 1; i < 3; ++i) {
        EXPECT_EQ(lib.Items[i].Code, i);
        EXPECT_EQ(lib.Items[i].Number, i);
        EXPECT_EQ(lib.Items[i].Group, 0);
        EXPECT_EQ(lib.Items[i].ScaleFrom, 0);
        EXPECT_EQ(lib.Items[i].ScaleTo, 0);
    }
    EXPECT_EQ(lib.Items[2].Length, 31);
    EXPECT_EQ(lib.Items[2].Height, 32);

    const std::string out = Path("new.glb");
    ASSERT_TRUE(WriteLibrary(out, lib).Ok);
    TGlbBytes expected;
    expected.Header("GISSYMBOL6", 3);
    expected.Symbol({std::string(50, 'n'), 1, 1, 11, 12, 0, 0, 0, 0, 0});
    expected.Stroke({1, 9, 8, 0, 0xFFFFFF, 0, 0, 2, 0, 0, 5, 5});
    expected.Point(0, 0).Point(5, 5);
    expected.Symbol({"second", 2, 0, 21, 22, 1, 1, 0, 0, 0});
    expected.Symbol({"third", 0, 0, 31, 32, 2, 2, 0, 0, 0});
    EXPECT_EQ(ReadWholeFile(out), expected.Bytes);
}

TEST_F(LibraryFileTest, MarkedSymbolsAreLeftOutOfTheFileButStayInMemory)
{
    TGisSymbols lib;
    for (int i = 0; i < 3; ++i) {
        TGisSymbol s;
        s.Code = 10 + i;
        lib.Items.push_back(s);
    }
    lib.Count = 3;
    const std::string file = Path("marked.glb");
    ASSERT_TRUE(WriteLibrary(file, lib, {1, 1, 7, -3}).Ok) << "repeated and out-of-range marks are harmless";
    EXPECT_EQ(lib.Items.size(), 3u);

    TGisSymbols back;
    ASSERT_TRUE(ReadLibrary(file, back, false).Ok);
    ASSERT_EQ(back.Count, 2);
    EXPECT_EQ(back.Items[0].Code, 10);
    EXPECT_EQ(back.Items[1].Code, 12);
}

TEST_F(LibraryFileTest, CountFieldsWrittenAreTheArrayLengths)
{
    TGisSymbols lib;
    lib.Items.resize(1);
    lib.Count = 1;
    lib.Items[0].StrokeCount = 5;  // stale: the array holds one stroke
    lib.Items[0].Strokes.resize(1);
    lib.Items[0].Strokes[0].PointCount = 9;  // stale: two points
    lib.Items[0].Strokes[0].Points = {{1, 1}, {2, 2}};
    const std::string file = Path("counts.glb");
    ASSERT_TRUE(WriteLibrary(file, lib).Ok);
    TGisSymbols back;
    ASSERT_TRUE(ReadLibrary(file, back, false).Ok);
    EXPECT_EQ(back.Items[0].StrokeCount, 1);
    EXPECT_EQ(back.Items[0].Strokes[0].PointCount, 2);
}

TEST_F(LibraryFileTest, LoadClearsDeletionMarksOnlyWhenItSucceeds)
{
    const std::string good = Path("good.glb"), bad = Path("bad.glb");
    CurrentFile().Save(good);
    TGlbBytes().Header("GISSYMBOL6", 5).Save(bad);

    TGisSymbols lib;
    std::vector<int32_t> marks = {0, 2};
    EXPECT_FALSE(ReadLibrary(bad, lib, marks, false).Ok);
    EXPECT_EQ(marks, (std::vector<int32_t>{0, 2})) << "a refused file changes nothing";
    EXPECT_TRUE(ReadLibrary(good, lib, marks, false).Ok);
    EXPECT_TRUE(marks.empty()) << "marks of the old library must not delete symbols of the new one";
}

TEST_F(LibraryFileTest, FileThatCannotBeOpenedKeepsTheLibrary)
{
    TGisSymbols lib;
    lib.Items.resize(4);
    lib.Count = 4;
    for (const std::string& file : {Path("missing.glb"), Path("no/such/folder/x.glb")}) {
        const TFileResult r = ReadLibrary(file, lib);
        EXPECT_FALSE(r.Ok);
        EXPECT_EQ(r.Error, TFileError::CannotOpen) << file;
        EXPECT_EQ(r.Message, "!!!!!!!!!!!");
        EXPECT_EQ(lib.Count, 4);
        EXPECT_EQ(lib.Items.size(), 4u);
    }
}

// ---------------------------------------------------------------- backup

TEST(BackupFileNameTest, NameUpToTheFirstDotOfTheFileNameItself)
{
    const std::pair<const char*, const char*> cases[] = {
        {"city.glb", "city.bak"},
        {"city.old.glb", "city.bak"},
        {"city", "city.bak"},
        {"/maps/city.old.glb", "/maps/city.bak"},
        {"/my.maps/v1.2/city", "/my.maps/v1.2/city.bak"},
        {"/my.maps/city.glb", "/my.maps/city.bak"},
        {"rel/dir.x/Symbols.glb", "rel/dir.x/Symbols.bak"},
        {".glb", ".bak"},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(BackupFileName(in), out) << in;
}

// The backup is of a file read and accepted: loading a damaged file later
// keeps the good copy of the earlier load, byte for byte.
TEST_F(LibraryFileTest, OnlyAFileReadAndAcceptedIsBackedUp)
{
    const std::string file = Path("city.old.glb"), backup = Path("city.bak");
    const TGlbBytes good = CurrentFile();
    good.Save(file);
    TGlbBytes().Raw("stale").Save(backup);
    TGisSymbols lib;
    const TFileResult r = ReadLibrary(file, lib);
    ASSERT_TRUE(r.Ok);
    EXPECT_TRUE(r.BackupError.empty()) << r.BackupError;
    EXPECT_EQ(ReadWholeFile(backup), good.Bytes) << "an existing backup is overwritten";

    for (const char* damaged : {"NOTALIBRARY!!!", "GISSYMBOL6\x05"}) {
        TGlbBytes().Raw(damaged).Save(file);
        EXPECT_FALSE(ReadLibrary(file, lib).Ok);
        EXPECT_EQ(ReadWholeFile(backup), good.Bytes) << damaged;
    }
    EXPECT_EQ(QDir(Dir.path()).entryList(QDir::Files | QDir::Hidden), (QStringList{"city.bak", "city.old.glb"}));

    const std::string plain = Path("plain");
    good.Save(plain);
    ASSERT_TRUE(ReadLibrary(plain, lib, false).Ok);
    EXPECT_FALSE(std::filesystem::exists(Path("plain.bak"))) << "no backup when not asked for";
}

// The backup gets the library's permissions, never wider than they are (an
// old backup's looser mode is not kept), and a read-only backup is replaced
// at the next load all the same: the rename is the folder's business.
TEST_F(LibraryFileTest, TheBackupHasTheLibrarysModeAndIsReplacedAtTheNextLoad)
{
    namespace fs = std::filesystem;
    const std::string file = Path("ro.glb"), backup = Path("ro.bak");
    struct TCase {
        fs::perms Library;
        fs::perms OldBackup;
    };
    const fs::perms r = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
    const std::vector<TCase> cases = {
        {r, r},
        {fs::perms::owner_read | fs::perms::owner_write, fs::perms::all},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(int(c.Library));
        fs::remove(file);
        TGlbBytes good = CurrentFile();
        good.Raw(std::to_string(int(c.Library)));  // a tail of its own, kept by the backup
        good.Save(file);
        TGlbBytes().Raw("stale").Save(backup);
        fs::permissions(backup, c.OldBackup);
        fs::permissions(file, c.Library);
        TGisSymbols lib;
        const TFileResult read = ReadLibrary(file, lib);
        ASSERT_TRUE(read.Ok);
        EXPECT_TRUE(read.BackupError.empty()) << read.BackupError;
        EXPECT_EQ(ReadWholeFile(backup), good.Bytes);
        EXPECT_EQ(fs::status(backup).permissions(), c.Library);
        fs::permissions(file, fs::perms::owner_write, fs::perm_options::add);
    }
}

TEST_F(LibraryFileTest, AFileNamedLikeItsBackupIsNotCopiedOntoItself)
{
    const std::string file = Path("lib.bak");
    const TGlbBytes good = CurrentFile();
    good.Save(file);
    TGisSymbols lib;
    ASSERT_TRUE(ReadLibrary(file, lib).Ok);
    EXPECT_EQ(ReadWholeFile(file), good.Bytes);
}

// ---------------------------------------------------------------- saving

TEST_F(LibraryFileTest, WriteFailureShowsTheMessageAndLeavesNoFile)
{
    const std::string file = Path("no/such/folder/out.glb");
    const TFileResult r = WriteLibrary(file, TGisSymbols{});
    EXPECT_FALSE(r.Ok);
    EXPECT_EQ(r.Error, TFileError::CannotWrite);
    EXPECT_EQ(r.Message, "Невозможно открыть файл " + file + " !\n" + std::strerror(ENOENT));
    EXPECT_EQ(r.Detail, std::strerror(ENOENT));
    EXPECT_FALSE(ResortLibrary(file, TGisSymbols{}).Ok);

    const std::string folder = Path("afolder");
    QDir().mkpath(QString::fromStdString(folder));
    EXPECT_EQ(WriteLibrary(folder, TGisSymbols{}).Message,
              "Невозможно открыть файл " + folder + " !\n" + std::strerror(EISDIR));
}

#ifdef __unix__
// A save that fails (here: the file size limit, as a full disk would) leaves
// the old file whole and no temporary file behind. The room for the whole
// file is asked for first, so the failure comes before any byte is written;
// the tests of injected failures cover the writes themselves.
TEST_F(LibraryFileTest, SaveThatFailsHalfWayKeepsTheOldFileWhole)
{
    const std::string file = Path("keep.glb");
    const TGlbBytes old = CurrentFile();
    old.Save(file);

    TGisSymbols big;  // about 10 MB in the file
    big.Items.resize(12000);
    big.Count = 12000;
    for (TGisSymbol& s : big.Items) {
        s.Strokes.resize(1);
        s.Strokes[0].Points.resize(100);
    }

    for (const rlim_t limit : {rlim_t(64 * 1024), rlim_t(9 * 1024 * 1024)}) {
        SCOPED_TRACE(limit);
        struct rlimit saved {};
        getrlimit(RLIMIT_FSIZE, &saved);
        const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit small = saved;
        small.rlim_cur = limit;
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
        const TFileResult r = WriteLibrary(file, big);
        setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, oldHandler);

        EXPECT_FALSE(r.Ok);
        EXPECT_EQ(r.Message,
                  "Невозможно открыть файл " + file + " !\n" + std::strerror(EFBIG) + ". Прежний файл не изменён.");
        EXPECT_EQ(ReadWholeFile(file), old.Bytes);
        EXPECT_EQ(QDir(Dir.path()).entryList(QDir::Files), QStringList{"keep.glb"});
    }
}
#endif

TEST_F(LibraryFileTest, SaveReplacesAnExistingFile)
{
    const std::string file = Path("replace.glb");
    CurrentFile().Save(file);
    ASSERT_TRUE(WriteLibrary(file, TGisSymbols{}).Ok);
    EXPECT_EQ(ReadWholeFile(file), TGlbBytes().Header("GISSYMBOL6", 0).Bytes);
    EXPECT_EQ(QDir(Dir.path()).entryList(QDir::Files), QStringList{"replace.glb"});
}

}  // namespace

// ------------------------------------------ odd files and odd folders

namespace {

class LibraryFileEdgeTest : public LibraryFileTest {};

// The format ends after the last point; what follows is read past, named in
// one warning and not written back. The backup keeps it.
TEST_F(LibraryFileEdgeTest, BytesAfterTheLastPointAreReadWithOneWarning)
{
    using TS = TGlbBytes::TSymbol;
    struct TCase {
        const char* What;
        TGlbBytes File;
        int32_t Symbols;
        const char* Extra;  // the number of extra bytes as the warning says it
    };
    const std::vector<TCase> cases = {
        {"one byte", TGlbBytes().Header("GISSYMBOL6", 1).Symbol(TS{"a", 0, 0, 0, 0, 0, 0, 0, 0, 0}).Raw("x"), 1,
         "(1 байт)"},
        {"a whole symbol the count leaves out",
         TGlbBytes().Header("GISSYMBOL6", 0).Symbol(TS{"a", 0, 0, 0, 0, 0, 0, 0, 0, 0}), 0, "(133 байта)"},
        {"older version", TGlbBytes().Header("GISSYMBOLS", 1).OldSymbol("b", 0, 0, 5, 5).Raw("\r\n"), 1, "(2 байта)"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.What);
        const std::string file = Path("extra.glb");
        c.File.Save(file);
        for (const bool backup : {false, true}) {
            TGisSymbols lib;
            const TFileResult r = ReadLibrary(file, lib, backup);
            ASSERT_TRUE(r.Ok) << r.Message;
            EXPECT_EQ(lib.Count, c.Symbols);
            EXPECT_NE(r.Warning.find(file), std::string::npos) << r.Warning;
            EXPECT_NE(r.Warning.find(c.Extra), std::string::npos) << r.Warning;
            EXPECT_NE(r.Warning.find("не будут сохранены"), std::string::npos) << r.Warning;
            EXPECT_EQ(r.Warning.find(Path("extra.bak")) != std::string::npos, backup) << r.Warning;
            EXPECT_EQ(r.Warning.find('\n'), std::string::npos) << "one line";
        }
        EXPECT_EQ(ReadWholeFile(Path("extra.bak")), c.File.Bytes);
    }
    // A sound file carries no warning.
    CurrentFile().Save(Path("sound.glb"));
    TGisSymbols lib;
    EXPECT_TRUE(ReadLibrary(Path("sound.glb"), lib, false).Warning.empty());
}

#ifdef __unix__
// A folder, a pipe or a device is refused before anything is read from it:
// a pipe would block the window, /dev/zero would never end.
TEST_F(LibraryFileEdgeTest, AnythingButARegularFileIsRefusedAtOnce)
{
    const std::string fifo = Path("pipe.glb");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    QDir().mkpath(QString::fromStdString(Path("folder.glb")));
    const std::vector<std::string> paths = {Path("folder.glb"), fifo, "/dev/zero", "/dev/null"};
    // Unblocks a reader that opened the pipe, so that a fault fails the
    // test instead of hanging it.
    std::atomic<bool> done{false};
    std::thread unblock([&] {
        for (int i = 0; i < 50 && !done; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        if (!done) {
            const int fd = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0)
                ::close(fd);
        }
    });
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        TGisSymbols lib = MakeTwo();
        const TFileResult r = ReadLibrary(path, lib, false);
        EXPECT_FALSE(r.Ok);
        EXPECT_EQ(r.Error, TFileError::NotAFile);
        EXPECT_NE(r.Message.find(path), std::string::npos) << r.Message;
        EXPECT_NE(r.Message.find("не обычный файл"), std::string::npos) << r.Message;
        EXPECT_EQ(lib.Count, 2);
    }
    done = true;
    unblock.join();
}

// Saving where no temporary file can be made (a folder the user may not
// write) but the file itself may be written: the file is written in place.
// Root ignores permission bits, so as root the save runs in a child process
// that has given up root.
TEST_F(LibraryFileEdgeTest, AFolderWithoutRoomForATemporaryFileIsWrittenInPlace)
{
    const QString folder = Dir.filePath("locked");
    ASSERT_TRUE(QDir().mkpath(folder));
    const std::string file = (folder + "/lib.glb").toStdString();
    CurrentFile().Save(file);
    ASSERT_EQ(::chmod(file.c_str(), 0666), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0555), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(Dir.path()).constData(), 0755), 0);

    TGisSymbols lib = MakeTwo();
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0))
            ::_exit(3);
        // Without root the temporary file really cannot be made here.
        const int probe = ::open((folder + "/probe").toLocal8Bit().constData(), O_CREAT | O_WRONLY, 0600);
        if (probe >= 0)
            ::_exit(4);
        ::_exit(WriteLibrary(file, lib).Ok ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ::chmod(QFile::encodeName(folder).constData(), 0755);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_NE(WEXITSTATUS(status), 3) << "could not give up root";
    ASSERT_NE(WEXITSTATUS(status), 4) << "the folder is writable after all";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the save failed";
    TGisSymbols back;
    ASSERT_TRUE(ReadLibrary(file, back, false).Ok);
    EXPECT_EQ(back.Count, 2);
    EXPECT_EQ(back.Items[1].Code, 77);
    EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList{"lib.glb"});
}
#endif

}  // namespace
