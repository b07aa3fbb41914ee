// TSafeFile on POSIX systems: O_TMPFILE with linkat where there is one, a
// named temporary file otherwise, flock as the sign that its writer lives.
#include "platform/SafeFile.h"

#include "platform/FileAttributes.h"
#include "platform/FileTimes.h"
#include "platform/TaskControl.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QRandomGenerator>
#include <QSet>
#include <QThread>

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

#ifdef __linux__
#include <sys/xattr.h>
#endif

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

// The parts of a temporary's name after its prefix: six random characters,
// a dash and sixteen hexadecimal digits of the digest.
constexpr int kRandomLength = 6;
constexpr int kDigestLength = 16;
constexpr int kTailLength = kRandomLength + 1 + kDigestLength;

// ".NAME.saving-" with the tail after it must fit in one name: a long NAME is
// cut (at a character's start) so that a name the system takes can always be
// saved.
QByteArray TemporaryPrefix(const QByteArray& fileName)
{
    constexpr int kRoom = NAME_MAX - int(sizeof(".") - 1) - int(sizeof(".saving-") - 1) - kTailLength;
    QByteArray name = fileName;
    if (name.size() > kRoom) {
        int cut = kRoom;
        while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80)
            --cut;
        name.truncate(cut);
    }
    return '.' + name + ".saving-";
}

QByteArray RandomPart()
{
    static const char kChars[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    QByteArray part;
    for (int i = 0; i < kRandomLength; ++i)
        part += kChars[QRandomGenerator::global()->bounded(62)];
    return part;
}

// What ties a temporary's name to the file itself: a file that another
// program or the user gave such a name has another inode number.
QByteArray NameDigest(const QByteArray& head, const struct stat& file)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(head);
    hash.addData(":" + QByteArray::number(qulonglong(file.st_ino)) + ":" + QByteArray::number(qulonglong(file.st_uid)));
    return hash.result().left(kDigestLength / 2).toHex();
}

// The name of the temporary `file` in `folder`: prefix, random part, digest.
QByteArray TemporaryName(const QByteArray& folder, const QByteArray& prefix, const struct stat& file)
{
    const QByteArray head = prefix + RandomPart() + '-';
    return folder + '/' + head + NameDigest(head, file);
}

// Whether `name` has the form of a temporary of this program: ".X.saving-",
// six letters or digits, a dash and sixteen lower-case hexadecimal digits.
bool HasTemporaryForm(const char* name, std::size_t length)
{
    constexpr std::size_t kMarker = sizeof(".saving-") - 1;
    if (length < 1 + kMarker + kTailLength || name[0] != '.')
        return false;
    const char* tail = name + length - kTailLength;
    if (std::memcmp(tail - kMarker, ".saving-", kMarker) != 0 || tail[kRandomLength] != '-')
        return false;
    for (int i = 0; i < kRandomLength; ++i) {
        const char c = tail[i];
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')))
            return false;
    }
    for (int i = kRandomLength + 1; i < kTailLength; ++i) {
        const char c = tail[i];
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
            return false;
    }
    return true;
}

// Removes the temporaries of earlier saves in `folder` whose writer is gone,
// and only those this program can tell as its own: the name's form, this
// user as the owner and the digest of its own inode number (a copy, a
// look-alike or another user's file fails one of them). The writer holds an
// exclusive flock on its file for its whole life, so a file we can lock is
// one nobody is writing. The name is checked to still be that file before it
// goes.
void RemoveStaleTemporaries(const QByteArray& folder)
{
    std::vector<QByteArray> candidates;
    if (DIR* dir = ::opendir(folder.constData())) {
        while (const dirent* entry = ::readdir(dir)) {
            if (HasTemporaryForm(entry->d_name, std::strlen(entry->d_name)))
                candidates.emplace_back(entry->d_name);
        }
        ::closedir(dir);
    }
    const uid_t self = ::geteuid();
    for (const QByteArray& name : candidates) {
        const QByteArray path = folder + '/' + name;
        struct stat named {};
        if (::lstat(path.constData(), &named) != 0 || !S_ISREG(named.st_mode) || named.st_uid != self ||
            NameDigest(name.left(name.size() - kDigestLength), named) != name.right(kDigestLength))
            continue;
        const int fd = ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat opened {
        }, again{};
        if (::fstat(fd, &opened) == 0 && SameFile(opened, named) && ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
            ::lstat(path.constData(), &again) == 0 && SameFile(opened, again))
            ::unlink(path.constData());
        ::close(fd);
    }
}

// Every save would otherwise list its whole folder: a batch of thousands of
// files into one folder then grows with the square of their number. A folder
// is cleaned at the first save into it in each process.
struct TCleanedFolders {
    QMutex Mutex;
    QSet<QByteArray> Folders;
};

TCleanedFolders& CleanedFolders()
{
    static TCleanedFolders cleaned;
    return cleaned;
}

void CleanFolderOnce(const QByteArray& folder)
{
    TCleanedFolders& cleaned = CleanedFolders();
    {
        const QMutexLocker lock(&cleaned.Mutex);
        if (cleaned.Folders.contains(folder))
            return;
        cleaned.Folders.insert(folder);
    }
    RemoveStaleTemporaries(folder);
}

// 0, or the errno value of a failed sync; a file system that cannot sync a
// folder (EINVAL) has nothing to sync.
int SyncFolder(const QByteArray& folder)
{
    if (const int injected = InjectedError(TSafeFileStep::SyncFolder))
        return injected;
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return errno;
    int error = ::fsync(fd) == 0 || errno == EINVAL ? 0 : errno;
    ::close(fd);
    return error;
}

bool& UnnamedTemporariesAllowed()
{
    static bool allowed = qEnvironmentVariableIntValue("GLYPHSMITH_NO_UNNAMED_TEMPORARIES") == 0;
    return allowed;
}

// The process's file creation mask, without changing it (umask() would, for
// a moment, for every thread).
mode_t ProcessUmask()
{
#ifdef __linux__
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly)) {
        for (const QByteArray& line : status.readAll().split('\n')) {
            if (line.startsWith("Umask:"))
                return mode_t(line.mid(6).trimmed().toUInt(nullptr, 8));
        }
    }
#endif
    const mode_t mask = ::umask(022);
    ::umask(mask);
    return mask;
}

// Whether new files in `folder` take a default access list (then it, not
// the umask, says what the group and others may do).
bool HasDefaultAccessList(const QByteArray& folder)
{
#ifdef __linux__
    return ::getxattr(folder.constData(), "system.posix_acl_default", nullptr, 0) > 0;
#else
    (void)folder;
    return false;
#endif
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

// Whether the system would follow the link `link` (just lstat'ed as `st`)
// for this user: not one in a sticky, world-writable folder that belongs to
// neither this user nor the folder's owner.
bool MayFollow(const QByteArray& folder, const struct stat& st)
{
    struct stat dir {};
    if (::stat(folder.constData(), &dir) != 0)
        return false;
    if (!(dir.st_mode & S_ISVTX) || !(dir.st_mode & S_IWOTH))
        return true;
    return st.st_uid == ::geteuid() || st.st_uid == dir.st_uid;
}

QByteArray FolderOf(const QByteArray& path)
{
    const int slash = int(path.lastIndexOf('/'));
    return slash > 0 ? path.left(slash) : QByteArray("/");
}

struct TFollowed {
    QByteArray Target;  // empty when refused
    QByteArray Refused;  // the link not followed
    int Error = 0;
};

// Follows the links at the last part of `path` (absolute) in turn, as the
// kernel would; one that leads nowhere leaves `path` itself (the link is then
// replaced, not its missing target created).
TFollowed FollowLinks(const QByteArray& path)
{
    QByteArray at = path;
    for (int hop = 0; hop < 40; ++hop) {
        struct stat st {};
        if (::lstat(at.constData(), &st) != 0)
            return {hop == 0 ? at : path, {}, 0};
        if (!S_ISLNK(st.st_mode))
            return {at, {}, 0};
        const QByteArray folder = FolderOf(at);
        if (!MayFollow(folder, st))
            return {{}, at, EACCES};
        QByteArray to(PATH_MAX, '\0');
        const ssize_t length = ::readlink(at.constData(), to.data(), std::size_t(to.size()));
        if (length < 0)
            return {{}, {}, errno};
        to.truncate(length);
        at = to.startsWith('/') ? to : folder + '/' + to;
    }
    return {{}, {}, ELOOP};
}

}  // namespace

struct TSafeFile::TState {
    QString Given;  // the name as the caller gave it
    QByteArray Target;  // the name replaced (a followed link's target, resolved)
    QByteArray Folder;
    QByteArray Prefix;  // of the temporaries' names
    QByteArray NamedTemporary;  // empty while the temporary has no name
    QByteArray RefusedLink;  // a link at the name that is not followed
    int Fd = -1;
    qint64 Written = 0;  // bytes written so far
    qint64 WrittenBack = 0;  // of which the disk was asked to take early
    qint64 OldSize = 0;  // of the target, when written in place
    bool Direct = false;  // writing the target in place
    bool DirectFallback = false;
    bool UnnamedAllowed = true;
    bool ReplaceEntry = false;
    bool Durable = true;
    bool Reserved = false;
    bool Failed = false;
    std::optional<unsigned> Mode;  // asked for by the caller
    std::optional<unsigned> OldMode;  // of the file replaced, with its special bits
    std::optional<std::pair<uid_t, gid_t>> OldOwner;  // likewise
    struct stat OldFile {};  // what the name held, when OldMode is set
    TExtendedAttributes Attributes;  // to be given to the new file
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
        if (!Durable || Written - WrittenBack < kWriteBackStep)
            return;
        ::sync_file_range(Fd, WrittenBack, Written - WrittenBack, SYNC_FILE_RANGE_WRITE);
        WrittenBack = Written;
#endif
    }

    // Where the write goes and what it keeps of the file it replaces; false
    // (with Error) when the name is something that is never replaced or a
    // link that is not followed.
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
            const TFollowed followed = FollowLinks(QFile::encodeName(info.absoluteFilePath()));
            if (followed.Target.isEmpty()) {
                RefusedLink = followed.Refused;
                Fail(followed.Error);
                return false;
            }
            Target = followed.Target;
            // A link that leads nowhere is replaced as a name, like a new file.
            if (::lstat(Target.constData(), &existing) == 0 && !S_ISLNK(existing.st_mode)) {
                if (!S_ISREG(existing.st_mode)) {
                    Fail(EISDIR);
                    return false;
                }
                OldMode = unsigned(existing.st_mode & 07777);
                OldOwner = std::make_pair(existing.st_uid, existing.st_gid);
                OldFile = existing;
                ReadOldAttributes();
            }
        }
        Folder = FolderOf(Target);
        Prefix = TemporaryPrefix(Target.mid(Target.lastIndexOf('/') + 1));
        return true;
    }

    // The extended attributes of the file replaced, read through a
    // descriptor that never blocks nor follows a link.
    void ReadOldAttributes()
    {
        const int fd = ::open(Target.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (fd < 0) {
            // A file its writer may not read (mode 0200) still has them.
            Attributes = ExtendedAttributesAt(Target);
            return;
        }
        struct stat st {};
        if (::fstat(fd, &st) == 0 && SameFile(st, OldFile))
            Attributes = ExtendedAttributesOf(fd);
        ::close(fd);
    }

    // The temporary's access before its first byte: the old file's owner,
    // mode and access list, or for a new file what the umask gives.
    bool Prepare()
    {
        if (OldOwner) {
            const auto [uid, gid] = *OldOwner;
            if (::fchown(Fd, uid, gid) != 0)
                (void)::fchown(Fd, uid_t(-1), gid);
        }
        std::optional<mode_t> mode;
        if (Mode)
            mode = mode_t(*Mode);
        else if (OldMode)
            mode = mode_t(*OldMode & 0777);
        else if (!HasDefaultAccessList(Folder))
            mode = mode_t(0666 & ~ProcessUmask());
        if (mode && ::fchmod(Fd, *mode) != 0) {
            Fail(errno);
            return false;
        }
        if (const int error = CopyAccessAttributes(Fd, Attributes)) {
            Fail(error);
            return false;
        }
        return true;
    }

    // The mode a new file is created with: none for others, unless a
    // default access list of the folder is to decide (it is then masked by
    // this mode, as for any program's new file).
    mode_t CreationMode() const
    {
        return !OldMode && !Mode && HasDefaultAccessList(Folder) ? 0666 : 0600;
    }

    // An unnamed file in the folder, locked; false when the file system has
    // no such files (then a named one is made).
    bool OpenUnnamed()
    {
#ifdef O_TMPFILE
        Fd = ::open(Folder.constData(), O_TMPFILE | O_RDWR | O_CLOEXEC, CreationMode());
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

    // A named temporary file, locked. It is made under a plain random name
    // and at once renamed to the name with its digest (the inode number is
    // known only once it exists); a kill between those leaves an empty file
    // that is never taken for ours.
    bool OpenNamed()
    {
        for (int attempt = 0; attempt < 100; ++attempt) {
            const QByteArray first = Folder + '/' + Prefix + RandomPart();
            const int fd =
                ::open(first.constData(), O_CREAT | O_EXCL | O_RDWR | O_NOFOLLOW | O_CLOEXEC, CreationMode());
            if (fd < 0) {
                if (errno == EEXIST)
                    continue;
                return false;
            }
            ::flock(fd, LOCK_EX);
            struct stat opened {};
            if (::fstat(fd, &opened) != 0) {
                const int error = errno;
                ::unlink(first.constData());
                ::close(fd);
                errno = error;
                return false;
            }
            const QByteArray path = TemporaryName(Folder, Prefix, opened);
            if (::rename(first.constData(), path.constData()) != 0) {
                const int error = errno;
                ::unlink(first.constData());
                ::close(fd);
                errno = error;
                return false;
            }
            Fd = fd;
            NamedTemporary = path;
            return true;
        }
        errno = EEXIST;
        return false;
    }

    // The target itself, to be written over from its start; its old bytes
    // stay until the first write, which comes only after Reserve. It is
    // locked for the write: a second writer in place waits for the first to
    // end rather than mixing its bytes into the same file.
    bool OpenInPlace()
    {
        Fd = ::open(Target.constData(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (Fd < 0)
            return false;
        struct stat st {};
        if (::fstat(Fd, &st) != 0 || !S_ISREG(st.st_mode) || (OldMode && !SameFile(st, OldFile))) {
            ::close(Fd);
            Fd = -1;
            errno = EISDIR;
            return false;
        }
        ::fcntl(Fd, F_SETFL, ::fcntl(Fd, F_GETFL) & ~O_NONBLOCK);
        while (::flock(Fd, LOCK_EX | LOCK_NB) != 0) {
            if (errno != EWOULDBLOCK && errno != EINTR)
                break;  // a file system without locks: written as before
            QThread::msleep(20);
            CheckCancel();
        }
        OldSize = qint64(st.st_size);
        Direct = true;
        return true;
    }

    QByteArray SelfPath() const
    {
        return "/proc/self/fd/" + QByteArray::number(Fd);
    }

    // Gives the unnamed temporary its name in the folder.
    bool Materialize()
    {
        const QByteArray self = SelfPath();
        struct stat opened {};
        if (::fstat(Fd, &opened) != 0)
            return false;
        for (int attempt = 0; attempt < 100; ++attempt) {
            const QByteArray name = TemporaryName(Folder, Prefix, opened);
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

    // What a write cleared and only now can be given back: the set-id bits
    // (while the owner is the old file's) and a file capability.
    bool Finish()
    {
        struct stat now {};
        if (::fstat(Fd, &now) != 0) {
            Fail(errno);
            return false;
        }
        std::optional<unsigned> mode = Mode;
        if (OldMode && (!Mode || Direct)) {
            const bool sameOwner = now.st_uid == OldOwner->first && now.st_gid == OldOwner->second;
            mode = ReplacementMode(Mode ? *Mode : *OldMode, sameOwner);
        }
        if (mode && unsigned(now.st_mode & 07777) != *mode && ::fchmod(Fd, mode_t(*mode)) != 0) {
            Fail(errno);
            return false;
        }
        CopyFileCapability(Fd, Attributes);
        return true;
    }
};

TSafeFile::TSafeFile(const QString& target) : State(std::make_unique<TState>())
{
    State->Given = target;
    State->UnnamedAllowed = UnnamedTemporariesAllowed();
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
    State->UnnamedAllowed = allowed && UnnamedTemporariesAllowed();
}

void TSafeFile::SetReplaceEntry(bool on)
{
    State->ReplaceEntry = on;
}

void TSafeFile::SetDurable(bool on)
{
    State->Durable = on;
}

void TSafeFile::TakeAttributesFrom(const QFile& source)
{
    if (source.handle() >= 0)
        State->Attributes = ExtendedAttributesOf(source.handle());
}

void TSafeFile::SetFaultForTests(std::function<int(TSafeFileStep)> fault)
{
    Fault() = std::move(fault);
}

void TSafeFile::SetUnnamedTemporariesForTests(bool allowed)
{
    UnnamedTemporariesAllowed() = allowed;
}

void TSafeFile::ForgetCleanedFoldersForTests()
{
    TCleanedFolders& cleaned = CleanedFolders();
    const QMutexLocker lock(&cleaned.Mutex);
    cleaned.Folders.clear();
}

bool TSafeFile::Open()
{
    TState& s = *State;
    if (s.Injected(TSafeFileStep::Open) || !s.Resolve())
        return false;
    CleanFolderOnce(s.Folder);
    if ((s.UnnamedAllowed && s.OpenUnnamed()) || s.OpenNamed()) {
        if (s.Prepare())
            return true;
        s.Discard();
        return false;
    }

    const int error = errno;
    // Never in place when the name itself is to be replaced: that would
    // write through a link.
    if (s.DirectFallback && !s.ReplaceEntry && (error == EACCES || error == EPERM || error == EROFS) && s.OpenInPlace())
        return true;
    s.Fail(s.Fd < 0 && errno == EISDIR ? EISDIR : error);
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
    // A reservation beyond the new end is given back; before the mode, since
    // a truncation clears set-id bits.
    if (!s.Failed && (s.Direct || s.Reserved) && ::ftruncate(s.Fd, off_t(s.Written)) != 0)
        s.Fail(errno);
    if (!s.Failed)
        s.Finish();
    if (!s.Failed && s.Modified.isValid()) {
        if (!SetFileModificationTime(s.Fd, s.Modified))
            s.Fail(errno);
    }
    // A stop is taken up to the rename (a file written in place takes none:
    // its old bytes are gone already); the destructor discards the temporary.
    if (!s.Failed && !s.Direct && s.Durable)
        FlushInPieces(s.Fd, s.Written);
    if (!s.Failed && s.Durable && ::fsync(s.Fd) != 0)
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
    // The new name is on the disk only once the folder is: a failure here
    // could lose the file at a power cut, and is told as one.
    const int synced = s.Durable ? SyncFolder(s.Folder) : 0;
    ::close(s.Fd);  // releases the lock
    s.Fd = -1;
    if (synced != 0) {
        s.Fail(synced);
        return false;
    }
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
    if (!State->RefusedLink.isEmpty())
        return RefusedLinkText(QFile::decodeName(State->RefusedLink));
    return State->Error == 0 ? QString() : QString::fromLocal8Bit(std::strerror(State->Error));
}

bool TSafeFile::WritesInPlace() const
{
    return State->Direct;
}

QString RefusedLinkText(const QString& link)
{
    return QStringLiteral("%1 (%2 is another user's link in a shared folder; not followed)")
        .arg(QString::fromLocal8Bit(std::strerror(EACCES)), link);
}

TLinkTarget FollowOwnLinks(const QString& path)
{
    const TFollowed followed = FollowLinks(QFile::encodeName(QFileInfo(path).absoluteFilePath()));
    if (!followed.Refused.isEmpty())
        return {QString(), QFile::decodeName(followed.Refused)};
    if (followed.Target.isEmpty())
        return {QString(), QString()};
    return {QFile::decodeName(followed.Target), QString()};
}

bool MakeFolders(const QString& path, QString* cause)
{
    const auto fail = [cause](int error) {
        if (cause)
            *cause = QString::fromLocal8Bit(std::strerror(error));
        return false;
    };
    const QByteArray full = QFile::encodeName(QDir::cleanPath(QFileInfo(path).absoluteFilePath()));
    // The missing folders, outermost first.
    std::vector<QByteArray> missing;
    for (QByteArray at = full; at.size() > 1; at = FolderOf(at)) {
        struct stat st {};
        if (::stat(at.constData(), &st) == 0) {
            if (!S_ISDIR(st.st_mode))
                return fail(ENOTDIR);
            break;
        }
        if (errno != ENOENT)
            return fail(errno);
        missing.push_back(at);
    }
    std::reverse(missing.begin(), missing.end());
    for (const QByteArray& folder : missing) {
        if (::mkdir(folder.constData(), 0777) != 0 && errno != EEXIST)
            return fail(errno);
    }
    // Each new folder with what it holds, then the one it was made in.
    for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
        if (const int error = SyncFolder(*it))
            return fail(error);
    }
    if (!missing.empty()) {
        if (const int error = SyncFolder(FolderOf(missing.front())))
            return fail(error);
    }
    return true;
}
