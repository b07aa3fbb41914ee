// Writing a file so that a crash or a SIGKILL at any moment leaves either the
// old file or the new one, byte for byte, and nothing that trips a later save.
//
// The new bytes go to a temporary file in the target's folder that has no
// name while it is written (O_TMPFILE where the file system has it); once
// complete and flushed to disk it is given a name and renamed over the target.
// The temporary is made with no access for anyone but its writer, and gets
// the target's owner, mode, access list and user attributes before its first
// byte; the set-id bits and a file capability, which a write clears, follow
// at the end.
//
// A kill can leave a hidden ".NAME.saving-RRRRRR-HHHHHHHHHHHHHHHH" beside the
// target (NAME cut short where the whole would not fit in a file name): R is
// random, H a digest of the rest of the name with the file's inode number and
// owner. Its writer holds a lock on it for as long as it lives. The first save
// into a folder in each process removes the files there whose name has that
// form, whose digest matches their own inode and owner (this user), and whose
// writer is gone; a file of the user's that merely looks like one is never
// taken.
//
// A symbolic link at the target's name is followed as the system would follow
// it for this user: one in a sticky, world-writable folder only when its owner
// is this user or the folder's owner. Another is refused, with its name.
//
// Shared by the library writer and the outputs; it knows nothing of either.
#pragma once

#include <QDateTime>
#include <QFile>
#include <QString>

#include <functional>
#include <memory>

// The steps of a write where a test may make the system fail (see
// TSafeFile::SetFaultForTests); SyncFolder also stands for the syncs of
// MakeFolders.
enum class TSafeFileStep { Open, Reserve, Write, Commit, SyncFolder };

class TSafeFile {
public:
    explicit TSafeFile(const QString& target);
    ~TSafeFile();  // discards an uncommitted write; the target stays as it was
    TSafeFile(const TSafeFile&) = delete;
    TSafeFile& operator=(const TSafeFile&) = delete;

    // Where no temporary file can be made in the folder but the target itself
    // may be written, write the target in place (not kill-safe) instead of
    // failing. Off by default.
    void SetDirectWriteFallback(bool on);

    // Whether the temporary may be an unnamed file (default: yes, where the
    // file system has them). Off, it is named from the start, as on file
    // systems without them; the tests use it to reach that path.
    void SetUnnamedTemporary(bool allowed);

    // The name itself is replaced, whatever is there: a symbolic link is
    // replaced as a directory entry, never written through, and nothing is
    // taken over from what it replaces (mode and owner are the writer's,
    // SetMode says the mode). For copies such as backups, which another user
    // of a shared folder may have planted a link for. Off by default: a
    // link's target is replaced and keeps its mode and owner.
    void SetReplaceEntry(bool on);

    // Whether the new file has to be on the disk before Commit returns
    // (default: yes). Off for scratch files, which are only replaced whole.
    void SetDurable(bool on);

    // The access list and user attributes of the open `source` go to the new
    // file too (for copies such as backups; a replaced file keeps its own).
    void TakeAttributesFrom(const QFile& source);

    // Starts the write; false (with ErrorString) when it cannot. Written in
    // place, the target is locked for the write: a second writer waits.
    bool Open();
    // Makes sure the disk holds `size` bytes for the new file before anything
    // is written; false when it does not (the target is untouched). Written
    // in place, the file is not overwritten unless this succeeded first (a
    // write before it fails).
    bool Reserve(qint64 size);
    // Appends; false on failure, after which Commit discards everything.
    bool Write(const char* data, qint64 size);
    // Appends the rest of `source` (from its position to its end), in the
    // kernel where it can; false on failure as Write, and when reading
    // `source` fails (its errorString then says why).
    bool WriteFrom(QFile& source);
    // The new file's permission bits (0777 at most) and modification time; by
    // default a replaced file keeps its permissions and a new one is made as
    // the umask says.
    void SetMode(unsigned bits);
    void SetModificationTime(const QDateTime& time);
    // Puts the file in place; false when anything failed, and then the target
    // is untouched and no temporary file is left.
    bool Commit();
    // Gives up the write (the target is untouched).
    void Cancel();

    // Why the write failed, in the user's language where the system has it.
    QString ErrorString() const;
    // Whether the write went to the target in place (SetDirectWriteFallback).
    bool WritesInPlace() const;

    // For tests: `fault` is asked before each step and a non-zero errno value
    // it returns makes that step fail as the system would. Process-wide; an
    // empty function ends it.
    static void SetFaultForTests(std::function<int(TSafeFileStep)> fault);

    // For tests: off, no process-wide temporary is unnamed, as on file
    // systems without them (also GLYPHSMITH_NO_UNNAMED_TEMPORARIES=1 in the
    // environment).
    static void SetUnnamedTemporariesForTests(bool allowed);
    // For tests: the next save into any folder cleans it, as in a new process.
    static void ForgetCleanedFoldersForTests();

private:
    struct TState;
    std::unique_ptr<TState> State;
};

// Where a write to `path` goes: the name itself, or what the symbolic links
// at it lead to where the system would follow them for this user (see
// above). Refused names the link not followed; Target is then empty.
struct TLinkTarget {
    QString Target;
    QString Refused;
};
TLinkTarget FollowOwnLinks(const QString& path);

// The text for a link that is not followed.
QString RefusedLinkText(const QString& link);

// Makes the folder `path` and the missing ones above it, each synced to disk
// with the folder it was made in; false with `cause` when one could not be
// made or synced.
bool MakeFolders(const QString& path, QString* cause);
