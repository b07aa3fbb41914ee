// TSafeFile where there is no POSIX file API: QSaveFile, which replaces the
// target in one step on commit but cannot tell a killed save's temporary file
// from another program's, so none is cleaned up.
#include "platform/SafeFile.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#include <optional>

// Open() and Write() go straight to File, while Mode and Modified wait here until Commit(). An
// empty Mode differs from a Mode of 0, which would clear every permission, and an invalid Modified
// leaves the time alone.
struct TSafeFile::TState {
    explicit TState(const QString& target) : File(target) {}
    QSaveFile File;
    std::optional<unsigned> Mode;
    QDateTime Modified;
};

namespace {

// Qt keeps separate flags for the file's owner and the current user, so each owner bit sets both.
// For example, 0640 gives read and write for owner and user, and read for the group.
QFileDevice::Permissions PermissionsFromBits(unsigned bits)
{
    QFileDevice::Permissions p;
    if (bits & 0400)
        p |= QFileDevice::ReadOwner | QFileDevice::ReadUser;
    if (bits & 0200)
        p |= QFileDevice::WriteOwner | QFileDevice::WriteUser;
    if (bits & 0100)
        p |= QFileDevice::ExeOwner | QFileDevice::ExeUser;
    if (bits & 0040)
        p |= QFileDevice::ReadGroup;
    if (bits & 0020)
        p |= QFileDevice::WriteGroup;
    if (bits & 0010)
        p |= QFileDevice::ExeGroup;
    if (bits & 0004)
        p |= QFileDevice::ReadOther;
    if (bits & 0002)
        p |= QFileDevice::WriteOther;
    if (bits & 0001)
        p |= QFileDevice::ExeOther;
    return p;
}

}  // namespace

TSafeFile::TSafeFile(const QString& target) : State(std::make_unique<TState>(target)) {}

TSafeFile::~TSafeFile()
{
    Cancel();
}

void TSafeFile::SetDirectWriteFallback(bool on)
{
    State->File.setDirectWriteFallback(on);
}

void TSafeFile::SetUnnamedTemporary(bool) {}

// QSaveFile replaces the name it was given; links are the platform's own.
void TSafeFile::SetReplaceEntry(bool) {}

void TSafeFile::SetFaultForTests(std::function<int(TSafeFileStep)>) {}

void TSafeFile::SetUnnamedTemporariesForTests(bool) {}

void TSafeFile::ForgetCleanedFoldersForTests() {}

void TSafeFile::SetDurable(bool) {}

void TSafeFile::TakeAttributesFrom(const QFile&) {}

bool TSafeFile::Reserve(qint64)
{
    // Nothing is set aside on disk; the answer only tells whether Open() has succeeded.
    return State->File.isOpen();
}

bool TSafeFile::WritesInPlace() const
{
    return false;
}

bool TSafeFile::Open()
{
    return State->File.open(QIODevice::WriteOnly | QIODevice::Unbuffered);
}

bool TSafeFile::Write(const char* data, qint64 size)
{
    // A short write counts as a failure, just as an error of -1 does.
    return State->File.write(data, size) == size;
}

bool TSafeFile::WriteFrom(QFile& source)
{
    // Copies in blocks of 65536 bytes: a source of 150000 bytes gives 65536, 65536 and 18928, then
    // a read of 0 ends the loop. An empty source succeeds without a write.
    char buffer[1 << 16];
    for (;;) {
        const qint64 got = source.read(buffer, qint64(sizeof buffer));
        if (got == 0)
            return true;
        if (got < 0 || !Write(buffer, got))
            return false;
    }
}

void TSafeFile::SetMode(unsigned bits)
{
    // Bits above the nine permission bits are dropped, so 04755 is kept as 0755.
    State->Mode = bits & 0777;
}

void TSafeFile::SetModificationTime(const QDateTime& time)
{
    State->Modified = time;
}

bool TSafeFile::Commit()
{
    if (State->Mode)
        State->File.setPermissions(PermissionsFromBits(*State->Mode));
    // Flushing comes first because bytes written after the time was set would move it again. Both
    // attributes must be set before commit(), which closes the file.
    if (State->Modified.isValid() && State->File.flush())
        State->File.setFileTime(State->Modified, QFileDevice::FileModificationTime);
    return State->File.commit();
}

void TSafeFile::Cancel()
{
    // After a commit, or before any open, there is nothing to drop, so the destructor can call
    // this in either state.
    if (!State->File.isOpen())
        return;
    // cancelWriting() only marks the save as failed; the commit() after it then discards the
    // temporary file instead of renaming it.
    State->File.cancelWriting();
    State->File.commit();
}

QString TSafeFile::ErrorString() const
{
    return State->File.errorString();
}

// Links are the platform's own there; none is refused.
TLinkTarget FollowOwnLinks(const QString& path)
{
    return {QFileInfo(path).absoluteFilePath(), QString()};
}

QString RefusedLinkText(const QString& link)
{
    return QStringLiteral("%1 is another user's link in a shared folder; not followed").arg(link);
}

bool MakeFolders(const QString& path, QString* cause)
{
    // mkpath() also succeeds when the folder already exists. `cause` may be null and is written
    // only on failure.
    if (QDir().mkpath(path))
        return true;
    if (cause)
        *cause = QStringLiteral("cannot make the folder");
    return false;
}
