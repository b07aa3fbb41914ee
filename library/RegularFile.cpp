/*
 * Opens a file, refuses what is not regular and hands the open file to the caller's QFile. On
 * POSIX systems the descriptor is opened first and then checked; on Windows the name is checked
 * before the open and the opened file once more after it. `error` is written only when the result
 * is Failed, so NotAFile leaves it as it was.
 */
#include "library/RegularFile.h"

#ifndef _WIN32
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#else
#include <filesystem>
#include <system_error>
#endif

TRegularOpen OpenRegularFile(const std::string& fileName, QFile& file, std::string& error)
{
#ifndef _WIN32
    // The open itself does not wait (O_NONBLOCK), so a pipe swapped in after
    // a check cannot block either; the check is on what was opened.
    const int fd = ::open(fileName.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        // Saved at once, because the stat below may overwrite errno.
        const int code = errno;
        struct stat st {};
        if (::stat(fileName.c_str(), &st) == 0 && !S_ISREG(st.st_mode))
            return TRegularOpen::NotAFile;
        error = std::strerror(code);
        return TRegularOpen::Failed;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return TRegularOpen::NotAFile;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    // AutoCloseHandle passes the descriptor to `file`, which closes it from here on; until this
    // succeeds, each early return has to close it.
    if (!file.open(fd, QIODevice::ReadOnly | QIODevice::Unbuffered, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        error = file.errorString().toStdString();
        return TRegularOpen::Failed;
    }
#else
    const QString name = QFile::decodeName(QByteArray(fileName.data(), qsizetype(fileName.size())));
    std::error_code ec;
    const auto status = std::filesystem::status(name.toStdWString(), ec);
    // A missing name passes this test, so that the open below fails and supplies the reason.
    if (!ec && std::filesystem::exists(status) && !std::filesystem::is_regular_file(status))
        return TRegularOpen::NotAFile;
    file.setFileName(name);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
        error = file.errorString().toStdString();
        return TRegularOpen::Failed;
    }
    if (file.isSequential())
        return TRegularOpen::NotAFile;
#endif
    return TRegularOpen::Opened;
}
