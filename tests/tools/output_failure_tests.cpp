// Every file glbtool writes is written whole or not at all: on a disk that
// is full the command fails with the cause, and a good earlier file of the
// same name keeps its bytes. A device or a FIFO named as the output is
// written straight, its own error being the cause, but never waited on; what
// another user planted at an output name (a link, a FIFO, a look-alike of a
// temporary) is neither followed, nor waited on, nor removed.
#include "tests/tools/GlbtoolRun.h"
#include "tests/common/SmallDisk.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

const QString Library = QStringLiteral(GLYPHSMITH_RESOURCES "/examples/Symbols.glb");

// glbtool in the C locale, so that the causes read as the test expects.
TRun GlbtoolInC(const QStringList& args)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("LC_ALL", "C");
    env.remove("LANGUAGE");
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(GLBTOOL_PATH), args);
    p.waitForFinished(120000);
    TRun r;
    r.Code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.Out = QString::fromUtf8(p.readAllStandardOutput());
    r.Err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

// Every file under `folder` with its bytes.
QMap<QString, QByteArray> Contents(const QString& folder)
{
    QMap<QString, QByteArray> files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (path.endsWith("/.filler"))
            continue;
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        files.insert(QDir(folder).relativeFilePath(path), f.readAll());
    }
    return files;
}

// One command per kind of output; OUT stands for the small disk.
struct TOutputCase {
    const char* Name;
    QStringList Args;
};

std::vector<TOutputCase> OutputCases(const QString& out)
{
    const QString e = out + "/export";
    return {
        {"export svg", {"export", Library, "--symbol", "10", "--format", "svg", "--out", e}},
        {"export png", {"export", Library, "--symbol", "10", "--format", "png", "--out", e}},
        {"export pdf", {"export", Library, "--symbol", "10", "--format", "pdf", "--out", e}},
        {"export wmf", {"export", Library, "--symbol", "10", "--format", "wmf", "--out", e}},
        {"export qgis-style", {"export", Library, "--format", "qgis-style", "--out", out + "/style.xml"}},
        {"preview png", {"preview", Library, "--symbol", "12", "--mode", "area1", "--out", out + "/p.png"}},
        {"preview svg", {"preview", Library, "--symbol", "12", "--mode", "area2", "--out", out + "/p.svg"}},
        {"preview pdf", {"preview", Library, "--symbol", "12", "--mode", "line", "--out", out + "/p.pdf"}},
        {"preview wmf", {"preview", Library, "--symbol", "12", "--mode", "point", "--out", out + "/p.wmf"}},
        {"print", {"print", Library, "--symbol", "3", "--mode", "area1", "--out", out + "/sheet.pdf"}},
        {"print --wmf",
         {"print", Library, "--symbol", "3", "--mode", "area1", "--wmf", out + "/line.wmf", "--out",
          QDir::tempPath() + "/glyphsmith-output-test-sheet.pdf"}},
        {"catalogue", {"catalogue", Library, "--out", out + "/catalogue.pdf"}},
    };
}

TEST(OutputFiles, AFullDiskFailsWithItsCauseAndKeepsEveryEarlierFile)
{
    TSmallDisk disk(2048);
    if (!disk.Ok())
        GTEST_SKIP() << disk.Reason().toStdString();
    const std::vector<TOutputCase> cases = OutputCases(disk.Path());
    for (const TOutputCase& c : cases) {
        const TRun r = GlbtoolInC(c.Args);
        ASSERT_EQ(r.Code, 0) << c.Name << ": " << r.Err.toStdString();
    }
    QFile::remove(QDir::tempPath() + "/glyphsmith-output-test-sheet.pdf");
    const QMap<QString, QByteArray> good = Contents(disk.Path());
    ASSERT_EQ(good.size(), 12);
    for (const QByteArray& bytes : good)
        ASSERT_GT(bytes.size(), 0);

    ASSERT_TRUE(disk.Fill());
    for (const TOutputCase& c : cases) {
        const TRun r = GlbtoolInC(c.Args);
        EXPECT_EQ(r.Code, 1) << c.Name;
        EXPECT_EQ(r.Err.count('\n'), 1) << c.Name << ": " << r.Err.toStdString();
        EXPECT_TRUE(r.Err.contains("cannot write") && r.Err.contains("No space left on device"))
            << c.Name << ": " << r.Err.toStdString();
    }
    QFile::remove(QDir::tempPath() + "/glyphsmith-output-test-sheet.pdf");
    // Byte for byte, and nothing new beside them (no empty or half files).
    EXPECT_EQ(Contents(disk.Path()), good);
}

// A whole library exported onto a full disk stops at the first file and
// leaves no empty files behind.
TEST(OutputFiles, ExportOfAllSymbolsOntoAFullDiskStopsAtTheFirstFile)
{
    TSmallDisk disk(256);
    if (!disk.Ok())
        GTEST_SKIP() << disk.Reason().toStdString();
    ASSERT_TRUE(disk.Fill());
    const QString out = disk.FilePath("all");
    const TRun r = GlbtoolInC({"export", Library, "--all", "--format", "png", "--out", out});
    EXPECT_EQ(r.Code, 1);
    EXPECT_TRUE(r.Err.contains("0000_code1.png: No space left on device")) << r.Err.toStdString();
    EXPECT_TRUE(r.Out.isEmpty()) << r.Out.toStdString();
    EXPECT_TRUE(Contents(out).isEmpty());
}

// Not "Is a directory": a device is written, and its error is the cause.
TEST(OutputFiles, ADeviceAsTheOutputGivesItsOwnError)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString full = dir.filePath("full");
    ASSERT_TRUE(QFile::link("/dev/full", full + ".svg"));
    ASSERT_TRUE(QFile::link("/dev/full", full + ".xml"));
    ASSERT_TRUE(QFile::link("/dev/full", full + ".pdf"));
    const std::vector<TOutputCase> cases = {
        {"preview", {"preview", Library, "--symbol", "12", "--mode", "area1", "--out", full + ".svg"}},
        {"print", {"print", Library, "--symbol", "3", "--mode", "area1", "--out", full + ".pdf"}},
        {"catalogue", {"catalogue", Library, "--out", full + ".pdf"}},
        {"qgis-style", {"export", Library, "--format", "qgis-style", "--out", full + ".xml"}},
    };
    for (const TOutputCase& c : cases) {
        const TRun r = GlbtoolInC(c.Args);
        EXPECT_EQ(r.Code, 1) << c.Name;
        EXPECT_TRUE(r.Err.contains("No space left on device")) << c.Name << ": " << r.Err.toStdString();
        EXPECT_FALSE(r.Err.contains("directory")) << c.Name << ": " << r.Err.toStdString();
    }
    // The links are still links to the device.
    EXPECT_EQ(QFileInfo(full + ".svg").symLinkTarget(), "/dev/full");
}

// A FIFO gets the same bytes a file would, as they are made.
TEST(OutputFiles, AFifoAsTheOutputReceivesTheFile)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath("file.png"), fifo = dir.filePath("fifo.png");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    ASSERT_EQ(GlbtoolInC({"preview", Library, "--symbol", "12", "--mode", "area1", "--out", file}).Code, 0);

    const int fd = ::open(QFile::encodeName(fifo).constData(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(fd, 0);
    QProcess p;
    p.start(QStringLiteral(GLBTOOL_PATH), {"preview", Library, "--symbol", "12", "--mode", "area1", "--out", fifo});
    QByteArray received;
    char chunk[65536];
    bool finished = false;
    for (int rounds = 0; rounds < 12000; ++rounds) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n > 0) {
            received.append(chunk, n);
            continue;
        }
        if (finished)
            break;
        finished = p.waitForFinished(10);
    }
    ::close(fd);
    p.waitForFinished();
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    QFile written(file);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(received, written.readAll());
}

// Every command that writes a file, with the name of one file it writes in
// the folder `out`.
struct TNamedOutput {
    const char* Name;
    QStringList Args;
    QString File;  // in `out`
};

std::vector<TNamedOutput> NamedOutputs(const QString& out)
{
    const QString json = QStringLiteral(GLYPHSMITH_RESOURCES "/examples/Symbols.json");
    return {
        {"convert", {"convert", Library, out + "/lib.glb"}, "lib.glb"},
        {"build", {"build", json, out + "/lib.glb"}, "lib.glb"},
        {"resort", {"resort", Library, out + "/lib.glb"}, "lib.glb"},
        {"export", {"export", Library, "--symbol", "1", "--format", "svg", "--out", out}, "0001_code2.svg"},
        {"export --all", {"export", Library, "--all", "--format", "svg", "--out", out}, "0001_code2.svg"},
        {"qgis-style", {"export", Library, "--format", "qgis-style", "--out", out + "/style.xml"}, "style.xml"},
        {"preview", {"preview", Library, "--symbol", "12", "--mode", "area1", "--out", out + "/p.png"}, "p.png"},
        {"print", {"print", Library, "--symbol", "3", "--mode", "area1", "--out", out + "/sheet.pdf"}, "sheet.pdf"},
        {"catalogue", {"catalogue", Library, "--out", out + "/catalogue.pdf"}, "catalogue.pdf"},
        {"thumbnail", {"thumbnail", Library, out + "/thumb.png"}, "thumb.png"},
    };
}

mode_t LinkModeOf(const QString& path)
{
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode : 0;
}

// Another user's link at the output name in a sticky shared folder: refused
// with the link's name, the file it points to keeps its bytes and mode. As
// root (the link and the folder must belong to other users); the system
// itself follows no such link for root either.
TEST(PlantedOutputs, AnotherUsersLinkInASharedFolderIsRefused)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to give the link and the folder other owners";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString shared = dir.filePath("shared"), victim = dir.filePath("notes.txt");
    ASSERT_TRUE(QDir().mkdir(shared));
    ASSERT_EQ(::chmod(QFile::encodeName(shared).constData(), 01777), 0);
    ASSERT_EQ(::chown(QFile::encodeName(shared).constData(), 65533, 65533), 0);
    for (const TNamedOutput& c : NamedOutputs(shared)) {
        QFile notes(victim);
        ASSERT_TRUE(notes.open(QIODevice::WriteOnly | QIODevice::Truncate));
        notes.write("private notes");
        notes.close();
        ASSERT_EQ(::chmod(QFile::encodeName(victim).constData(), 0600), 0);
        const QString link = shared + "/" + c.File;
        QFile::remove(link);
        ASSERT_TRUE(QFile::link(victim, link));
        ASSERT_EQ(::lchown(QFile::encodeName(link).constData(), 65534, 65534), 0);
        const TRun r = GlbtoolInC(c.Args);
        EXPECT_EQ(r.Code, 1) << c.Name << ": " << r.Err.toStdString();
        EXPECT_TRUE(r.Err.contains(link + " is another user's link")) << c.Name << ": " << r.Err.toStdString();
        ASSERT_TRUE(notes.open(QIODevice::ReadOnly));
        EXPECT_EQ(notes.readAll(), "private notes") << c.Name;
        notes.close();
        EXPECT_EQ(LinkModeOf(victim), S_IFREG | 0600) << c.Name;
        EXPECT_TRUE(S_ISLNK(LinkModeOf(link))) << c.Name;
        QFile::remove(link);
    }
}

// A FIFO nobody reads at the output name: the command fails at once instead
// of waiting for a reader for good, and the FIFO stays.
TEST(PlantedOutputs, AFifoNobodyReadsFailsTheCommandWithoutWaiting)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const TNamedOutput& c : NamedOutputs(dir.path())) {
        const QString fifo = dir.filePath(c.File);
        QFile::remove(fifo);
        ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        QProcess p;
        p.start(QStringLiteral(GLBTOOL_PATH), c.Args);
        const bool ended = p.waitForFinished(30000);
        if (!ended) {
            p.kill();
            p.waitForFinished();
        }
        EXPECT_TRUE(ended) << c.Name << ": waits on the FIFO";
        EXPECT_EQ(p.exitCode(), 1) << c.Name;
        EXPECT_TRUE(S_ISFIFO(LinkModeOf(fifo))) << c.Name;
        QFile::remove(fifo);
    }
}

// A user's files named like temporaries beside the output stay byte for
// byte, with their modes, after every command.
TEST(PlantedOutputs, LookAlikesOfTemporariesStay)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const TNamedOutput& c : NamedOutputs(dir.path())) {
        const QStringList lookAlikes = {"." + c.File + ".saving-backup", "." + c.File + ".saving-Ab3dE9",
                                        "." + c.File + ".saving-Ab3dE9-0123456789abcdef"};
        for (const QString& name : lookAlikes) {
            QFile f(dir.filePath(name));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write("the user's own");
            f.close();
            ASSERT_EQ(::chmod(QFile::encodeName(f.fileName()).constData(), 0640), 0);
        }
        const TRun r = GlbtoolInC(c.Args);
        EXPECT_EQ(r.Code, 0) << c.Name << ": " << r.Err.toStdString();
        for (const QString& name : lookAlikes) {
            QFile f(dir.filePath(name));
            ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << c.Name << " " << name.toStdString();
            EXPECT_EQ(f.readAll(), "the user's own") << c.Name << " " << name.toStdString();
            EXPECT_EQ(LinkModeOf(f.fileName()), S_IFREG | 0640) << c.Name;
        }
    }
}

}  // namespace
