#include "updater/InstallTransaction.h"

#include "platform/FileTimes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSet>

#include <cerrno>
#include <cstdio>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Long names are cut so that the temporary's name stays within the file
// system's limit of 255 bytes.
constexpr qsizetype MaxNamePart = 200;

QByteArray SideName(const QByteArray& name, const char* kind)
{
    static const char chars[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    QByteArray side = '.' + name.left(MaxNamePart) + '.' + kind + '-';
    for (int i = 0; i < 8; ++i)
        side += chars[QRandomGenerator::global()->bounded(62)];
    return side;
}

// The folder part and the name of a relative path.
std::pair<QString, QByteArray> Split(const QString& path)
{
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    if (slash < 0)
        return {QString(), QFile::encodeName(path)};
    return {path.left(slash), QFile::encodeName(path.mid(slash + 1))};
}

// The process's file creation mask (read by setting it and putting it back:
// the updater runs on one thread).
unsigned ProcessUmask()
{
    const mode_t mask = ::umask(022);
    ::umask(mask);
    return unsigned(mask);
}

bool SameFile(int folderFd, const QByteArray& a, const QByteArray& b)
{
    struct stat sa {
    }, sb{};
    return ::fstatat(folderFd, a.constData(), &sa, AT_SYMLINK_NOFOLLOW) == 0 &&
           ::fstatat(folderFd, b.constData(), &sb, AT_SYMLINK_NOFOLLOW) == 0 && sa.st_dev == sb.st_dev &&
           sa.st_ino == sb.st_ino;
}

bool SyncFileSystem(int fd, QString& reason)
{
#ifdef __linux__
    if (::syncfs(fd) != 0) {
        reason = ErrnoText(errno);
        return false;
    }
#else
    (void)fd;
    (void)reason;
    ::sync();
#endif
    return true;
}

bool Gone(int result)
{
    return result == 0 || errno == ENOENT;
}

// File systems without hard links (FAT, some network shares) say so with
// one of these; the old file is then moved aside instead of linked.
bool NoHardLinks(int error)
{
    return error == EPERM || error == EMLINK || error == ENOTSUP || error == EOPNOTSUPP || error == ENOSYS;
}

QString Changed()
{
    return QStringLiteral("файл змінила інша програма під час оновлення");
}

}  // namespace

bool RecoverFromJournal(int baseFd, const TJournal& journal)
{
    bool ok = true;
    QString ignored;
    const bool renaming = journal.Stage == TJournalStage::Renaming;
    for (auto it = journal.Files.rbegin(); it != journal.Files.rend(); ++it) {
        const TJournalFile& f = *it;
        // A folder that is gone, or has become a link, holds nothing of ours;
        // one that cannot be opened now (no access) may, and waits for a
        // later run.
        int error = 0;
        const TFd folder = OpenFolderInside(baseFd, f.Folder, false, ignored, {}, &error);
        if (!folder.IsOpen()) {
            ok &= error == ENOENT || error == ENOTDIR || error == ELOOP;
            continue;
        }
        const int fd = folder.Get();
        if (journal.Stage == TJournalStage::Done) {
            ok &= Gone(::unlinkat(fd, f.Backup.constData(), 0));
            ok &= Gone(::unlinkat(fd, f.Temporary.constData(), 0));
            continue;
        }
        const bool hasBackup = PlaceAt(fd, f.Backup) != TPlace::Missing;
        const bool hasTemporary = PlaceAt(fd, f.Temporary) != TPlace::Missing;
        if (renaming && hasBackup) {
            // Killed between keeping the old file and renaming the new one in,
            // both names are the same file, and a rename between them would do
            // nothing.
            if (SameFile(fd, f.Backup, f.Name))
                ok &= Gone(::unlinkat(fd, f.Backup.constData(), 0));
            else
                ok &= ::renameat(fd, f.Backup.constData(), fd, f.Name.constData()) == 0;
        }
        if (hasTemporary)
            ok &= Gone(::unlinkat(fd, f.Temporary.constData(), 0));
        else if (renaming && !hasBackup && !f.Replaces)
            ok &= Gone(::unlinkat(fd, f.Name.constData(), 0));  // new to the installation: it goes again
    }
    if (journal.Stage != TJournalStage::Done) {
        // Emptied folders the update made go too; one that holds something else
        // by now stays.
        for (auto it = journal.MadeFolders.crbegin(); it != journal.MadeFolders.crend(); ++it) {
            const auto [parent, name] = Split(*it);
            const TFd folder = OpenFolderInside(baseFd, parent, false, ignored);
            if (folder.IsOpen())
                ::unlinkat(folder.Get(), name.constData(), AT_REMOVEDIR);
        }
    }
    ::fsync(baseFd);
    return ok;
}

TInstallTransaction::~TInstallTransaction()
{
    Rollback();
}

bool TInstallTransaction::Begin(const QString& folder, QString& reason)
{
    folder_ = QDir::cleanPath(QDir(folder).absolutePath());
    for (QString up = folder_; !QFileInfo::exists(up) && !QFileInfo(up).isSymLink(); up = QFileInfo(up).path()) {
        if (up == QFileInfo(up).path())
            break;
        madeAncestors_.prepend(up);
    }
    if (!madeAncestors_.isEmpty() && !QDir().mkpath(folder_)) {
        reason = QStringLiteral("не вдалося створити папку інсталяції %1").arg(QDir::toNativeSeparators(folder_));
        RemoveMadeAncestors();
        return false;
    }
    base_.Reset(::open(QFile::encodeName(folder_).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!base_.IsOpen()) {
        reason = QStringLiteral("не вдалося відкрити папку інсталяції %1: %2")
                     .arg(QDir::toNativeSeparators(folder_), ErrnoText(errno));
        RemoveMadeAncestors();
        return false;
    }

    QByteArray text;
    if (journal_.OpenLeftOver(base_.Get(), text, reason)) {
        const TJournal left = ParseJournal(text);
        if (!RecoverFromJournal(base_.Get(), left)) {
            // The journal stays for the run after, which tries again.
            reason = (left.Stage == TJournalStage::Done
                          ? QStringLiteral("не вдалося прибрати залишки попереднього оновлення в папці %1")
                          : QStringLiteral("не вдалося скасувати перерване оновлення в папці %1"))
                         .arg(QDir::toNativeSeparators(folder_));
            journal_ = TJournalWriter();
            finished_ = true;
            return false;
        }
        recovered_ = left.Stage == TJournalStage::Done ? QStringLiteral("finished") : QStringLiteral("undone");
        journal_.Remove();
    } else if (!reason.isEmpty()) {
        finished_ = true;
        return false;
    }
    return true;
}

bool TInstallTransaction::Record(const QByteArray& line, QString& reason, bool sync)
{
    // The journal is made with the first step, so that an update refused
    // before any write leaves no trace at all.
    if (!journal_.IsOpen() && !journal_.Create(base_.Get(), reason))
        return false;
    return journal_.Append(line, sync, reason);
}

std::optional<QString> TInstallTransaction::Check(const QString& path, bool isFolder) const
{
    if (path == QLatin1String(JournalName))
        return QStringLiteral("це ім'я зайняте журналом оновлення");
    return CheckPlace(base_.Get(), path, isFolder);
}

std::optional<QString> TInstallTransaction::MakeFolder(const QString& path)
{
    QString reason;
    const TFd folder = OpenFolderInside(base_.Get(), path, true, reason, [this, &reason](const QString& made) {
        if (!Record(FolderLine(made), reason))
            return false;
        madeFolders_.append(made);
        return true;
    });
    if (!folder.IsOpen())
        return reason;
    return std::nullopt;
}

std::optional<QString> TInstallTransaction::BeginFile(const QString& path)
{
    if (std::optional<QString> refused = Check(path, false))
        return refused;
    const auto [folderPath, name] = Split(path);
    if (std::optional<QString> failed = MakeFolder(folderPath))
        return failed;
    QString reason;
    const TFd folder = OpenFolderInside(base_.Get(), folderPath, false, reason);
    if (!folder.IsOpen())
        return reason;

    TNewFile file;
    file.Path = path;
    file.Record = {folderPath, name, SideName(name, "new"), SideName(name, "old"), false};
    struct stat old {};
    if (::fstatat(folder.Get(), name.constData(), &old, AT_SYMLINK_NOFOLLOW) == 0) {
        if (!S_ISREG(old.st_mode))
            return Changed();
        file.Record.Replaces = true;
        file.OldMode = unsigned(old.st_mode & 07777);
        file.OldOwner = std::make_pair(unsigned(old.st_uid), unsigned(old.st_gid));
        const int oldFd =
            ::openat(folder.Get(), name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (oldFd >= 0) {
            struct stat opened {};
            if (::fstat(oldFd, &opened) == 0 && opened.st_ino == old.st_ino && opened.st_dev == old.st_dev)
                file.OldAttributes = ExtendedAttributesOf(oldFd);
            ::close(oldFd);
        }
    }
    if (!Record(FileLine(file.Record), reason))
        return reason;
    current_.Reset(::openat(folder.Get(), file.Record.Temporary.constData(),
                            O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (!current_.IsOpen())
        return ErrnoText(errno);
    files_.push_back(std::move(file));
    return std::nullopt;
}

std::optional<QString> TInstallTransaction::FailFile(const QString& reason)
{
    current_.Reset();
    return reason;
}

std::optional<QString> TInstallTransaction::Write(const char* data, qint64 size)
{
    if (!current_.IsOpen())
        return ErrnoText(EBADF);
    if (hook_) {
        if (const int error = hook_("write", files_.back().Path))
            return FailFile(ErrnoText(error));
    }
    while (size > 0) {
        const ssize_t done = ::write(current_.Get(), data, std::size_t(size));
        if (done < 0) {
            if (errno == EINTR)
                continue;
            return FailFile(ErrnoText(errno));
        }
        data += done;
        size -= done;
    }
    return std::nullopt;
}

std::optional<QString> TInstallTransaction::EndFile(unsigned storedMode, const QDateTime& modified)
{
    if (!current_.IsOpen())
        return ErrnoText(EBADF);
    const TNewFile& file = files_.back();
    const int fd = current_.Get();
    // The replacement belongs to whoever owned the file replaced, as far as
    // this process may give it away; before the mode, since a change of owner
    // clears set-id bits.
    if (file.OldOwner && ::fchown(fd, file.OldOwner->first, file.OldOwner->second) != 0)
        (void)::fchown(fd, uid_t(-1), file.OldOwner->second);
    // A replaced file keeps its mode (a read-only file stays read-only), its
    // set-id bits while its owner is unchanged, its access list, attributes
    // and capability, as `cp --preserve` would; a new one takes the stored
    // mode less the umask, as any program creating it would, without set-id
    // and sticky bits.
    struct stat now {};
    const bool sameOwner = file.OldOwner && ::fstat(fd, &now) == 0 && now.st_uid == file.OldOwner->first &&
                           now.st_gid == file.OldOwner->second;
    const unsigned mode = file.OldMode          ? ReplacementMode(*file.OldMode, sameOwner)
                          : (storedMode & 0777) ? (storedMode & 0777 & ~ProcessUmask())
                                                : (0666 & ~ProcessUmask());
    if (::fchmod(fd, mode_t(mode)) != 0)
        return FailFile(ErrnoText(errno));
    if (const int error = CopyAccessAttributes(fd, file.OldAttributes))
        return FailFile(ErrnoText(error));
    CopyFileCapability(fd, file.OldAttributes);
    if (modified.isValid() && !SetFileModificationTime(fd, modified))
        return FailFile(ErrnoText(errno));
    // Synced to disk all at once before the renaming starts (see Commit).
    if (::close(current_.Release()) != 0)
        return ErrnoText(errno);
    return std::nullopt;
}

std::optional<TInstallTransaction::TFailure> TInstallTransaction::Commit()
{
    QString reason;
    const auto fail = [this](const QString& path, const QString& why) {
        Rollback();
        return std::optional<TFailure>(TFailure{path, why});
    };
    if (current_.IsOpen())
        return fail(files_.back().Path, ErrnoText(EBADF));
    if (files_.empty() && madeFolders_.isEmpty()) {
        Rollback();  // nothing to put in place; the journal, if any, goes
        return std::nullopt;
    }
    // Every new file on disk before the journal says so: one sync of the file
    // system instead of one per file, which for thousands of small files was
    // most of the install's time. A write error the disk reports only now
    // fails the update here.
    if (!SyncFileSystem(base_.Get(), reason) || !Record(StageLine(TJournalStage::Renaming), reason, true))
        return fail(QString(), reason);
    renaming_ = true;

    QSet<QString> touched;
    for (const TNewFile& file : files_) {
        const TJournalFile& r = file.Record;
        const TFd folder = OpenFolderInside(base_.Get(), r.Folder, false, reason);
        if (!folder.IsOpen())
            return fail(file.Path, reason);
        const int fd = folder.Get();
        const TPlace place = PlaceAt(fd, r.Name);
        if (place != (r.Replaces ? TPlace::File : TPlace::Missing))
            return fail(file.Path, Changed());
        if (r.Replaces && ::linkat(fd, r.Name.constData(), fd, r.Backup.constData(), 0) != 0) {
            if (!NoHardLinks(errno) || ::renameat(fd, r.Name.constData(), fd, r.Backup.constData()) != 0)
                return fail(file.Path, ErrnoText(errno));
        }
        if (hook_) {
            if (const int error = hook_("rename", file.Path))
                return fail(file.Path, ErrnoText(error));
        }
        if (::renameat(fd, r.Temporary.constData(), fd, r.Name.constData()) != 0)
            return fail(file.Path, ErrnoText(errno));
        touched.insert(r.Folder);
    }
    for (const QString& path : touched) {
        const TFd folder = OpenFolderInside(base_.Get(), path, false, reason);
        if (folder.IsOpen())
            ::fsync(folder.Get());
    }
    if (!Record(StageLine(TJournalStage::Done), reason, true))
        return fail(QString(), reason);

    // From here on the update stands; what is left is tidying up. An old
    // copy that will not go keeps the journal, which says where it is, so the
    // next run removes it.
    finished_ = true;
    bool tidied = true;
    for (const TNewFile& file : files_) {
        if (!file.Record.Replaces)
            continue;
        if (hook_)
            (void)hook_("tidy", file.Path);
        const TFd folder = OpenFolderInside(base_.Get(), file.Record.Folder, false, reason);
        tidied &= folder.IsOpen() && Gone(::unlinkat(folder.Get(), file.Record.Backup.constData(), 0));
    }
    if (tidied)
        journal_.Remove();
    else
        std::fprintf(stderr, "updater: old copies of replaced files are left in %s until the next run\n",
                     qPrintable(QDir::toNativeSeparators(folder_)));
    return std::nullopt;
}

TJournal TInstallTransaction::InMemoryJournal(TJournalStage stage) const
{
    TJournal journal;
    journal.Stage = stage;
    journal.MadeFolders = madeFolders_;
    for (const TNewFile& file : files_)
        journal.Files.push_back(file.Record);
    return journal;
}

void TInstallTransaction::Rollback()
{
    if (finished_)
        return;
    finished_ = true;
    current_.Reset();
    if (!base_.IsOpen())
        return;
    const bool undone =
        RecoverFromJournal(base_.Get(), InMemoryJournal(renaming_ ? TJournalStage::Renaming : TJournalStage::Staging));
    // What could not be undone now stays in the journal for the next run.
    if (undone)
        journal_.Remove();
    base_.Reset();
    if (undone)
        RemoveMadeAncestors();
}

void TInstallTransaction::RemoveMadeAncestors()
{
    for (auto it = madeAncestors_.crbegin(); it != madeAncestors_.crend(); ++it)
        ::rmdir(QFile::encodeName(*it).constData());
    madeAncestors_.clear();
}
