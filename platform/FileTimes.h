// The modification time of an open file, set the way both the safe write and
// the updater's install keep a file's stored time. POSIX only.
#pragma once

#include <QDateTime>

// Sets the modification time of the open file `fd` to `time` (to the
// millisecond; the access time is left alone). False, with errno set, when
// the system refuses.
bool SetFileModificationTime(int fd, const QDateTime& time);
