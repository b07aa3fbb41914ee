#include "platform/OutputFile.h"

#include "platform/SafeFile.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <optional>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

// Painters and image writers hand over a few bytes at a time; they are
// gathered before they go to the file.
constexpr qint64 kChunk = 1 << 20;

#ifdef Q_OS_UNIX
// A FIFO or a device: nothing there to replace or to rename over.
bool IsSpecialFile(const QString& path)
{
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 && !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode);
}

// Opens a FIFO or a device without waiting: a FIFO nobody reads is refused
// (ENXIO) rather than left to block the program for good.
bool OpenSpecial(QFile& file, const QString& path, QString& cause)
{
    const int fd =
        ::open(QFile::encodeName(path).constData(), O_WRONLY | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        cause = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    if (!file.open(fd, QIODevice::WriteOnly | QIODevice::Unbuffered, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        cause = file.errorString();
        return false;
    }
    return true;
}

#else
bool IsSpecialFile(const QString& path)
{
    const QFileInfo info(path);
    return info.exists() && !info.isFile() && !info.isDir();
}

bool OpenSpecial(QFile& file, const QString& path, QString& cause)
{
    file.setFileName(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return true;
    cause = file.errorString();
    return false;
}
#endif

}  // namespace

struct TOutputFile::TState {
    explicit TState(const QString& path) : Path(path) {}
    QString Path;
    std::optional<TSafeFile> Safe;
    std::optional<QFile> Direct;
    QByteArray Pending;
    QString Cause;
    bool Failed = false;
};

TOutputFile::TOutputFile(const QString& path) : State(std::make_unique<TState>(path)) {}

TOutputFile::~TOutputFile()
{
    Cancel();
}

bool TOutputFile::Open()
{
    TState& s = *State;
    // Links at the name are followed only as the system would for this user.
    const TLinkTarget target = FollowOwnLinks(s.Path);
    if (!target.Refused.isEmpty()) {
        s.Cause = RefusedLinkText(target.Refused);
        return false;
    }
    if (!target.Target.isEmpty() && IsSpecialFile(target.Target)) {
        s.Direct.emplace();
        if (!OpenSpecial(*s.Direct, target.Target, s.Cause)) {
            s.Direct.reset();
            return false;
        }
    } else {
        s.Safe.emplace(s.Path);
        if (!s.Safe->Open()) {
            s.Cause = s.Safe->ErrorString();
            s.Safe.reset();
            return false;
        }
    }
    s.Failed = false;
    s.Pending.clear();
    return QIODevice::open(QIODevice::WriteOnly | QIODevice::Unbuffered);
}

bool TOutputFile::Flush()
{
    TState& s = *State;
    if (s.Failed)
        return false;
    if (s.Pending.isEmpty())
        return true;
    bool written = false;
    if (s.Safe) {
        written = s.Safe->Write(s.Pending.constData(), s.Pending.size());
        if (!written)
            s.Cause = s.Safe->ErrorString();
    } else if (s.Direct) {
        written = s.Direct->write(s.Pending) == s.Pending.size();
        if (!written)
            s.Cause = s.Direct->errorString();
    }
    // Dropped after a failure too: some of the bytes may already be in the file, and Failed keeps
    // later ones from being written after the gap.
    s.Pending.clear();
    s.Failed = !written;
    return written;
}

qint64 TOutputFile::writeData(const char* data, qint64 size)
{
    TState& s = *State;
    if (s.Failed)
        return -1;
    s.Pending.append(data, size);
    // Pending may pass the threshold: 1048000 bytes waiting and 1000 more make 1049000, all
    // flushed together. Below it a write succeeds before the file has seen the bytes, so their
    // error can surface in a later write or in Commit.
    if (s.Pending.size() >= kChunk && !Flush())
        return -1;
    return size;
}

qint64 TOutputFile::readData(char*, qint64)
{
    return -1;
}

bool TOutputFile::Commit()
{
    TState& s = *State;
    if (!isOpen())
        return false;
    // Sends the tail that never reached the threshold, and returns false if an earlier flush
    // failed.
    bool ok = Flush();
    if (ok && s.Safe) {
        ok = s.Safe->Commit();
        if (!ok)
            s.Cause = s.Safe->ErrorString();
    } else if (ok && s.Direct) {
        // The error is read after the close so that a failure of the close itself counts; Flush
        // has already dealt with those of the writes.
        s.Direct->close();
        ok = s.Direct->error() == QFileDevice::NoError;
        if (!ok)
            s.Cause = s.Direct->errorString();
    }
    // After a successful commit TSafeFile has no temporary left, so this only tidies up; after a
    // failure it discards the temporary. The destructor's later call then finds nothing to do.
    Cancel();
    return ok;
}

void TOutputFile::Cancel()
{
    TState& s = *State;
    s.Safe.reset();  // discards the temporary, the target untouched
    s.Direct.reset();
    s.Pending.clear();
    if (isOpen())
        QIODevice::close();
}

QString TOutputFile::Cause() const
{
    return State->Cause;
}

TOutputResult WriteOutput(const QString& path, const std::function<bool(QIODevice&)>& write)
{
    TOutputFile file(path);
    if (!file.Open())
        return {false, file.Cause()};
    const bool drawn = write(file);
    // A writer that stops at a failed write says only that it failed; the
    // file knows why.
    if (!drawn && file.Cause().isEmpty())
        return {false, {}};
    // Reached after a failed write as well, even if `write` returned true: Failed makes Commit
    // return false, and Cause holds the reason.
    if (!file.Commit())
        return {false, file.Cause()};
    return {true, {}};
}

TOutputResult WriteOutputBytes(const QString& path, const QByteArray& bytes)
{
    return WriteOutput(path, [&bytes](QIODevice& out) { return out.write(bytes) == bytes.size(); });
}

QString OutputFailureText(const QString& path, const TOutputResult& result)
{
    if (result.Cause.isEmpty())
        return QStringLiteral("cannot draw %1").arg(path);
    // One arg call fills both places at once, so a "%2" inside the path is not taken for a place
    // marker.
    return QStringLiteral("cannot write %1: %2").arg(path, result.Cause);
}

TOutputResult WriteScratchBytes(const QString& path, const QByteArray& bytes)
{
    // The name itself is replaced, whatever another program put there: the
    // bytes go to a fresh temporary, never through a link or into a FIFO.
    TSafeFile file(path);
    file.SetReplaceEntry(true);
    file.SetDurable(false);
    if (file.Open() && file.Write(bytes.constData(), bytes.size()) && file.Commit())
        return {true, {}};
    const QString cause = file.ErrorString();
    file.Cancel();
    return {false, cause};
}
