/*
 * Walks relative paths one name at a time, opening each folder from the descriptor of the one
 * before it. CheckPlace only looks, and words an obstacle for the user; OpenFolderInside opens,
 * makes folders if asked, and hands over the last descriptor. Both keep the path twice, as text
 * for messages and as bytes for system calls, and rely on the two lists having the same indexes.
 * TFd closes each step's descriptor when the next one replaces it.
 */
#include "updater/InstallFolder.h"

#include <QFile>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Callers read errno straight after a failure, so nothing that could change it may be added before
// the return.
int OpenSubfolder(int folderFd, const QByteArray& name)
{
    int fd;
    do {
        fd = ::openat(folderFd, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

QString LinkOnTheWay(const QString& prefix)
{
    return QStringLiteral("шлях проходить через символьне посилання %1").arg(prefix);
}

QString FileInPlaceOfFolder(const QString& prefix)
{
    return QStringLiteral("на місці папки %1 стоїть файл").arg(prefix);
}

// What stands in the way of a folder at `prefix`, as the user reads it.
QString NotAFolder(TPlace place, const QString& prefix)
{
    return place == TPlace::Link ? LinkOnTheWay(prefix) : FileInPlaceOfFolder(prefix);
}

}  // namespace

TFd& TFd::operator=(TFd&& other) noexcept
{
    // Release empties the other owner before Reset takes the number, so one descriptor is never
    // closed twice.
    if (this != &other)
        Reset(other.Release());
    return *this;
}

int TFd::Release()
{
    const int fd = fd_;
    fd_ = -1;
    return fd;
}

void TFd::Reset(int fd)
{
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = fd;
}

QString ErrnoText(int error)
{
    return qt_error_string(error);
}

// Any failure of fstatat counts as Missing, not just an absent name. A caller that needs the cause
// has to open the name and read errno.
TPlace PlaceAt(int folderFd, const QByteArray& name)
{
    struct stat st {};
    if (::fstatat(folderFd, name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        return TPlace::Missing;
    if (S_ISLNK(st.st_mode))
        return TPlace::Link;
    if (S_ISDIR(st.st_mode))
        return TPlace::Folder;
    if (S_ISREG(st.st_mode))
        return TPlace::File;
    return TPlace::Other;
}

QList<QByteArray> NativeParts(const QString& relativePath)
{
    QList<QByteArray> parts;
    for (const QString& part : relativePath.split(QLatin1Char('/'), Qt::SkipEmptyParts))
        parts.append(QFile::encodeName(part));
    return parts;
}

std::optional<QString> CheckPlace(int baseFd, const QString& relativePath, bool isFolder)
{
    const QStringList names = relativePath.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    const QList<QByteArray> parts = NativeParts(relativePath);
    TFd held;
    int folder = baseFd;
    // Only the folders on the way are walked here: for "a/b/c" that is a and b, while c is left to
    // the switch below.
    for (qsizetype i = 0; i + 1 < parts.size(); ++i) {
        const QString prefix = names.mid(0, i + 1).join(QLatin1Char('/'));
        const TPlace place = PlaceAt(folder, parts[i]);
        if (place == TPlace::Missing)
            return std::nullopt;  // the rest is made new
        if (place != TPlace::Folder)
            return NotAFolder(place, prefix);
        TFd next(OpenSubfolder(folder, parts[i]));
        if (!next.IsOpen())
            return LinkOnTheWay(prefix);  // swapped for a link just now
        // The number in `folder` is only borrowed, so `held` must keep it open for the next step.
        // The base descriptor never goes into `held`, since it stays the caller's.
        held = std::move(next);
        folder = held.Get();
    }
    if (parts.isEmpty())
        return std::nullopt;
    switch (PlaceAt(folder, parts.back())) {
    case TPlace::Missing: return std::nullopt;
    case TPlace::Link: return QStringLiteral("на його місці стоїть символьне посилання");
    case TPlace::Folder:
        return isFolder ? std::nullopt : std::optional<QString>(QStringLiteral("на його місці стоїть папка"));
    case TPlace::File: return isFolder ? std::optional<QString>(FileInPlaceOfFolder(relativePath)) : std::nullopt;
    case TPlace::Other: return QStringLiteral("на його місці стоїть не звичайний файл");
    }
    return std::nullopt;
}

TFd OpenFolderInside(int baseFd, const QString& relativePath, bool create, QString& reason,
                     const std::function<bool(const QString&)>& beforeMake, int* error)
{
    int ignored = 0;
    int& failed = error ? *error : ignored;
    failed = 0;
    const QStringList names = relativePath.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    const QList<QByteArray> parts = NativeParts(relativePath);
    // Working on a duplicate lets the result be closed without closing the caller's baseFd. An
    // empty path skips the loop and returns this duplicate, that is, the base folder itself.
    TFd folder(::fcntl(baseFd, F_DUPFD_CLOEXEC, 0));
    if (!folder.IsOpen()) {
        failed = errno;
        reason = ErrnoText(failed);
        return {};
    }
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const QString prefix = names.mid(0, i + 1).join(QLatin1Char('/'));
        TFd next(OpenSubfolder(folder.Get(), parts[i]));
        if (!next.IsOpen() && errno == ENOENT && create) {
            if (beforeMake && !beforeMake(prefix)) {
                reason.clear();  // the caller has said why
                return {};
            }
            // EEXIST is no failure: someone else may have made the name since the open above. The
            // second open then decides whether it really is a folder.
            if (::mkdirat(folder.Get(), parts[i].constData(), 0777) != 0 && errno != EEXIST) {
                failed = errno;
                reason = QStringLiteral("не вдалося створити папку %1: %2").arg(prefix, ErrnoText(failed));
                return {};
            }
            next.Reset(OpenSubfolder(folder.Get(), parts[i]));
        }
        if (!next.IsOpen()) {
            failed = errno;
            // Either errno can come from a link or from a file, so PlaceAt looks again to choose
            // the wording. The errno is saved first because that look may change it.
            if (failed == ELOOP || failed == ENOTDIR)
                reason = NotAFolder(PlaceAt(folder.Get(), parts[i]), prefix);
            else
                reason = QStringLiteral("%1: %2").arg(prefix, ErrnoText(failed));
            return {};
        }
        folder = std::move(next);
    }
    return folder;
}
