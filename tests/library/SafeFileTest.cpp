// TSafeFile beyond what the kill tests show: what the replaced file keeps,
// and that a write given up or failed leaves the target and the folder as
// they were.
#include "platform/SafeFile.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstring>
#include <string>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

QByteArray Bytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool Save(const QString& target, const QByteArray& bytes)
{
    TSafeFile file(target);
    return file.Open() && file.Write(bytes.constData(), bytes.size()) && file.Commit();
}

mode_t ModeOf(const QString& path)
{
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode : 0;
}

class SafeFileTest : public ::testing::Test {
protected:
    QTemporaryDir Dir;
    QString Path(const char* name) const { return Dir.filePath(QString::fromLatin1(name)); }
    QStringList Files() const
    {
        return QDir(Dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    }
};

}  // namespace

TEST_F(SafeFileTest, NewFileFollowsTheUmaskAndAReplacedOneKeepsItsMode)
{
    ASSERT_TRUE(Save(Path("new"), "one"));
    const mode_t mask = ::umask(022);
    ::umask(mask);
    EXPECT_EQ(ModeOf(Path("new")) & 0777, 0666 & ~mask);

    ASSERT_EQ(::chmod(QFile::encodeName(Path("new")).constData(), 0640), 0);
    ASSERT_TRUE(Save(Path("new"), "two"));
    EXPECT_EQ(ModeOf(Path("new")) & 0777, 0640u);
    EXPECT_EQ(Bytes(Path("new")), "two");

    TSafeFile asked(Path("new"));
    ASSERT_TRUE(asked.Open());
    asked.SetMode(0755);
    ASSERT_TRUE(asked.Commit());
    EXPECT_EQ(ModeOf(Path("new")) & 0777, 0755u);
    EXPECT_EQ(Bytes(Path("new")), "");
}

// A file saved by someone who may give it away (root) stays its owner's, so
// the owner can still read it; its mode is kept as well.
TEST_F(SafeFileTest, AReplacedFileKeepsItsOwner)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root may give a file to another owner";
    const QByteArray name = QFile::encodeName(Path("owned"));
    ASSERT_TRUE(Save(Path("owned"), "one"));
    ASSERT_EQ(::chown(name.constData(), 65534, 65534), 0);
    ASSERT_EQ(::chmod(name.constData(), 0640), 0);
    ASSERT_TRUE(Save(Path("owned"), "two"));
    struct stat st {};
    ASSERT_EQ(::stat(name.constData(), &st), 0);
    EXPECT_EQ(st.st_uid, 65534u);
    EXPECT_EQ(st.st_gid, 65534u);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_EQ(Bytes(Path("owned")), "two");
}

TEST_F(SafeFileTest, ASymbolicLinkStaysALinkAndItsTargetIsReplaced)
{
    ASSERT_TRUE(Save(Path("real"), "old"));
    ASSERT_TRUE(QFile::link(Path("real"), Path("link")));
    ASSERT_TRUE(Save(Path("link"), "new"));
    EXPECT_TRUE(S_ISLNK(ModeOf(Path("link"))));
    EXPECT_EQ(Bytes(Path("real")), "new");
    EXPECT_EQ(Files(), (QStringList{"link", "real"}));
}

TEST_F(SafeFileTest, AWriteGivenUpLeavesTheTargetAndNothingElse)
{
    ASSERT_TRUE(Save(Path("lib"), "old"));
    {
        TSafeFile cancelled(Path("lib"));
        ASSERT_TRUE(cancelled.Open());
        ASSERT_TRUE(cancelled.Write("new", 3));
        cancelled.Cancel();
        EXPECT_FALSE(cancelled.Commit());
    }
    {
        TSafeFile dropped(Path("lib"));  // never committed
        ASSERT_TRUE(dropped.Open());
        ASSERT_TRUE(dropped.Write("new", 3));
    }
    EXPECT_EQ(Bytes(Path("lib")), "old");
    EXPECT_EQ(Files(), QStringList{"lib"});
}

TEST_F(SafeFileTest, AFolderIsNeverReplaced)
{
    ASSERT_TRUE(QDir().mkpath(Path("folder")));
    TSafeFile file(Path("folder"));
    EXPECT_FALSE(file.Open());
    EXPECT_FALSE(file.ErrorString().isEmpty());
    EXPECT_TRUE(QFileInfo(Path("folder")).isDir());
    EXPECT_EQ(Files(), QStringList{});
}

// A writer killed half-way with a named temporary (as where the file system
// has no unnamed ones) leaves it; the next process to save into the folder
// removes it (each cleans a folder once, at its first save there).
TEST_F(SafeFileTest, TheNextSaveRemovesWhatAKilledNamedWriteLeft)
{
    ASSERT_TRUE(Save(Path("lib"), "old"));
    ASSERT_TRUE(Save(Path("other"), "other"));
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        TSafeFile file(Path("lib"));
        file.SetUnnamedTemporary(false);
        if (file.Open() && file.Write("half", 4))
            ::raise(SIGKILL);
        ::_exit(1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    QStringList files = Files();
    ASSERT_EQ(files.size(), 3) << files.join(' ').toStdString();
    EXPECT_TRUE(files[0].startsWith(".lib.saving-")) << files[0].toStdString();
    EXPECT_EQ(Bytes(Path("lib")), "old");

    ASSERT_TRUE(Save(Path("other"), "other again"));
    EXPECT_EQ(Files().size(), 3) << "this process cleaned the folder before the kill";
    TSafeFile::ForgetCleanedFoldersForTests();  // as in the next process
    TSafeFile again(Path("lib"));
    again.SetUnnamedTemporary(false);
    ASSERT_TRUE(again.Open() && again.Write("new", 3) && again.Commit());
    EXPECT_EQ(Files(), (QStringList{"lib", "other"}));
    EXPECT_EQ(Bytes(Path("lib")), "new");
}

// The reason is the system's text in the user's language (glibc's own
// translations), also for the errors Qt would give in English whatever the
// locale, a full disk among them.
TEST_F(SafeFileTest, TheReasonIsInTheUsersLanguage)
{
    const QByteArray savedLanguage = qgetenv("LANGUAGE");
    const std::string savedLocale = std::setlocale(LC_ALL, nullptr);
    qputenv("LANGUAGE", "ru");
    std::setlocale(LC_ALL, "C.UTF-8");
    const QString russian = QString::fromLocal8Bit(std::strerror(ENOSPC));
    TSafeFile::SetFaultForTests([](TSafeFileStep step) { return step == TSafeFileStep::Write ? ENOSPC : 0; });
    QString reason;
    {
        TSafeFile file(Path("lib"));
        EXPECT_TRUE(file.Open());
        EXPECT_FALSE(file.Write("new", 3));
        EXPECT_FALSE(file.Commit());
        reason = file.ErrorString();
    }
    TSafeFile::SetFaultForTests({});
    qputenv("LANGUAGE", savedLanguage);
    std::setlocale(LC_ALL, savedLocale.c_str());
    EXPECT_FALSE(QFile::exists(Path("lib")));
    if (russian == QLatin1String("No space left on device"))
        GTEST_SKIP() << "glibc's Russian messages are not installed";
    EXPECT_EQ(reason, QString::fromUtf8("На устройстве не осталось свободного места"));
}

// A temporary named from the start (as on file systems without unnamed
// ones) still fits beside a target whose name is as long as names may be.
TEST_F(SafeFileTest, ANamedTemporaryFitsBesideTheLongestName)
{
    const QString name = Path(std::string(255, 'n').c_str());
    for (const char* bytes : {"one", "two"}) {
        TSafeFile file(name);
        file.SetUnnamedTemporary(false);
        ASSERT_TRUE(file.Open()) << file.ErrorString().toStdString();
        ASSERT_TRUE(file.Write(bytes, 3));
        ASSERT_TRUE(file.Commit()) << file.ErrorString().toStdString();
        EXPECT_EQ(Bytes(name), bytes);
    }
    EXPECT_EQ(Files().size(), 1);
}

// A folder that cannot be synced fails the write, and the making of folders:
// without the sync a power cut could take the new name.
TEST_F(SafeFileTest, AFailedFolderSyncFailsTheWriteAndTheNewFolders)
{
    TSafeFile::SetFaultForTests([](TSafeFileStep step) { return step == TSafeFileStep::SyncFolder ? EIO : 0; });
    TSafeFile file(Path("lib"));
    const bool opened = file.Open() && file.Write("new", 3);
    const bool committed = file.Commit();
    const QString reason = file.ErrorString();
    QString cause;
    const bool made = MakeFolders(Path("a/b/c"), &cause);
    TSafeFile::SetFaultForTests({});
    EXPECT_TRUE(opened);
    EXPECT_FALSE(committed);
    EXPECT_EQ(reason, QString::fromLocal8Bit(std::strerror(EIO)));
    EXPECT_FALSE(made);
    EXPECT_EQ(cause, QString::fromLocal8Bit(std::strerror(EIO)));

    ASSERT_TRUE(MakeFolders(Path("x/y/z"), &cause)) << cause.toStdString();
    EXPECT_TRUE(QFileInfo(Path("x/y/z")).isDir());
    EXPECT_TRUE(MakeFolders(Path("x/y/z"), &cause)) << "a folder that is there already";
    Save(Path("x/y/file"), "f");
    EXPECT_FALSE(MakeFolders(Path("x/y/file/sub"), &cause));
}
