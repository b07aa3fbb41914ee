// What another user of a shared folder may have put at a name this program
// writes: a link (followed only as the system would follow it), a FIFO (never
// waited on), a look-alike of a temporary (never removed); and what a second
// writer or a file system without unnamed temporaries must not change. Each
// case compares the bytes and modes before and after on the real file system.
#include "platform/OutputFile.h"
#include "platform/SafeFile.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <chrono>
#include <csignal>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

QByteArray Bytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void Put(const QString& path, const QByteArray& bytes, mode_t mode = 0600)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(bytes), bytes.size());
    f.close();
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), mode), 0);
}

mode_t ModeOf(const QString& path)
{
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode : 0;
}

QByteArray Name(const QString& path)
{
    return QFile::encodeName(path);
}

class PlantedNameTest : public ::testing::Test {
protected:
    QTemporaryDir Dir;
    QString Path(const char* name) const { return Dir.filePath(QString::fromLatin1(name)); }
};

// The writers a planted name can meet: the safe file itself, an output and
// the editor's scratch picture.
struct TWriter {
    const char* Name;
    std::function<bool(const QString&, QString&)> Write;
};

std::vector<TWriter> Writers()
{
    return {
        {"safe file",
         [](const QString& path, QString& cause) {
             TSafeFile file(path);
             const bool ok = file.Open() && file.Write("new", 3) && file.Commit();
             cause = file.ErrorString();
             return ok;
         }},
        {"output",
         [](const QString& path, QString& cause) {
             const TOutputResult r = WriteOutputBytes(path, "new");
             cause = r.Cause;
             return r.Ok;
         }},
        {"scratch",
         [](const QString& path, QString& cause) {
             const TOutputResult r = WriteScratchBytes(path, "new");
             cause = r.Cause;
             return r.Ok;
         }},
    };
}

// A link in a sticky, world-writable folder that belongs to another user
// than this one and the folder's owner is refused, naming it, and its target
// keeps its bytes and mode; the scratch file replaces the link itself. As
// root only: the link and the folder must belong to other users.
TEST_F(PlantedNameTest, AnotherUsersLinkInAStickyFolderIsNotFollowed)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to give the link and the folder other owners";
    const QString shared = Path("shared");
    ASSERT_TRUE(QDir().mkdir(shared));
    ASSERT_EQ(::chmod(Name(shared).constData(), 01777), 0);
    ASSERT_EQ(::chown(Name(shared).constData(), 65533, 65533), 0);
    const QString victim = Path("notes.txt");
    for (const TWriter& w : Writers()) {
        for (const uid_t linkOwner : {uid_t(65534), uid_t(65533), uid_t(0)}) {
            Put(victim, "private notes", 0600);
            const QString link = shared + "/0001_code2.svg";
            QFile::remove(link);
            ASSERT_TRUE(QFile::link(victim, link));
            ASSERT_EQ(::lchown(Name(link).constData(), linkOwner, linkOwner), 0);
            QString cause;
            const bool ok = w.Write(link, cause);
            const std::string what = std::string(w.Name) + ", link of uid " + std::to_string(linkOwner);
            if (std::string(w.Name) == "scratch") {
                // The name is replaced, never written through.
                EXPECT_EQ(Bytes(victim), "private notes") << what;
                EXPECT_EQ(ModeOf(victim), S_IFREG | 0600) << what;
                if (linkOwner == 0) {
                    EXPECT_TRUE(ok && S_ISREG(ModeOf(link))) << what;
                }
                continue;
            }
            if (linkOwner == 65534) {
                EXPECT_FALSE(ok) << what;
                EXPECT_TRUE(cause.contains(link)) << what << ": " << cause.toStdString();
                EXPECT_EQ(Bytes(victim), "private notes") << what;
                EXPECT_EQ(ModeOf(victim), S_IFREG | 0600) << what;
                EXPECT_TRUE(S_ISLNK(ModeOf(link))) << what;
            } else {
                // The folder's owner's link, and this user's own, are followed.
                EXPECT_TRUE(ok) << what << ": " << cause.toStdString();
                EXPECT_EQ(Bytes(victim), "new") << what;
                EXPECT_EQ(ModeOf(victim), S_IFREG | 0600) << what;
            }
        }
    }
}

// A FIFO at the name: the write never waits for a reader. The outputs refuse
// it (or the safe file, which never writes one), the scratch file replaces it.
TEST_F(PlantedNameTest, AFifoAtTheNameIsNeverWaitedOn)
{
    for (const TWriter& w : Writers()) {
        const QString fifo = Path("tmp.wmf");
        QFile::remove(fifo);
        ASSERT_EQ(::mkfifo(Name(fifo).constData(), 0600), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            QString cause;
            ::_exit(w.Write(fifo, cause) ? 0 : 1);
        }
        int status = 0;
        pid_t done = 0;
        for (int i = 0; i < 500 && done == 0; ++i) {
            done = ::waitpid(child, &status, WNOHANG);
            if (done == 0)
                QThread::msleep(10);
        }
        if (done == 0) {
            ::kill(child, SIGKILL);
            ::waitpid(child, &status, 0);
        }
        EXPECT_NE(done, 0) << w.Name << ": blocked on the FIFO";
        if (std::string(w.Name) == "scratch") {
            EXPECT_EQ(WEXITSTATUS(status), 0) << w.Name;
            EXPECT_EQ(Bytes(fifo), "new") << w.Name;
        } else {
            EXPECT_EQ(WEXITSTATUS(status), 1) << w.Name;
            EXPECT_TRUE(S_ISFIFO(ModeOf(fifo))) << w.Name;
        }
    }
}

// A user's file whose name has the form of a temporary is not removed by the
// clean-up of any writer, and keeps its bytes and mode.
TEST_F(PlantedNameTest, ALookAlikeOfATemporaryStays)
{
    const std::vector<const char*> lookAlikes = {".tmp.wmf.saving-backup", ".tmp.wmf.saving-Ab3dE9-0123456789abcdef",
                                                 ".tmp.wmf.saving-Ab3dE9", ".tmp.wmf.part"};
    for (const char* name : lookAlikes)
        Put(Path(name), "the user's own", 0640);
    TSafeFile::ForgetCleanedFoldersForTests();
    for (const TWriter& w : Writers()) {
        QString cause;
        EXPECT_TRUE(w.Write(Path("tmp.wmf"), cause)) << w.Name << ": " << cause.toStdString();
        TSafeFile::ForgetCleanedFoldersForTests();
    }
    for (const char* name : lookAlikes) {
        EXPECT_EQ(Bytes(Path(name)), "the user's own") << name;
        EXPECT_EQ(ModeOf(Path(name)), S_IFREG | 0640) << name;
    }
}

// Without unnamed temporaries the temporary is named from the start: it has
// the target's mode before its first byte, never more, and a new file's is
// no wider than the umask allows.
TEST_F(PlantedNameTest, ANamedTemporaryIsNeverWiderThanTheTarget)
{
    TSafeFile::SetUnnamedTemporariesForTests(false);
    for (const mode_t mode : {mode_t(0600), mode_t(0640), mode_t(0444)}) {
        Put(Path("lib"), "old", mode);
        TSafeFile file(Path("lib"));
        ASSERT_TRUE(file.Open()) << file.ErrorString().toStdString();
        const QStringList temporaries =
            QDir(Dir.path()).entryList({".lib.saving-*"}, QDir::Files | QDir::Hidden | QDir::System);
        ASSERT_EQ(temporaries.size(), 1);
        EXPECT_EQ(ModeOf(Dir.filePath(temporaries[0])), S_IFREG | mode) << std::oct << mode;
        ASSERT_TRUE(file.Write("new", 3) && file.Commit());
        EXPECT_EQ(ModeOf(Path("lib")), S_IFREG | mode);
    }
    TSafeFile::SetUnnamedTemporariesForTests(true);
}

// Two writers in place (a folder where no temporary can be made): the second
// waits for the first, and the file is wholly the second's, of its length.
// As root, whom no folder refuses: the writers run as another user.
TEST_F(PlantedNameTest, TwoWritersInPlaceDoNotMix)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to run the writers as a user the folder refuses";
    const QString folder = Path("locked");
    ASSERT_TRUE(QDir().mkdir(folder));
    ASSERT_EQ(::chmod(Name(folder).constData(), 0755), 0);
    ASSERT_EQ(::chmod(Name(Dir.path()).constData(), 0755), 0);
    const QString lib = folder + "/lib";
    Put(lib, QByteArray(300000, 'o'), 0644);
    ASSERT_EQ(::chown(Name(lib).constData(), 65534, 65534), 0);
    const auto writer = [&](char fill, int size, int pauseMs) {
        const pid_t child = ::fork();
        if (child == 0) {
            if (::setgid(65534) != 0 || ::setuid(65534) != 0)
                ::_exit(2);
            TSafeFile file(lib);
            file.SetDirectWriteFallback(true);
            const QByteArray half(size / 2, fill);
            bool ok =
                file.Open() && file.WritesInPlace() && file.Reserve(size) && file.Write(half.constData(), half.size());
            QThread::msleep(pauseMs);
            ok = ok && file.Write(half.constData(), half.size()) && file.Commit();
            ::_exit(ok ? 0 : 1);
        }
        return child;
    };
    const pid_t first = writer('a', 200000, 300);
    QThread::msleep(100);
    const pid_t second = writer('b', 100000, 0);
    int status1 = 0, status2 = 0;
    ASSERT_EQ(::waitpid(first, &status1, 0), first);
    ASSERT_EQ(::waitpid(second, &status2, 0), second);
    EXPECT_EQ(WEXITSTATUS(status1), 0);
    EXPECT_EQ(WEXITSTATUS(status2), 0);
    EXPECT_EQ(Bytes(lib), QByteArray(100000, 'b'));
    EXPECT_EQ(ModeOf(lib), S_IFREG | 0644);
}

// A link of this user's that leads nowhere is replaced by the new file, as
// before; the name it pointed to is not created.
TEST_F(PlantedNameTest, AnOwnLinkThatLeadsNowhereIsReplaced)
{
    ASSERT_TRUE(QFile::link(Path("gone"), Path("lib")));
    QString cause;
    ASSERT_TRUE(Writers()[0].Write(Path("lib"), cause)) << cause.toStdString();
    EXPECT_EQ(ModeOf(Path("lib")) & S_IFMT, S_IFREG);
    EXPECT_EQ(Bytes(Path("lib")), "new");
    EXPECT_FALSE(QFile::exists(Path("gone")));
}

}  // namespace
