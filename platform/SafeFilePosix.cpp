// TSafeFile on POSIX systems: O_TMPFILE with linkat where there is one, a
// named temporary file otherwise, flock as the sign that its writer lives.
#include "SafeFile.h"

#include "FileTimes.h"
#include "TaskControl.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <climits>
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

bool SameFile(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

std::function<int(TSafeFileStep)>& Fault()
{
    static std::function<int(TSafeFileStep)> fault;
    return fault;
}

int InjectedError(TSafeFileStep step)
{
    return Fault() ? Fault()(step) : 0;
}

// ".NAME.saving-" with six random characters after it must fit in one name:
// a long NAME is cut (at a character's start) so that a name the system
// takes can always be saved.
QByteArray TemporaryPrefix(const QByteArray& fileName)
{
    constexpr int kRoom = NAME_MAX - int(sizeof(".") - 1) - int(sizeof(".saving-") - 1) - 6;
    QByteArray name = fileName;
    if (name.size() > kRoom) {
        int cut = kRoom;
        while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80)
            --cut;
        name.truncate(cut);
    }
    return '.' + name + ".saving-";
}

QByteArray RandomTemporaryName(const QByteArray& folder, const QByteArray& prefix)
{
    static const char kChars[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    QByteArray name = prefix;
    for (int i = 0; i < 6; ++i)
        name += kChars[QRandomGenerator::global()->bounded(62)];
    return folder + '/' + name;
}

// Removes the temporaries of earlier saves of the target in `folder` whose
// writer is gone: the writer holds an exclusive flock on its file for its
// whole life, so a file we can lock is one nobody is writing. The name is
// checked to still be that file before it goes. The folder is read with
// readdir and the names compared as bytes: every save pays this scan, and
// the updater saves each file of a folder in turn, so a listing that stats
// and sorts every entry made a 4 000-file folder take half a minute.
void RemoveStaleTemporaries(const QByteArray& folder, const QByteArray& prefix)
{
    std::vector<QByteArray> candidates;
    if (DIR* dir = ::opendir(folder.constData())) {
        while (const dirent* entry = ::readdir(dir)) {
            const std::size_t length = std::strlen(entry->d_name);
            if (length == std::size_t(prefix.size()) + 6 &&
                std::memcmp(entry->d_name, prefix.constData(), std::size_t(prefix.size())) == 0)
                candidates.emplace_back(entry->d_name);
        }
        ::closedir(dir);
    }
    for (const QByteArray& name : candidates) {
        const QByteArray path = folder + '/' + name;
        const int fd = ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat opened {
        }, named{};
        if (::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
            ::lstat(path.constData(), &named) == 0 && SameFile(opened, named))
            ::unlink(path.constData());
        ::close(fd);
    }
}

void SyncFolder(const QByteArray& folder)
{
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

// The final fsync has to wait for every byte to reach the disk; asking the
// kernel to start that for each few megabytes as they are written lets the
// disk work while the rest is still being produced.
constexpr qint64 kWriteBackStep = 8 * 1024 * 1024;

// Sends the written data to disk a piece at a time, taking a stop of the
// user's between pieces, so a stop waits for one piece rather than for the
// whole file; the fsync after has little left to do. Errors are left to it.
void FlushInPieces(int fd, qint64 size)
{
#ifdef __linux__
    constexpr qint64 kPiece = qint64(8) << 20;
    for (qint64 at = 0; at < size; at += kPiece) {
        CheckCancel();
        ::sync_file_range(fd, off64_t(at), off64_t(std::min(kPiece, size - at)),
                          SYNC_FILE_RANGE_WAIT_BEFORE | SYNC_FILE_RANGE_WRITE | SYNC_FILE_RANGE_WAIT_AFTER);
    }
#else
    (void)fd;
    (void)size;
#endif
    CheckCancel();
}

}  // namespace

struct TSafeFile::TState {
    QString Given;  // the name as the caller gave it
    QByteArray Target;  // the name replaced (a followed link's target, resolved)
    QByteArray Folder;
    QByteArray Prefix;  // of the temporaries' names
    QByteArray NamedTemporary;  // empty while the temporary has no name
    int Fd = -1;
    qint64 Written = 0;  // bytes written so far
    qint64 WrittenBack = 0;  // of which the disk was asked to take early
    qint64 OldSize = 0;  // of the target, when written in place
    bool Direct = false;  // writing the target in place
    bool DirectFallback = false;
    bool UnnamedAllowed = true;
    bool ReplaceEntry = false;
    bool Reserved = false;
    bool Failed = false;
    std::optional<unsigned> Mode;  // asked for by the caller
    std::optional<unsigned> OldMode;  // of the file replaced
    std::optional<std::pair<uid_t, gid_t>> OldOwner;  // likewise
    QDateTime Modified;
    int Error = 0;  // the first errno value that failed the write

    // Records the failure; its text is made on demand, on the caller's
    // thread (the writes may run on another one).
    void Fail(int error)
    {
        Failed = true;
        if (Error == 0)
            Error = error;
    }

    // The step's injected failure, if a test asks for one.
    bool Injected(TSafeFileStep step)
    {
        const int error = InjectedError(step);
        if (error != 0)
            Fail(error);
        return error != 0;
    }

    // Whether bytes may be written now: open, nothing failed yet, and in
    // place only once the room for the whole new file is known to be there
    // (the old file is written over only then).
    bool ReadyToWrite()
    {
        if (Fd < 0 || Failed)
            return false;
        if (Direct && !Reserved) {
            Fail(EINVAL);
            return false;
        }
        return !Injected(TSafeFileStep::Write);
    }

    void Discard()
    {
        if (Fd < 0)
            return;
        if (!NamedTemporary.isEmpty())
            ::unlink(NamedTemporary.constData());
        ::close(Fd);
        Fd = -1;
        NamedTemporary.clear();
    }

    void StartWriteBack()
    {
#ifdef SYNC_FILE_RANGE_WRITE
        if (Written - WrittenBack < kWriteBackStep)
            return;
        ::sync_file_range(Fd, WrittenBack, Written - WrittenBack, SYNC_FILE_RANGE_WRITE);
        WrittenBack = Written;
#endif
    }

    // Where the write goes and what it keeps of the file it replaces; false
    // (with Error) when the name is something that is never replaced.
    bool Resolve()
    {
        const QFileInfo info(Given);
        struct stat existing {};
        if (ReplaceEntry) {
            Target = QFile::encodeName(info.absoluteFilePath());
            if (::lstat(Target.constData(), &existing) == 0 && S_ISDIR(existing.st_mode)) {
                Fail(EISDIR);
                return false;
            }
        } else {
            // A symbolic link stays a link: its target is what gets replaced.
            Target = QFile::encodeName(info.isSymLink() && info.exists() ? info.canonicalFilePath()
                                                                         : info.absoluteFilePath());
            if (::stat(Target.constData(), &existing) == 0) {
                if (!S_ISREG(existing.st_mode)) {
                    Fail(EISDIR);
                    return false;
                }
                OldMode = unsigned(existing.st_mode & 0777);
                OldOwner = std::make_pair(existing.st_uid, existing.st_gid);
            }
        }
        const int slash = int(Target.lastIndexOf('/'));
        Folder = slash > 0 ? Target.left(slash) : QByteArray("/");
        Prefix = TemporaryPrefix(Target.mid(slash + 1));
        return true;
    }

    // An unnamed file in the folder, locked; false when the file system has
    // no such files (then a named one is made).
    bool OpenUnnamed()
    {
#ifdef O_TMPFILE
        Fd = ::open(Folder.constData(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0666);
        if (Fd < 0)
            return false;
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
            const QByteArray path = RandomTemporaryName(Folder, Prefix);
            const int fd = ::open(path.constData(), O_CREAT | O_EXCL | O_RDWR | O_NOFOLLOW | O_CLOEXEC, 0666);
            if (fd < 0) {
                if (errno == EEXIST)
                    continue;
                return false;
            }
            ::flock(fd, LOCK_EX);
            struct stat opened {
            }, named{};
            if (::fstat(fd, &opened) == 0 && ::lstat(path.constData(), &named) == 0 && SameFile(opened, named)) {
                Fd = fd;
                NamedTemporary = path;
                return true;
            }
            ::close(fd);
        }
        errno = EEXIST;
        return false;
    }

    // The target itself, to be written over from its start; its old bytes
    // stay until the first write, which comes only after Reserve.
    bool OpenInPlace()
    {
        Fd = ::open(Target.constData(), O_WRONLY | O_CLOEXEC);
        if (Fd < 0)
            return false;
        struct stat st {};
        OldSize = ::fstat(Fd, &st) == 0 ? qint64(st.st_size) : 0;
        Direct = true;
        return true;
    }

    QByteArray SelfPath() const
    {
        return "/proc/self/fd/" + QByteArray::number(Fd);
    }

    // Gives the unnamed temporary a name in the folder.
    bool Materialize()
    {
        const QByteArray self = SelfPath();
        for (int attempt = 0; attempt < 100; ++attempt) {
            const QByteArray name = RandomTemporaryName(Folder, Prefix);
            if (::linkat(AT_FDCWD, self.constData(), AT_FDCWD, name.constData(), AT_SYMLINK_FOLLOW) == 0 ||
                ::linkat(Fd, "", AT_FDCWD, name.constData(), AT_EMPTY_PATH) == 0) {
                NamedTemporary = name;
                return true;
            }
            if (errno != EEXIST)
                return false;
        }
        errno = EEXIST;
        return false;
    }
};

TSafeFile::TSafeFile(const QString& target) : State(std::make_unique<TState>())
{
    State->Given = target;
}

TSafeFile::~TSafeFile()
{
    Cancel();
}

void TSafeFile::SetDirectWriteFallback(bool on)
{
    State->DirectFallback = on;
}

void TSafeFile::SetUnnamedTemporary(bool allowed)
{
    State->UnnamedAllowed = allowed;
}

void TSafeFile::SetReplaceEntry(bool on)
{
    State->ReplaceEntry = on;
}

void TSafeFile::SetFaultForTests(std::function<int(TSafeFileStep)> fault)
{
    Fault() = std::move(fault);
}

bool TSafeFile::Open()
{
    TState& s = *State;
    if (s.Injected(TSafeFileStep::Open) || !s.Resolve())
        return false;
    RemoveStaleTemporaries(s.Folder, s.Prefix);
    if ((s.UnnamedAllowed && s.OpenUnnamed()) || s.OpenNamed())
        return true;

    const int error = errno;
    // Never in place when the name itself is to be replaced: that would
    // write through a link.
    if (s.DirectFallback && !s.ReplaceEntry && (error == EACCES || error == EPERM || error == EROFS) && s.OpenInPlace())
        return true;
    s.Fail(error);
    return false;
}

bool TSafeFile::Reserve(qint64 size)
{
    TState& s = *State;
    if (s.Fd < 0 || s.Failed)
        return false;
    if (s.Injected(TSafeFileStep::Reserve))
        return false;
    int error = 0;
    if (size > 0) {
        do
            error = ::posix_fallocate(s.Fd, 0, off_t(size));
        while (error == EINTR);
    }
    if (error == 0) {
        s.Reserved = true;
        return true;
    }
    if (s.Direct) {
        // A reservation that failed half way may have grown the file; the
        // old bytes themselves were never touched.
        if (::ftruncate(s.Fd, off_t(s.OldSize)) != 0) {
        }
        s.Fail(error);
        return false;
    }
    // A temporary file on a file system that cannot reserve space is still
    // safe: the writes will tell if the room runs out.
    if (error == ENOSPC || error == EDQUOT || error == EFBIG) {
        s.Fail(error);
        return false;
    }
    return true;
}

bool TSafeFile::Write(const char* data, qint64 size)
{
    TState& s = *State;
    if (!s.ReadyToWrite())
        return false;
    while (size > 0) {
        const ssize_t done = ::write(s.Fd, data, std::size_t(size));
        if (done < 0) {
            if (errno == EINTR)
                continue;
            s.Fail(errno);
            return false;
        }
        data += done;
        size -= done;
        s.Written += done;
    }
    if (!s.Direct)
        s.StartWriteBack();
    return true;
}

bool TSafeFile::WriteFrom(QFile& source)
{
    TState& s = *State;
    if (!s.ReadyToWrite())
        return false;
    // copy_file_range keeps the bytes in the kernel (and may share blocks);
    // where it is not to be had, the copy goes through a buffer.
    const int in = source.handle();
    constexpr std::size_t kStep = std::size_t(1) << 30;
    for (;;) {
        const ssize_t done = ::copy_file_range(in, nullptr, s.Fd, nullptr, kStep, 0);
        if (done > 0) {
            s.Written += done;
            continue;
        }
        if (done == 0)
            return true;
        if (errno == EINTR)
            continue;
        if (errno == EXDEV || errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP)
            break;
        s.Fail(errno);
        return false;
    }
    std::vector<char> buffer(std::size_t(1) << 20);
    for (;;) {
        const qint64 got = source.read(buffer.data(), qint64(buffer.size()));
        if (got == 0)
            return true;
        if (got < 0) {
            s.Fail(EIO);
            return false;
        }
        if (!Write(buffer.data(), got))
            return false;
    }
}

void TSafeFile::SetMode(unsigned bits)
{
    State->Mode = bits & 0777;
}

void TSafeFile::SetModificationTime(const QDateTime& time)
{
    State->Modified = time;
}

bool TSafeFile::Commit()
{
    TState& s = *State;
    if (s.Fd < 0)
        return false;
    if (!s.Failed)
        s.Injected(TSafeFileStep::Commit);
    // The replacement belongs to whoever owned the file replaced, as far as
    // this process may give it away (root may; others may keep the group at
    // most): a library saved by an administrator stays its owner's. Before
    // the mode, since a change of owner clears set-id bits.
    if (!s.Failed && !s.Direct && s.OldOwner) {
        const auto [uid, gid] = *s.OldOwner;
        if (::fchown(s.Fd, uid, gid) != 0)
            (void)::fchown(s.Fd, uid_t(-1), gid);
    }
    // Written in place, the file keeps its own mode unless asked otherwise;
    // a reservation beyond the new end is given back.
    const std::optional<unsigned> mode = s.Mode ? s.Mode : s.Direct ? std::nullopt : s.OldMode;
    if (!s.Failed && mode && ::fchmod(s.Fd, mode_t(*mode)) != 0)
        s.Fail(errno);
    if (!s.Failed && (s.Direct || s.Reserved) && ::ftruncate(s.Fd, off_t(s.Written)) != 0)
        s.Fail(errno);
    if (!s.Failed && s.Modified.isValid()) {
        if (!SetFileModificationTime(s.Fd, s.Modified))
            s.Fail(errno);
    }
    // A stop is taken up to the rename (a file written in place takes none:
    // its old bytes are gone already); the destructor discards the temporary.
    if (!s.Failed && !s.Direct)
        FlushInPieces(s.Fd, s.Written);
    if (!s.Failed && ::fsync(s.Fd) != 0)
        s.Fail(errno);
    if (s.Failed) {
        Cancel();
        return false;
    }
    if (!s.Direct)
        CheckCancel();
    if (s.Direct) {
        const bool closed = ::close(s.Fd) == 0;
        s.Fd = -1;
        if (!closed)
            s.Fail(errno);
        return closed;
    }
    if (s.NamedTemporary.isEmpty() && !s.Materialize()) {
        s.Fail(errno);
        Cancel();
        return false;
    }
    if (::rename(s.NamedTemporary.constData(), s.Target.constData()) != 0) {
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

void TSafeFile::Cancel()
{
    State->Discard();
}

// strerror, not Qt's error text: Qt gives a few errors (a full disk among
// them) in English whatever the locale, glibc in the user's language.
QString TSafeFile::ErrorString() const
{
    return State->Error == 0 ? QString() : QString::fromLocal8Bit(std::strerror(State->Error));
}

bool TSafeFile::WritesInPlace() const
{
    return State->Direct;
}
