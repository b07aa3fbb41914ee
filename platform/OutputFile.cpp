/*
 * Gathers written bytes in memory and passes them on in chunks, either to a TSafeFile that
 * replaces the target on commit or, for a FIFO or a device, to the target itself. Open picks
 * between the two. A failed flush sets Failed, which makes later writes and the commit fail, while
 * Cause outlives the closing so that callers can still read it. WriteOutput runs the sequence of
 * open, draw and commit; WriteScratchBytes does without TOutputFile and renames a plain file.
 */
#include "OutputFile.h"

#include "SafeFile.h"

#include <QFile>
#include <QFileInfo>

#include <filesystem>
#include <optional>
#include <system_error>

namespace {

// Painters and image writers hand over a few bytes at a time; they are
// gathered before they go to the file.
constexpr qint64 kChunk = 1 << 20;

// A FIFO or a device: nothing there to replace or to rename over.
bool IsSpecialFile(const QString& path)
{
    // A path that does not exist yet counts as ordinary, and a directory is left to TSafeFile,
    // whose Open refuses it.
    const QFileInfo info(path);
    return info.exists() && !info.isFile() && !info.isDir();
}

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
    if (IsSpecialFile(s.Path)) {
        s.Direct.emplace(s.Path);
        if (!s.Direct->open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
            s.Cause = s.Direct->errorString();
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
    // The base class is opened last, so a failed Open leaves isOpen false and Commit refuses.
    // Unbuffered keeps QIODevice from holding back bytes in a buffer of its own that Flush would
    // not see.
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
    // Beside the target, so the rename stays within one folder; a leftover of the same name is
    // truncated by the next write.
    const QString part = path + QStringLiteral(".part");
    QFile file(part);
    // Unbuffered, so that a full disk fails the write itself rather than a
    // close whose result nobody reads.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered))
        return {false, file.errorString()};
    const bool written = file.write(bytes) == bytes.size();
    QString cause = written ? QString() : file.errorString();
    file.close();  // clears the error of the write, and says its own
    if (written && file.error() != QFileDevice::NoError)
        cause = file.errorString();
    if (!cause.isEmpty()) {
        QFile::remove(part);
        return {false, cause};
    }
    std::error_code ec;
    // Replaces an existing target, which QFile::rename would refuse to do.
    std::filesystem::rename(QFile::encodeName(part).toStdString(), QFile::encodeName(path).toStdString(), ec);
    if (ec) {
        QFile::remove(part);
        return {false, QString::fromLocal8Bit(ec.message())};
    }
    return {true, {}};
}
