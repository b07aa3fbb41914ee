// Opening a file for reading only when it is a regular file: a pipe or a
// device is refused before a byte is read (a pipe would block the window,
// /dev/zero never ends). The one platform-specific step of the reader.
#pragma once

#include <QFile>

#include <string>

enum class TRegularOpen { Opened, NotAFile, Failed };

// Opens `fileName` (in the file system's encoding) into `file`, unbuffered.
// On failure `error` says why, as the system put it.
TRegularOpen OpenRegularFile(const std::string& fileName, QFile& file, std::string& error);
