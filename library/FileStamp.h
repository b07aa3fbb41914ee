// What a file was at one moment (which file, its size, its modification
// time), to tell whether someone else has written it since: the editor keeps
// the stamp of the library it loaded or last saved and asks before it
// overwrites a file whose stamp has changed.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

struct TFileStamp {
    uint64_t Device = 0;
    uint64_t Inode = 0;
    int64_t Size = 0;
    int64_t ModifiedNs = 0;  // modification time, nanoseconds since 1970
    unsigned Mode = 0;  // permission bits; not part of the comparison

    bool SameFile(const TFileStamp& other) const { return Device == other.Device && Inode == other.Inode; }
    bool operator==(const TFileStamp& other) const
    {
        return SameFile(other) && Size == other.Size && ModifiedNs == other.ModifiedNs;
    }
};

// The stamp of the file `fileName` names (a symbolic link is followed unless
// followLink is false); nothing when there is no such file.
std::optional<TFileStamp> FileStampOf(const std::string& fileName, bool followLink = true);

// The stamp of an open file.
std::optional<TFileStamp> FileStampOfHandle(int handle);

// Whether the file's owner has no write permission: such a file is only
// replaced when the user says so.
bool OwnerMayNotWrite(const TFileStamp& stamp);
