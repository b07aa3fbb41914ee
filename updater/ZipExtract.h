#pragma once

#include "updater/InstallTransaction.h"
#include "updater/ProgressState.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

// One thing that went wrong inside an archive. `Entry` is empty when the
// archive itself could not be read.
struct TExtractError {
    QString Entry;
    QString Reason;
};

using TProgressSink = std::function<void(TProgressKind kind, qint64 size)>;

// What became of an update.
struct TArchiveErrors {
    QString Archive;
    std::vector<TExtractError> Errors;
};
struct TInstallResult {
    bool Installed = false;
    QString FolderError;  // the installation folder could not be used
    std::vector<TArchiveErrors> Failed;  // archives with something wrong, in the order given
    QString Recovered;  // what became of a killed run's update (see TInstallTransaction)
};

// Installs every entry of every archive under `baseDir` (the working folder
// when empty), with their folders, overwriting existing files: all of them
// or, after any failure, none. First every entry of every archive is checked
// (readable, no NUL in its stored name, inside the folder, no link on its way), and any refusal is
// reported for all entries at once; then, archive by archive, each file is
// written beside its target, reporting the archive's total first, the bytes
// written as it goes and the end of the archive (Finishing for the last), and
// the first failure (damaged data, full disk) stops there; last, all files
// are renamed into place (a failure there reports EndOfBatch). Of several
// entries for one path the last wins.
TInstallResult InstallArchives(const QStringList& archives, const QString& baseDir, const TProgressSink& progress,
                               const TFaultHook& faults = {});

// One archive alone; the errors found, none when it was installed.
std::vector<TExtractError> ExtractArchive(const QString& archive, const QString& baseDir,
                                          const TProgressSink& progress);

// The entry's path relative to the extraction folder, with "\" taken as a
// separator and "." parts dropped; nothing when the entry would land outside
// that folder (absolute path, drive letter or a ".." part).
std::optional<QString> SafeRelativePath(const QString& entryName);
