#pragma once

#include "ProgressState.h"

#include <QString>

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

// Extracts every entry of `archive` under `baseDir`, with its folders,
// overwriting existing files. Reports the total before the first entry,
// the bytes written as it goes and the end of the archive. A faulty entry is
// skipped and listed; the rest of the archive is still extracted. Each file
// is written beside its target under a temporary name and renamed into place
// only when complete, so a damaged entry never replaces a good file.
std::vector<TExtractError> ExtractArchive(const QString& archive, const QString& baseDir,
                                          const TProgressSink& progress);

// The entry's path relative to the extraction folder, with "\" taken as a
// separator and "." parts dropped; nothing when the entry would land outside
// that folder (absolute path, drive letter or a ".." part).
std::optional<QString> SafeRelativePath(const QString& entryName);
