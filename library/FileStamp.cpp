/*
 * Takes file stamps from stat data on POSIX systems and from QFileInfo on Windows. On POSIX,
 * stamps by name and by handle both pass through FromStat, so they can be compared with each
 * other.
 */
#include "library/FileStamp.h"

#ifndef _WIN32
#include <sys/stat.h>
#else
#include <QFile>
#include <QFileInfo>
#endif

#ifndef _WIN32
namespace {

TFileStamp FromStat(const struct stat& st)
{
    TFileStamp s;
    s.Device = uint64_t(st.st_dev);
    s.Inode = uint64_t(st.st_ino);
    s.Size = int64_t(st.st_size);
    s.ModifiedNs = int64_t(st.st_mtim.tv_sec) * 1000000000 + int64_t(st.st_mtim.tv_nsec);
    // The mask drops the file type bits and keeps the permissions.
    s.Mode = unsigned(st.st_mode & 07777);
    return s;
}

}  // namespace

// Any failure of the call gives nothing, not just a missing file. Without followLink a link's own
// stamp is returned.
std::optional<TFileStamp> FileStampOf(const std::string& fileName, bool followLink)
{
    struct stat st {};
    const int got = followLink ? ::stat(fileName.c_str(), &st) : ::lstat(fileName.c_str(), &st);
    if (got != 0)
        return std::nullopt;
    return FromStat(st);
}

std::optional<TFileStamp> FileStampOfHandle(int handle)
{
    struct stat st {};
    if (::fstat(handle, &st) != 0)
        return std::nullopt;
    return FromStat(st);
}

bool OwnerMayNotWrite(const TFileStamp& stamp)
{
    return (stamp.Mode & S_IWUSR) == 0;
}

#else
// Windows has no inode here: the size and time tell a change.
std::optional<TFileStamp> FileStampOf(const std::string& fileName, bool)
{
    const QFileInfo info(QFile::decodeName(QByteArray(fileName.data(), qsizetype(fileName.size()))));
    if (!info.exists())
        return std::nullopt;
    // Device and Inode stay 0, so SameFile holds for any two stamps made here.
    TFileStamp s;
    s.Size = info.size();
    s.ModifiedNs = info.lastModified().toMSecsSinceEpoch() * 1000000;
    // Only the 0200 bit matters to OwnerMayNotWrite.
    s.Mode = info.isWritable() ? 0600 : 0400;
    return s;
}

std::optional<TFileStamp> FileStampOfHandle(int)
{
    return std::nullopt;
}

bool OwnerMayNotWrite(const TFileStamp& stamp)
{
    return (stamp.Mode & 0200) == 0;
}
#endif
