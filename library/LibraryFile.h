// The .glb library file: reader, writer and re-sorting writer.
#pragma once

#include "GisMapTypes.h"

#include <cstdint>
#include <string>
#include <vector>

// Outcome of a file operation. On failure Message is the text the editor
// shows in its message box (the fixed texts of the file rules, or for a
// damaged file a clear sentence naming the file and the problem).
struct TFileResult {
    bool Ok = true;
    std::string Message;
};

// Name of the backup copy written before a library is read: the file's name
// up to its first '.', plus ".bak", in the same folder.
std::string BackupFileName(const std::string& fileName);

// Reads the library file into `library`, after writing its backup copy
// (unless makeBackup is false). On failure `library` is left unchanged.
TFileResult ReadLibrary(const std::string& fileName, TGisSymbols& library, bool makeBackup = true);

// Writes `library` in the current version, leaving out the symbols whose
// indices are in `deleted`. Never destroys the old file on failure.
TFileResult WriteLibrary(const std::string& fileName, const TGisSymbols& library,
                         const std::vector<int32_t>& deleted = {});

// The re-sorted copy: symbols ordered by Number, ScaleFrom, Code (stable),
// negative Numbers left out, deletion marks not consulted.
TGisSymbols ResortedLibrary(const TGisSymbols& library);

// Writes the re-sorted copy of `library` to `fileName`; the library in memory
// is not changed.
TFileResult ResortLibrary(const std::string& fileName, const TGisSymbols& library);
