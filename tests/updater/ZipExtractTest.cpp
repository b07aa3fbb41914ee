/*
 * Extracts real archives, made by zip or by Python scripts, into temporary folders and compares
 * the result on disk, the reported errors and the progress events with what is expected. Extract
 * wraps ExtractArchive and records errors and events in a TRun; Positions replays those events
 * through ApplyProgress to get the gauge values. Each test makes its archive first, sets up old
 * files where they matter, extracts, and then reads the folder back. The rule behind the failure
 * tests is that an archive with a bad entry changes nothing in the installation.
 */
#include "tests/updater/ArchiveFixtures.h"
#include "tests/updater/PythonArchives.h"
#include "updater/ZipExtract.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

struct TEvent {
    TProgressKind Kind;
    qint64 Size;
};

struct TRun {
    std::vector<TExtractError> Errors;
    std::vector<TEvent> Events;
};

// The callback holds a reference to the local run, so events can be recorded only while
// ExtractArchive is running.
TRun Extract(const QString& archive, const QString& baseDir)
{
    TRun run;
    run.Errors = ExtractArchive(archive, baseDir, [&run](TProgressKind kind, qint64 size) {
        run.Events.push_back({kind, size});
    });
    return run;
}

// Gauge positions after each event, as the window would show them.
std::vector<int> Positions(const std::vector<TEvent>& events)
{
    TProgressState state;
    std::vector<int> positions;
    for (const TEvent& e : events) {
        ApplyProgress(state, e.Kind, e.Size);
        positions.push_back(state.Position);
    }
    return positions;
}

// Compares the whole name as the archive spells it, with backslashes and ".." still in place, not
// the cleaned path.
bool Mentions(const std::vector<TExtractError>& errors, const QString& entry)
{
    for (const TExtractError& e : errors)
        if (e.Entry == entry)
            return true;
    return false;
}

class ZipExtractTest : public ::testing::Test {
protected:
    // A skip or a failed assertion here keeps the test body from running, so the tests can count
    // on both tools and a usable folder.
    void SetUp() override
    {
        if (!HaveZipTool() || !HavePython())
            GTEST_SKIP() << "zip or python3 missing";
        ASSERT_TRUE(tmp.isValid());
    }
    QString Path(const QString& name) const { return tmp.filePath(name); }

    // GoogleTest builds a new fixture object for each test, so every test gets an empty folder of
    // its own, removed afterwards.
    QTemporaryDir tmp;
};

// The source tree every archive format is made from.
QMap<QString, QByteArray> SourceFiles()
{
    // About 95 KB of repetitive text, which deflates well, next to noise that hardly shrinks;
    // compressed and uncompressed sizes then differ clearly, and progress counted in the wrong one
    // would not add up.
    QByteArray text;
    for (int i = 0; i < 4000; ++i)
        text += "line " + QByteArray::number(i) + " of the readme\n";
    return {
        {QStringLiteral("readme.txt"), text},
        {QStringLiteral("bin/data.bin"), NoiseBytes(300 * 1024, 7)},  // several read chunks
        {QStringLiteral("дані/таблиця.txt"), QStringLiteral("Оновлення програми\n").toUtf8()},
        {QStringLiteral("a/b/c/deep.txt"), QByteArray("deep")},
        {QStringLiteral("empty.txt"), QByteArray()},
        {QStringLiteral("run.sh"), QByteArray("#!/bin/sh\necho updated\n")},
    };
}

// The empty folder cannot be expressed in the map of files, so it is made separately and the test
// checks it separately. The script gets mode 0755 to show that the execute permission survives.
void MakeSourceTree(const QString& dir)
{
    WriteTree(dir, SourceFiles());
    QDir(dir).mkpath(QStringLiteral("emptydir"));
    QFile::setPermissions(QDir(dir).filePath(QStringLiteral("run.sh")),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup |
                              QFile::ReadOther | QFile::ExeOther);
}

struct TFormat {
    const char* Name;
    // False where the archive has entries for files only: the ZIP64 script writes none for
    // folders, so an empty one is lost when the archive is made, not when it is extracted.
    bool KeepsEmptyFolders;
};

class ArchiveFormats : public ZipExtractTest, public ::testing::WithParamInterface<TFormat> {};

// The zip tool runs inside src and packs ".", so entry names are relative to the tree. An unknown
// format returns false, which stops the test at its assertion instead of letting it go on without
// an archive.
bool MakeArchive(const char* format, const QString& src, const QString& archive)
{
    const QString f = QString::fromLatin1(format);
    if (f == QLatin1String("zip-deflate"))
        return RunTool(QStringLiteral("zip"), {QStringLiteral("-qr"), archive, QStringLiteral(".")}, src);
    if (f == QLatin1String("zip-stored"))
        return RunTool(QStringLiteral("zip"), {QStringLiteral("-qr0"), archive, QStringLiteral(".")}, src);
    if (f == QLatin1String("python-mixed"))
        return RunPython(PythonArchives::Mixed, {src, archive});
    if (f == QLatin1String("zip64"))
        return RunPython(PythonArchives::Zip64, {src, archive});
    return false;
}

TEST_P(ArchiveFormats, ExtractsEveryFileByteForByteOverAnOldInstallation)
{
    const QString src = Path(QStringLiteral("src"));
    const QString dest = Path(QStringLiteral("install"));
    const QString archive = Path(QStringLiteral("update.zip"));
    MakeSourceTree(src);
    ASSERT_TRUE(MakeArchive(GetParam().Name, src, archive));

    // An older installation: a file to be replaced, read-only at that.
    WriteTree(dest, {{QStringLiteral("readme.txt"), QByteArray("old readme, longer than nothing")}});
    // Opening this file for writing would fail for an ordinary user, so extraction has to be able
    // to replace a file it may not write to.
    QFile::setPermissions(QDir(dest).filePath(QStringLiteral("readme.txt")), QFile::ReadOwner);

    const TRun run = Extract(archive, dest);

    for (const TExtractError& e : run.Errors) {
        ADD_FAILURE() << e.Entry.toStdString() << ": " << e.Reason.toStdString();
    }
    // Both sides are whole trees, so a missing file, a changed byte and a misspelled Cyrillic name
    // each fail this one check.
    EXPECT_EQ(ReadTree(dest), SourceFiles());
    EXPECT_TRUE(QFileInfo(QDir(dest).filePath(QStringLiteral("run.sh"))).isExecutable());
    if (GetParam().KeepsEmptyFolders) {
        EXPECT_TRUE(QFileInfo(QDir(dest).filePath(QStringLiteral("emptydir"))).isDir());
    }

    // Progress: the total first, increments adding up to it, the end last.
    ASSERT_GE(run.Events.size(), 3u);
    // The announced total is the sum of the uncompressed sizes, so it is the same for stored and
    // deflated archives.
    qint64 expectedTotal = 0;
    for (const QByteArray& bytes : SourceFiles())
        expectedTotal += bytes.size();
    EXPECT_EQ(run.Events.front().Kind, TProgressKind::TotalSize2Process);
    EXPECT_EQ(run.Events.front().Size, expectedTotal);
    EXPECT_EQ(run.Events.back().Kind, TProgressKind::Finishing);
    qint64 done = 0;
    // Leaves out the first and the last event, which are the total and the finish; with the
    // minimum of three events, only index 1 is checked.
    for (std::size_t i = 1; i + 1 < run.Events.size(); ++i) {
        EXPECT_EQ(run.Events[i].Kind, TProgressKind::ProgressUpdate);
        done += run.Events[i].Size;
    }
    EXPECT_EQ(done, expectedTotal);
    const std::vector<int> positions = Positions(run.Events);
    EXPECT_EQ(positions.front(), 1);
    // The event before the last must already fill the gauge, which shows that the increments did
    // it and not the Finishing event.
    EXPECT_EQ(positions[positions.size() - 2], GaugeRange);
    EXPECT_EQ(positions.back(), GaugeRange);
}

INSTANTIATE_TEST_SUITE_P(MadeByOtherPrograms, ArchiveFormats,
                         ::testing::Values(TFormat{"zip-deflate", true}, TFormat{"zip-stored", true},
                                           TFormat{"python-mixed", true}, TFormat{"zip64", false}),
                         [](const auto& info) {
                             // GoogleTest allows only letters, digits and underscores in these
                             // names, so "zip-deflate" becomes "zip_deflate".
                             std::string name = info.param.Name;
                             for (char& c : name)
                                 if (c == '-')
                                     c = '_';
                             return name;
                         });

TEST_F(ZipExtractTest, ArchiveOfEmptyFilesFillsTheGaugeAndKeepsItFull)
{
    const QString src = Path(QStringLiteral("src"));
    WriteTree(src, {{QStringLiteral("nothing.txt"), QByteArray()}});
    const QString archive = Path(QStringLiteral("empty.zip"));
    ASSERT_TRUE(RunTool(QStringLiteral("zip"), {QStringLiteral("-qr"), archive, QStringLiteral(".")}, src));

    const TRun run = Extract(archive, Path(QStringLiteral("install")));

    EXPECT_TRUE(run.Errors.empty());
    // An empty file still needs an update event of size 0. A total of 0 leaves the gauge at 1, and
    // it is that update which moves it to the end; without it the gauge would stay empty until
    // Finishing.
    ASSERT_EQ(run.Events.size(), 3u);
    EXPECT_EQ(run.Events[0].Kind, TProgressKind::TotalSize2Process);
    EXPECT_EQ(run.Events[0].Size, 0);
    EXPECT_EQ(Positions(run.Events), (std::vector<int>{1, GaugeRange, GaugeRange}));
}

// Each entry that would land outside the folder is named, and then nothing
// at all is installed: not even the harmless files or the folder itself.
TEST_F(ZipExtractTest, EntriesLeavingTheFolderAndSymlinksAreRefusedAndNothingIsInstalled)
{
    // Two levels deep, so that an escape would still land inside the temporary folder and be seen:
    // "../escape.txt" would end up in deep, and so would "sub/../../escape2.txt". The check that
    // deep does not exist covers both.
    const QString dest = Path(QStringLiteral("deep/install"));
    const QString absoluteTarget = Path(QStringLiteral("absolute-escape.txt"));
    const QString archive = Path(QStringLiteral("hostile.zip"));
    ASSERT_TRUE(RunPython(PythonArchives::Hostile, {archive, absoluteTarget}));

    const TRun run = Extract(archive, dest);

    EXPECT_FALSE(QFileInfo::exists(Path(QStringLiteral("deep"))));
    EXPECT_EQ(ReadTree(tmp.path()).keys(), QStringList{QStringLiteral("hostile.zip")});
    for (const QString& refused :
         {QStringLiteral("../escape.txt"), QStringLiteral("sub/../../escape2.txt"), absoluteTarget,
          QStringLiteral("C:\\escape3.txt"), QStringLiteral("..\\escape4.txt"), QStringLiteral("link")})
        EXPECT_TRUE(Mentions(run.Errors, refused)) << refused.toStdString();
    // Six of the nine entries. "link/pwned.txt" is not reported, because its own name stays inside
    // the folder; it is the link that is refused. The two harmless files are not reported either.
    EXPECT_EQ(run.Errors.size(), 6u);
}

TEST_F(ZipExtractTest, DamagedEntryLeavesEveryOldFileAndNoLeftovers)
{
    const QString src = Path(QStringLiteral("src"));
    // Long and repetitive, so that zip deflates it and the 16 bytes flipped half-way through the
    // compressed data stay well inside this entry.
    QByteArray victim;
    for (int i = 0; i < 20000; ++i)
        victim += "compressible record " + QByteArray::number(i) + "\n";
    WriteTree(src, {{QStringLiteral("a-first.txt"), "first"},
                    {QStringLiteral("b-victim.txt"), victim},
                    {QStringLiteral("c-last.txt"), "last"}});
    const QString archive = Path(QStringLiteral("damaged.zip"));
    // The names are given one by one to fix their order: a sound entry comes before the damaged
    // one and another after it. The first can be unpacked without error, yet its old version must
    // survive.
    ASSERT_TRUE(RunTool(QStringLiteral("zip"),
                        {QStringLiteral("-q"), archive, QStringLiteral("a-first.txt"), QStringLiteral("b-victim.txt"),
                         QStringLiteral("c-last.txt")},
                        src));
    ASSERT_TRUE(RunPython(PythonArchives::Damage, {archive, QStringLiteral("b-victim.txt")}));
    const QString dest = Path(QStringLiteral("install"));
    // There is no old c-last.txt, so its absence from the tree afterwards shows that no new file
    // was added either.
    WriteTree(dest,
              {{QStringLiteral("a-first.txt"), "old first"}, {QStringLiteral("b-victim.txt"), "the good old file"}});

    const TRun run = Extract(archive, dest);

    ASSERT_EQ(run.Errors.size(), 1u);
    EXPECT_EQ(run.Errors[0].Entry, QStringLiteral("b-victim.txt"));
    EXPECT_FALSE(run.Errors[0].Reason.isEmpty());
    EXPECT_EQ(ReadTree(dest), (QMap<QString, QByteArray>{{QStringLiteral("a-first.txt"), "old first"},
                                                         {QStringLiteral("b-victim.txt"), "the good old file"}}));
    // A failed run ends with EndOfBatch instead of Finishing, which takes the gauge back to
    // position 1.
    EXPECT_EQ(run.Events.back().Kind, TProgressKind::EndOfBatch);
}

TEST_F(ZipExtractTest, UnreadableArchivesAreReportedAsAWhole)
{
    const QString truncated = Path(QStringLiteral("truncated.zip"));
    WriteTree(Path(QStringLiteral("src")), {{QStringLiteral("f.txt"), NoiseBytes(5000, 3)}});
    ASSERT_TRUE(RunTool(QStringLiteral("zip"), {QStringLiteral("-q"), truncated, QStringLiteral("f.txt")},
                        Path(QStringLiteral("src"))));
    QFile f(truncated);
    // A ZIP archive keeps its list of entries at the end, so cutting off the second half removes
    // it although the start of the file still looks right.
    ASSERT_TRUE(f.resize(f.size() / 2));
    WriteTree(tmp.path(), {{QStringLiteral("text.zip"), "this is not an archive"}});

    for (const QString& archive : {Path(QStringLiteral("missing.zip")), truncated, Path(QStringLiteral("text.zip"))}) {
        const TRun run = Extract(archive, Path(QStringLiteral("install")));
        ASSERT_EQ(run.Errors.size(), 1u) << archive.toStdString();
        // An empty entry name marks an error that concerns the archive itself and not one of its
        // files.
        EXPECT_TRUE(run.Errors[0].Entry.isEmpty());
        EXPECT_FALSE(run.Errors[0].Reason.isEmpty());
        EXPECT_FALSE(QFileInfo::exists(Path(QStringLiteral("install/f.txt"))));
    }
}

TEST_F(ZipExtractTest, FolderMarkedOnlyByItsDosAttributeBecomesAFolder)
{
    const QString archive = Path(QStringLiteral("windows.zip"));
    // The folder entry has no trailing slash; only the directory bit 0x10 of its DOS attributes
    // tells it from an empty file. Taken for a file, it would stand in the way of Data/table.txt.
    // The second name uses a backslash, which must count as a separator.
    ASSERT_TRUE(RunPython(QStringLiteral(R"(
import sys, zipfile
with zipfile.ZipFile(sys.argv[1], 'w') as z:
    folder = zipfile.ZipInfo('Data')
    folder.create_system = 0
    folder.external_attr = 0x10
    z.writestr(folder, b'')
    z.writestr('Data\\table.txt', b'rows')
)"),
                          {archive}));

    const TRun run = Extract(archive, Path(QStringLiteral("install")));

    EXPECT_TRUE(run.Errors.empty());
    EXPECT_EQ(ReadTree(Path(QStringLiteral("install"))),
              (QMap<QString, QByteArray>{{QStringLiteral("Data/table.txt"), "rows"}}));
}

TEST_F(ZipExtractTest, NamesNotMarkedUtf8AreInTheDosCyrillicCodePage)
{
    // As Windows archivers write them: the DOS code page without the UTF-8
    // mark, or UTF-8 with or without it.
    const QString archive = Path(QStringLiteral("names.zip"));
    // The Raw class returns its flag bits unchanged, so the UTF-8 mark that zipfile would set for
    // such names is left out. The two unmarked names can still be told apart: in cp866 the first
    // one begins with byte 0x87, which cannot start a UTF-8 character, while the other is valid
    // UTF-8.
    ASSERT_TRUE(RunPython(QStringLiteral(R"(
import sys, zipfile
class Raw(zipfile.ZipInfo):
    def __init__(self, name, encoding):
        super().__init__(name)
        self.encoding = encoding
    def _encodeFilenameFlags(self):
        return self.filename.encode(self.encoding), self.flag_bits
with zipfile.ZipFile(sys.argv[1], 'w') as z:
    z.writestr(Raw('Знаки/Ёлка №1.txt', 'cp866'), b'dos')
    z.writestr(Raw('плюс.txt', 'utf-8'), b'unmarked')
    z.writestr('дані.txt', b'marked')
    z.writestr('plain.txt', b'ascii')
)"),
                          {archive}));

    const TRun run = Extract(archive, Path(QStringLiteral("install")));

    EXPECT_TRUE(run.Errors.empty());
    EXPECT_EQ(ReadTree(Path(QStringLiteral("install"))),
              (QMap<QString, QByteArray>{{QStringLiteral("Знаки/Ёлка №1.txt"), "dos"},
                                         {QStringLiteral("плюс.txt"), "unmarked"},
                                         {QStringLiteral("дані.txt"), "marked"},
                                         {QStringLiteral("plain.txt"), "ascii"}}));
}

TEST(SafeRelativePath, KeepsInsideNamesAndRefusesEscapes)
{
    // Backslashes count as separators and empty or "." parts drop out, so "./a//b/" becomes "a/b".
    // Only a part that is exactly ".." is refused, which is why "..a/b..c" passes. "a/.." does not
    // leave the folder but is refused as well, and "C:x" is refused although no separator follows
    // the colon.
    const std::vector<std::pair<QString, std::optional<QString>>> cases = {
        {QStringLiteral("a/b.txt"), QStringLiteral("a/b.txt")},
        {QStringLiteral("a\\b.txt"), QStringLiteral("a/b.txt")},
        {QStringLiteral("./a//b/"), QStringLiteral("a/b")},
        {QStringLiteral("..a/b..c"), QStringLiteral("..a/b..c")},
        {QStringLiteral("../a"), std::nullopt},
        {QStringLiteral("a/../../b"), std::nullopt},
        {QStringLiteral("a/.."), std::nullopt},
        {QStringLiteral("/etc/passwd"), std::nullopt},
        {QStringLiteral("\\\\server\\share\\x"), std::nullopt},
        {QStringLiteral("c:/x"), std::nullopt},
        {QStringLiteral("C:x"), std::nullopt},
    };
    for (const auto& [name, expected] : cases)
        EXPECT_EQ(SafeRelativePath(name), expected) << name.toStdString();
}

}  // namespace

namespace {

// argv: archive. Files with the Unix modes named after them.
const QString ModesArchive = QStringLiteral(R"(
import sys, zipfile
out = sys.argv[1]
with zipfile.ZipFile(out, 'w') as z:
    for name, mode, data in [('all.sh', 0o777, b'new'), ('setid', 0o4755, b'new'), ('sticky', 0o1777, b'new'),
                             ('private.txt', 0o600, b'new'), ('group.txt', 0o664, b'new'),
                             ('readonly.txt', 0o644, b'new'), ('tool', 0o644, b'new')]:
        info = zipfile.ZipInfo(name)
        info.compress_type = zipfile.ZIP_DEFLATED
        info.create_system = 3
        info.external_attr = (0o100000 | mode) << 16
        z.writestr(info, data)
)");

mode_t ModeOf(const QString& path)
{
    struct stat st {};
    // The fallback 0xFFFF has bits outside the 07777 mask, so a missing file can never match an
    // expected mode.
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? (st.st_mode & 07777) : 0xFFFF;
}

// A new file takes the stored mode less the umask and never a set-id or
// sticky bit; a replaced file keeps the mode it had (a read-only file stays
// read-only).
TEST_F(ZipExtractTest, ModesFollowTheUmaskAndReplacedFilesKeepTheirs)
{
    const QString archive = Path(QStringLiteral("modes.zip"));
    ASSERT_TRUE(RunPython(ModesArchive, {archive}));
    const QString dest = Path(QStringLiteral("install"));
    // Only these two exist beforehand, with modes that differ from the 0644 stored for them in the
    // archive; that makes it visible which mode wins.
    WriteTree(dest, {{QStringLiteral("readonly.txt"), "old"}, {QStringLiteral("tool"), "old"}});
    const auto at = [&](const char* name) { return QDir(dest).filePath(QString::fromLatin1(name)); };
    ASSERT_EQ(::chmod(QFile::encodeName(at("readonly.txt")).constData(), 0444), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(at("tool")).constData(), 0755), 0);

    // The umask belongs to the whole process. It is fixed so that the expected modes do not depend
    // on who runs the test, and put back before any check.
    const mode_t oldMask = ::umask(022);
    const TRun run = Extract(archive, dest);
    ::umask(oldMask);

    EXPECT_TRUE(run.Errors.empty());
    struct TCase {
        const char* Name;
        mode_t Mode;
        const char* Content;
    };
    // With umask 022 a stored 0777 becomes 0755 and 0664 becomes 0644, while 0600 loses nothing.
    // 04755 and 01777 both end as 0755 once the special bits are gone. The old files keep 0444 and
    // 0755.
    for (const TCase& c : {TCase{"all.sh", 0755, "new"}, TCase{"setid", 0755, "new"}, TCase{"sticky", 0755, "new"},
                           TCase{"private.txt", 0600, "new"}, TCase{"group.txt", 0644, "new"},
                           TCase{"readonly.txt", 0444, "new"}, TCase{"tool", 0755, "new"}}) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(ModeOf(at(c.Name)), c.Mode) << std::oct << ModeOf(at(c.Name));
        EXPECT_EQ(ReadBytes(at(c.Name)), QByteArray(c.Content));
    }
    // Seven is the number of entries in the archive, the two replaced files among them. Hidden
    // files are listed too, so a leftover whose name starts with a dot would be counted.
    EXPECT_EQ(QDir(dest).entryList(QDir::Files | QDir::Hidden).size(), 7) << "no temporary file left";
}

}  // namespace
