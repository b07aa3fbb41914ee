// The old copies an update keeps while it renames its files in: when one
// cannot be removed at the end, the journal stays and says where it is, and
// a later run removes it, and only then the journal.
#include "tests/updater/ArchiveFixtures.h"
#include "tests/updater/UpdateFixture.h"
#include "updater/ZipExtract.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using namespace UpdateFixture;

bool SetImmutable(const QString& path, bool on)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    int flags = 0;
    bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
    ok = ok && ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    ::close(fd);
    return ok;
}

// The update's kept old copies anywhere under `install`, relative names.
QStringList OldCopies(const QString& install)
{
    static const QRegularExpression copy(QStringLiteral("(^|/)\\.[^/]+\\.old-[A-Za-z0-9]{8}$"));
    QStringList found;
    QDirIterator it(install, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString name = QDir(install).relativeFilePath(it.next());
        if (copy.match(name).hasMatch())
            found << name;
    }
    return found;
}

// How the removal of one kept copy is made to fail for real. Root may remove
// any file from any folder, so as root the copy is made immutable; otherwise
// its folder is made read-only, or closed altogether.
enum class TWay { Immutable, ReadOnlyFolder, ClosedFolder };

const char* WayName(TWay way)
{
    switch (way) {
    case TWay::Immutable: return "immutable copy";
    case TWay::ReadOnlyFolder: return "read-only folder";
    case TWay::ClosedFolder: return "closed folder";
    }
    return "";
}

class TStuckCopy {
public:
    explicit TStuckCopy(TWay way) : way_(way) {}
    ~TStuckCopy() { Lift(); }
    // At the tidy step for `entry`: its copy is there, beside it.
    void Stick(const QString& install, const QString& entry)
    {
        const QString folder = QFileInfo(QDir(install).filePath(entry)).path();
        const QStringList copies = QDir(folder).entryList(
            {QLatin1Char('.') + QFileInfo(entry).fileName() + QStringLiteral(".old-*")}, QDir::Files | QDir::Hidden);
        if (copies.size() != 1)
            return;
        path_ = way_ == TWay::Immutable ? QDir(folder).filePath(copies.front()) : folder;
        stuck_ = way_ == TWay::Immutable
                     ? SetImmutable(path_, true)
                     : ::chmod(QFile::encodeName(path_).constData(), way_ == TWay::ReadOnlyFolder ? 0555 : 0) == 0;
    }
    bool Stuck() const { return stuck_; }
    void Lift()
    {
        if (!stuck_)
            return;
        if (way_ == TWay::Immutable)
            SetImmutable(path_, false);
        else
            ::chmod(QFile::encodeName(path_).constData(), 0755);
        stuck_ = false;
    }

private:
    TWay way_;
    QString path_;
    bool stuck_ = false;
};

TEST(LeftoverCopies, ACopyThatWillNotGoIsRemovedByALaterRunBeforeTheJournal)
{
    if (!HavePython())
        GTEST_SKIP() << "python3 is needed to write the archives";
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    if (::geteuid() == 0) {
        const QString probe = tmp.filePath(QStringLiteral("probe"));
        WriteTree(tmp.path(), {{QStringLiteral("probe"), "x"}});
        if (!SetImmutable(probe, true))
            GTEST_SKIP() << "this file system has no immutable attribute";
        SetImmutable(probe, false);
    }
    const QStringList archives = WriteArchives(tmp.path());
    ASSERT_EQ(archives.size(), 2);
    const QString install = tmp.filePath(QStringLiteral("install"));
    const QString journal = QDir(install).filePath(QStringLiteral(".updater-journal"));
    const auto none = [](TProgressKind, qint64) {};

    struct TCase {
        const char* Entry;  // replaced files at the top, in a subfolder, first and last tidied
        TWay Way;
    };
    const std::vector<TCase> cases = ::geteuid() == 0 ? std::vector<TCase>{{"app.bin", TWay::Immutable},
                                                                           {"data/table.txt", TWay::Immutable},
                                                                           {"readme.txt", TWay::Immutable}}
                                                      : std::vector<TCase>{{"app.bin", TWay::ReadOnlyFolder},
                                                                           {"data/table.txt", TWay::ReadOnlyFolder},
                                                                           {"data/table.txt", TWay::ClosedFolder},
                                                                           {"readme.txt", TWay::ReadOnlyFolder}};
    for (const auto& [entry, way] : cases) {
        SCOPED_TRACE(std::string(entry) + ", " + WayName(way));
        ResetInstallation(install);
        TStuckCopy stuck(way);
        const TInstallResult first =
            InstallArchives(archives, install, none, [&](const char* step, const QString& path) {
                if (QLatin1String(step) == QLatin1String("tidy") && path == QLatin1String(entry))
                    stuck.Stick(install, path);
                return 0;
            });
        ASSERT_TRUE(stuck.Stuck());

        // The update stands; the journal is left.
        EXPECT_TRUE(first.Installed);
        EXPECT_TRUE(QFileInfo::exists(journal));

        // A run while the copy still will not go says so, installs nothing
        // and keeps the journal, which still knows the copy.
        const TInstallResult blocked = InstallArchives(archives, install, none);
        EXPECT_FALSE(blocked.Installed);
        EXPECT_TRUE(blocked.FolderError.contains(QStringLiteral("залишки попереднього оновлення")))
            << blocked.FolderError.toStdString();
        EXPECT_TRUE(QFileInfo::exists(journal));
        stuck.Lift();
        const QStringList left = OldCopies(install);
        EXPECT_FALSE(left.isEmpty());
        if (way == TWay::Immutable) {
            EXPECT_EQ(left.size(), 1);  // the others went at once
        }

        // Now that it can go, the next run removes it, then the journal, and
        // installs as it should.
        const TInstallResult later = InstallArchives(archives, install, none);
        EXPECT_TRUE(later.Installed);
        EXPECT_EQ(later.Recovered, QStringLiteral("finished"));
        EXPECT_TRUE(OldCopies(install).isEmpty());
        EXPECT_FALSE(QFileInfo::exists(journal));
        EXPECT_EQ(ReadTree(install), InstalledFiles());
    }
}

}  // namespace
