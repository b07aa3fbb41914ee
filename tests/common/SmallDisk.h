// A file system of its own for a test: a small tmpfs mounted on a fresh
// folder, which the test can fill to the last byte to see what a full disk
// does. Mounting needs root (CI runs as root); elsewhere Reason() says why
// there is none and the test skips.
#pragma once

#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <cerrno>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

class TSmallDisk {
public:
    explicit TSmallDisk(int kilobytes)
    {
        if (!Folder.isValid()) {
            Why = "no temporary folder";
            return;
        }
        if (::geteuid() != 0) {
            Why = "mounting a small tmpfs needs root";
            return;
        }
        const QByteArray options = "size=" + QByteArray::number(kilobytes) + "k,mode=0755";
        if (::mount("tmpfs", QFile::encodeName(Folder.path()).constData(), "tmpfs", 0, options.constData()) != 0) {
            Why = QString("cannot mount a tmpfs: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
            return;
        }
        Mounted = true;
    }
    ~TSmallDisk()
    {
        if (Mounted)
            ::umount2(QFile::encodeName(Folder.path()).constData(), MNT_DETACH);
    }
    TSmallDisk(const TSmallDisk&) = delete;
    TSmallDisk& operator=(const TSmallDisk&) = delete;

    bool Ok() const { return Mounted; }
    QString Reason() const { return Why; }
    QString Path() const { return Folder.path(); }
    QString FilePath(const QString& name) const { return QDir(Folder.path()).filePath(name); }

    // Takes every free byte; new empty files can still be made, as on a
    // real disk that is full.
    bool Fill() const
    {
        const int fd = ::open(QFile::encodeName(FilePath(".filler")).constData(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        if (fd < 0)
            return false;
        const std::vector<char> block(4096, 'x');
        while (::write(fd, block.data(), block.size()) > 0) {
        }
        const bool full = errno == ENOSPC;
        // The last partial block, byte by byte.
        while (full && ::write(fd, block.data(), 1) > 0) {
        }
        ::close(fd);
        return full;
    }

private:
    QTemporaryDir Folder;
    bool Mounted = false;
    QString Why;
};
