// One update of the installation folder, all or nothing.
//
// Every file is first written to a temporary beside its target (so on the
// same file system), complete and on disk. Only then are the files renamed
// into place, each old file kept aside under a second name until the last
// new one is in. A failure at any point puts every old file back and removes
// every temporary and every folder the update made; a kill at any point
// leaves each file old or new, and the journal lets the next run undo the
// interrupted update, or finish it once every file was in place.
//
// Nothing is ever written through a symbolic link found inside the folder.
#pragma once

#include "platform/FileAttributes.h"
#include "updater/InstallFolder.h"
#include "updater/InstallJournal.h"

#include <QDateTime>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

// For tests: asked before each write of a new file ("write"), before each
// rename into place ("rename") and, once all are in place, before each old
// file is removed ("tidy"), with the entry's path. A non-zero errno makes a
// write or a rename fail as if the system had refused it; at "tidy" the
// answer is ignored (the update stands by then).
using TFaultHook = std::function<int(const char* step, const QString& path)>;

class TInstallTransaction {
public:
    TInstallTransaction() = default;
    ~TInstallTransaction();  // undoes whatever was not committed
    TInstallTransaction(const TInstallTransaction&) = delete;
    TInstallTransaction& operator=(const TInstallTransaction&) = delete;

    // Opens the folder, making it when missing, and first deals with an update
    // that a killed run left there. False (with `reason`) when the folder
    // cannot be used.
    bool Begin(const QString& folder, QString& reason);
    // What Begin did with a killed run's update: "" (there was none),
    // "undone" or "finished".
    QString Recovered() const { return recovered_; }

    // Why an entry at `path` (relative to the folder) could not be written as
    // the folder stands; nothing when it can. Changes nothing.
    std::optional<QString> Check(const QString& path, bool isFolder) const;

    // Makes the folder `path` and those above it that are missing.
    std::optional<QString> MakeFolder(const QString& path);

    // Writes one new file: BeginFile, Write as often as needed, EndFile.
    // `storedMode` is the archive's mode for it (0: none stored).
    std::optional<QString> BeginFile(const QString& path);
    std::optional<QString> Write(const char* data, qint64 size);
    std::optional<QString> EndFile(unsigned storedMode, const QDateTime& modified);

    // Puts every new file in place. On failure everything is undone and the
    // entry that failed is named.
    struct TFailure {
        QString Path;
        QString Reason;
    };
    std::optional<TFailure> Commit();

    // Undoes everything so far; the folder is as it was before Begin.
    void Rollback();

    void SetFaultHook(TFaultHook hook) { hook_ = std::move(hook); }

private:
    struct TNewFile {
        QString Path;
        TJournalFile Record;
        std::optional<std::pair<unsigned, unsigned>> OldOwner;  // uid, gid of the file replaced
        std::optional<unsigned> OldMode;  // with its set-id and sticky bits
        TExtendedAttributes OldAttributes;  // access list, user attributes, capability
    };

    bool Record(const QByteArray& line, QString& reason, bool sync = false);
    std::optional<QString> FailFile(const QString& reason);
    TJournal InMemoryJournal(TJournalStage stage) const;
    void RemoveMadeAncestors();

    QString folder_;
    QStringList madeAncestors_;  // folders above and including the installation folder, made by Begin
    TFd base_;
    TJournalWriter journal_;
    QStringList madeFolders_;
    std::vector<TNewFile> files_;
    TFd current_;  // the temporary being written
    bool renaming_ = false;
    bool finished_ = false;
    QString recovered_;
    TFaultHook hook_;
};

// Undoes (or, once every file was in place, finishes) the update a journal
// describes, in the folder `baseFd`. Every step may already have been taken
// by an earlier attempt. False when a step failed (the journal then stays).
bool RecoverFromJournal(int baseFd, const TJournal& journal);
