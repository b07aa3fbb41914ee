// A real small file system for the tests of a full disk: a tmpfs of a few
// hundred kilobytes mounted on a temporary folder, which only root may do
// (CI runs as root). Where it cannot be made, Why says so and the test skips.
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

class TSmallDisk {
public:
    explicit TSmallDisk(long kilobytes)
    {
        if (::geteuid() != 0) {
            Why = "mounting a small tmpfs needs root";
            return;
        }
        const std::string options = "size=" + std::to_string(kilobytes) + "k,mode=0755";
        if (::mount("tmpfs", Native().constData(), "tmpfs", 0, options.c_str()) != 0) {
            Why = std::string("cannot mount a tmpfs here: ") + std::strerror(errno);
            return;
        }
        Mounted = true;
    }
    ~TSmallDisk()
    {
        if (Mounted) ::umount2(Native().constData(), MNT_DETACH);
    }
    TSmallDisk(const TSmallDisk&) = delete;
    TSmallDisk& operator=(const TSmallDisk&) = delete;

    QString Path() const { return Dir.path(); }
    QString FilePath(const QString& name) const { return Dir.filePath(name); }

    // Fills the disk with a file named ".filler", leaving no room at all.
    void Fill()
    {
        const int fd = ::open(QFile::encodeName(FilePath(".filler")).constData(), O_WRONLY | O_CREAT | O_APPEND, 0600);
        if (fd < 0) return;
        const std::vector<char> block(4096, 'f');
        while (::write(fd, block.data(), block.size()) > 0) {
        }
        ::fsync(fd);
        ::close(fd);
    }

    bool Mounted = false;
    std::string Why;

private:
    QByteArray Native() const { return QFile::encodeName(Dir.path()); }
    QTemporaryDir Dir;
};
