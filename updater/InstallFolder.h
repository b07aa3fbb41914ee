// Finding one's way inside the installation folder without ever following a
// symbolic link found there: every folder on the way is opened by itself,
// relative to the one before, with O_NOFOLLOW, so a link planted anywhere
// inside (or swapped in while the updater runs) cannot send a write outside.
// The installation folder's own path is the caller's and may pass links.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// An open file descriptor, closed with its owner.
class TFd {
public:
    TFd() = default;
    explicit TFd(int fd) : fd_(fd) {}
    ~TFd() { Reset(); }
    TFd(TFd&& other) noexcept : fd_(other.Release()) {}
    TFd& operator=(TFd&& other) noexcept;
    TFd(const TFd&) = delete;
    TFd& operator=(const TFd&) = delete;

    int Get() const { return fd_; }
    bool IsOpen() const { return fd_ >= 0; }
    int Release();
    void Reset(int fd = -1);

private:
    int fd_ = -1;
};

// What a name in a folder is, the name itself and not what it may point to.
enum class TPlace { Missing, File, Folder, Link, Other };

TPlace PlaceAt(int folderFd, const QByteArray& name);

// A relative path ("a/b/c") as the names the file system gets.
QList<QByteArray> NativeParts(const QString& relativePath);

// Why an entry at `relativePath` (a file, or a folder when `isFolder`)
// cannot be written into the folder `baseFd` as it stands: a link on the
// way or at its place, a file where a folder must go or the other way round.
// Nothing when it can.
std::optional<QString> CheckPlace(int baseFd, const QString& relativePath, bool isFolder);

// Opens the folder `relativePath` below `baseFd`, one name at a time, never
// through a link. With `create`, missing folders are made, each after
// `beforeMake` (given its relative path) has agreed; otherwise a missing
// folder is an error. On failure gives nothing and sets `reason`, and
// `error` (when given) to the errno of the step that failed (0 when
// `beforeMake` said no).
TFd OpenFolderInside(int baseFd, const QString& relativePath, bool create, QString& reason,
                     const std::function<bool(const QString&)>& beforeMake = {}, int* error = nullptr);

// The system's text for errno `error`.
QString ErrnoText(int error);
