// TSafeFile on POSIX systems: O_TMPFILE with linkat where there is one, a
// named temporary file otherwise, flock as the sign that its writer lives.
#include "SafeFile.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstring>
#include <optional>
#include <utility>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QByteArray Native(const QString& path) { return QFile::encodeName(path); }

bool SameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

QString TemporaryPrefix(const QString& fileName) { return QLatin1Char('.') + fileName + QStringLiteral(".saving-"); }

QString RandomTemporaryName(const QString& folder, const QString& fileName)
{
    static const char kChars[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    QString name = TemporaryPrefix(fileName);
    for (int i = 0; i < 6; ++i) name += QLatin1Char(kChars[QRandomGenerator::global()->bounded(62)]);
    return folder + QLatin1Char('/') + name;
}

// Removes the temporaries of earlier saves of `fileName` in `folder` whose
// writer is gone: the writer holds an exclusive flock on its file for its
// whole life, so a file we can lock is one nobody is writing. The name is
// checked to still be that file before it goes. The folder is read with
// readdir and the names compared as bytes: every save pays this scan, and
// the updater saves each file of a folder in turn, so a listing that stats
// and sorts every entry made a 4 000-file folder take half a minute.
void RemoveStaleTemporaries(const QString& folder, const QString& fileName)
{
    const QByteArray prefix = Native(TemporaryPrefix(fileName));
    std::vector<QByteArray> candidates;
    if (DIR* dir = ::opendir(Native(folder).constData())) {
        while (const dirent* entry = ::readdir(dir)) {
            const std::size_t length = std::strlen(entry->d_name);
            if (length == std::size_t(prefix.size()) + 6 &&
                std::memcmp(entry->d_name, prefix.constData(), std::size_t(prefix.size())) == 0)
                candidates.emplace_back(entry->d_name);
        }
        ::closedir(dir);
    }
    for (const QByteArray& name : candidates) {
        const QByteArray path = Native(folder) + '/' + name;
        const int fd = ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) continue;
        struct stat opened {}, named {};
        if (::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
            ::lstat(path.constData(), &named) == 0 && SameFile(opened, named))
            ::unlink(path.constData());
        ::close(fd);
    }
}

void SyncFolder(const QString& folder)
{
    const int fd = ::open(Native(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// The final fsync has to wait for every byte to reach the disk; asking the
// kernel to start that for each few megabytes as they are written lets the
// disk work while the rest is still being produced.
constexpr qint64 kWriteBackStep = 8 * 1024 * 1024;

}  // namespace

struct TSafeFile::TState {
    QString Target;        // the file written (a symbolic link's target, resolved)
    QString Folder;
    QString FileName;
    QString NamedTemporary;  // empty while the temporary has no name
    int Fd = -1;
    qint64 Written = 0;      // bytes written so far
    qint64 WrittenBack = 0;  // of which the disk was asked to take early
    bool Direct = false;     // writing the target in place
    bool DirectFallback = false;
    bool UnnamedAllowed = true;
    bool Failed = false;
    std::optional<unsigned> Mode;  // asked for by the caller
    std::optional<unsigned> OldMode;  // of the file replaced
    std::optional<std::pair<uid_t, gid_t>> OldOwner;  // likewise
    QDateTime Modified;
    QString Error;

    void Fail(int error)
    {
        Failed = true;
        if (Error.isEmpty()) Error = qt_error_string(error);
    }

    void Discard()
    {
        if (Fd < 0) return;
        if (!NamedTemporary.isEmpty()) ::unlink(Native(NamedTemporary).constData());
        ::close(Fd);
        Fd = -1;
        NamedTemporary.clear();
    }

    void StartWriteBack()
    {
#ifdef SYNC_FILE_RANGE_WRITE
        if (Written - WrittenBack < kWriteBackStep) return;
        ::sync_file_range(Fd, WrittenBack, Written - WrittenBack, SYNC_FILE_RANGE_WRITE);
        WrittenBack = Written;
#endif
    }

    // An unnamed file in the folder, locked; false when the file system has
    // no such files (then a named one is made).
    bool OpenUnnamed()
    {
#ifdef O_TMPFILE
        Fd = ::open(Native(Folder).constData(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0666);
        if (Fd < 0) return false;
        // It gets its name through /proc at the end; without /proc (a bare
        // container) the temporary is named from the start instead.
        if (::access(SelfPath().constData(), F_OK) != 0) {
            ::close(Fd);
            Fd = -1;
            return false;
        }
        ::flock(Fd, LOCK_EX);
        return true;
#endif
        return false;
    }

    // A named temporary file, locked, made sure to still carry its name once
    // locked (a cleanup of another save could have taken it in between).
    bool OpenNamed()
    {
        for (int attempt = 0; attempt < 100; ++attempt) {
            const QString name = RandomTemporaryName(Folder, FileName);
            const QByteArray path = Native(name);
            const int fd = ::open(path.constData(), O_CREAT | O_EXCL | O_RDWR | O_NOFOLLOW | O_CLOEXEC, 0666);
            if (fd < 0) {
                if (errno == EEXIST) continue;
                return false;
            }
            ::flock(fd, LOCK_EX);
            struct stat opened {}, named {};
            if (::fstat(fd, &opened) == 0 && ::lstat(path.constData(), &named) == 0 && SameFile(opened, named)) {
                Fd = fd;
                NamedTemporary = name;
                return true;
            }
            ::close(fd);
        }
        errno = EEXIST;
        return false;
    }

    QByteArray SelfPath() const { return "/proc/self/fd/" + QByteArray::number(Fd); }

    // Gives the unnamed temporary a name in the folder.
    bool Materialize()
    {
        const QByteArray self = SelfPath();
        for (int attempt = 0; attempt < 100; ++attempt) {
            const QString name = RandomTemporaryName(Folder, FileName);
            if (::linkat(AT_FDCWD, self.constData(), AT_FDCWD, Native(name).constData(), AT_SYMLINK_FOLLOW) == 0 ||
                ::linkat(Fd, "", AT_FDCWD, Native(name).constData(), AT_EMPTY_PATH) == 0) {
                NamedTemporary = name;
                return true;
            }
            if (errno != EEXIST) return false;
        }
        errno = EEXIST;
        return false;
    }
};

TSafeFile::TSafeFile(const QString& target) : State(std::make_unique<TState>())
{
    // A symbolic link stays a link: its target is what gets replaced.
    const QFileInfo info(target);
    State->Target = info.isSymLink() && info.exists() ? info.canonicalFilePath() : info.absoluteFilePath();
    const QFileInfo resolved(State->Target);
    State->Folder = resolved.absolutePath();
    State->FileName = resolved.fileName();
}

TSafeFile::~TSafeFile() { Cancel(); }

void TSafeFile::SetDirectWriteFallback(bool on) { State->DirectFallback = on; }

void TSafeFile::SetUnnamedTemporary(bool allowed) { State->UnnamedAllowed = allowed; }

bool TSafeFile::Open()
{
    TState& s = *State;
    struct stat existing {};
    if (::stat(Native(s.Target).constData(), &existing) == 0) {
        if (!S_ISREG(existing.st_mode)) {
            s.Fail(EISDIR);
            return false;
        }
        s.OldMode = unsigned(existing.st_mode & 0777);
        s.OldOwner = std::make_pair(existing.st_uid, existing.st_gid);
    }
    RemoveStaleTemporaries(s.Folder, s.FileName);
    if ((s.UnnamedAllowed && s.OpenUnnamed()) || s.OpenNamed()) return true;

    const int error = errno;
    if (s.DirectFallback && (error == EACCES || error == EPERM || error == EROFS)) {
        s.Fd = ::open(Native(s.Target).constData(), O_WRONLY | O_TRUNC | O_CLOEXEC);
        if (s.Fd >= 0) {
            s.Direct = true;
            return true;
        }
    }
    s.Fail(error);
    return false;
}

bool TSafeFile::Write(const char* data, qint64 size)
{
    TState& s = *State;
    if (s.Fd < 0 || s.Failed) return false;
    while (size > 0) {
        const ssize_t done = ::write(s.Fd, data, std::size_t(size));
        if (done < 0) {
            if (errno == EINTR) continue;
            s.Fail(errno);
            return false;
        }
        data += done;
        size -= done;
        s.Written += done;
    }
    if (!s.Direct) s.StartWriteBack();
    return true;
}

void TSafeFile::SetMode(unsigned bits) { State->Mode = bits & 0777; }

void TSafeFile::SetModificationTime(const QDateTime& time) { State->Modified = time; }

bool TSafeFile::Commit()
{
    TState& s = *State;
    if (s.Fd < 0) return false;
    // The replacement belongs to whoever owned the file replaced, as far as
    // this process may give it away (root may; others may keep the group at
    // most): a library saved by an administrator stays its owner's. Before
    // the mode, since a change of owner clears set-id bits.
    if (!s.Failed && !s.Direct && s.OldOwner) {
        const auto [uid, gid] = *s.OldOwner;
        if (::fchown(s.Fd, uid, gid) != 0) (void)::fchown(s.Fd, uid_t(-1), gid);
    }
    // Written in place, the file keeps its own mode unless asked otherwise.
    const std::optional<unsigned> mode = s.Mode ? s.Mode : s.Direct ? std::nullopt : s.OldMode;
    if (!s.Failed && mode && ::fchmod(s.Fd, mode_t(*mode)) != 0) s.Fail(errno);
    if (!s.Failed && s.Modified.isValid()) {
        const qint64 ms = s.Modified.toMSecsSinceEpoch();
        struct timespec times[2];
        times[0].tv_sec = 0;
        times[0].tv_nsec = UTIME_OMIT;
        times[1].tv_sec = time_t(ms / 1000);
        times[1].tv_nsec = long(ms % 1000) * 1000000L;
        if (times[1].tv_nsec < 0) {
            times[1].tv_sec -= 1;
            times[1].tv_nsec += 1000000000L;
        }
        if (::futimens(s.Fd, times) != 0) s.Fail(errno);
    }
    if (!s.Failed && ::fsync(s.Fd) != 0) s.Fail(errno);
    if (s.Failed) {
        Cancel();
        return false;
    }
    if (s.Direct) {
        const bool closed = ::close(s.Fd) == 0;
        s.Fd = -1;
        if (!closed) s.Fail(errno);
        return closed;
    }
    if (s.NamedTemporary.isEmpty() && !s.Materialize()) {
        s.Fail(errno);
        Cancel();
        return false;
    }
    if (::rename(Native(s.NamedTemporary).constData(), Native(s.Target).constData()) != 0) {
        s.Fail(errno);
        Cancel();
        return false;
    }
    s.NamedTemporary.clear();  // it is the target now
    SyncFolder(s.Folder);
    ::close(s.Fd);  // releases the lock
    s.Fd = -1;
    return true;
}

void TSafeFile::Cancel() { State->Discard(); }

QString TSafeFile::ErrorString() const { return State->Error; }
