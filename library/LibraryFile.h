// The .glb library file: reader, writer and re-sorting writer.
//
// Reading builds the new library apart and moves it into the caller's only
// when the whole file has been read and found sound; a damaged file leaves the
// caller's library as it was. Writing goes to a temporary file in the target's
// folder that replaces the target only once it is complete and flushed, so a
// failed save never destroys the old file.
#pragma once

#include "library/FileStamp.h"
#include "library/GisMapTypes.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <limits>
#include <string>
#include <vector>

// What went wrong, for callers that react differently (glbtool's messages).
enum class TFileError {
    None,  // success
    CannotOpen,  // the file to read cannot be opened (message "!!!!!!!!!!!")
    Damaged,  // the file was opened but is not a sound library (or reading it failed)
    CannotWrite,  // the file cannot be written or the write failed ("Невозможно открыть
                  // файл <name> !", then a line with the reason and the old file's state)
    NotAFile,  // a folder, pipe or device: refused before anything is read
};

// Outcome of a file operation. On failure Message is the text the editor
// shows in its message box (the fixed texts of the file rules, or for a
// damaged file one sentence naming the file and the problem). Detail is the
// system's reason (errno text) when there is one, for glbtool; empty otherwise.
struct TFileResult {
    bool Ok = true;
    std::string Message;
    TFileError Error = TFileError::None;
    std::string Detail;
    // On success, a notice the user should still see (bytes after the last
    // point, which a save will not keep); empty otherwise.
    std::string Warning;
    // On a successful read, why its backup copy could not be made (one
    // sentence naming the backup and the system's reason); empty otherwise.
    std::string BackupError;
    // On success, the file as it was read or as it was written.
    std::optional<TFileStamp> Stamp;
};

// Name of the backup copy written before a library is read: in the same
// folder, the file's own name (not the folder's) up to its first '.', plus
// ".bak"; a name without a dot gets ".bak" appended whole.
//   /maps/city.old.glb -> /maps/city.bak,  /maps/city -> /maps/city.bak
std::string BackupFileName(const std::string& fileName);

// Reads the library file into `library` and, once it has been read and
// accepted, writes its backup copy (unless makeBackup is false; none when the
// backup's name is the file itself). The backup is written beside it as a
// temporary file renamed into place when complete, so a failed copy leaves
// the old backup; whatever is at the backup's name (a symbolic link too) is
// replaced, never written through; it gets the library's permissions. A
// backup that cannot be made is named in BackupError and the read still
// succeeds. Both versions are read: "GISSYMBOL6" and the older
// "GISSYMBOLS". On failure `library` is left unchanged. A path that is not a
// regular file (folder, pipe, device) is refused before anything is read. A
// file is refused when it is shorter than its header, has neither signature,
// or holds a negative count or one larger than the rest of the file can hold;
// nothing larger than the file can justify is ever allocated. Bytes after the
// last point are read past and named in the result's Warning (they would not
// survive a save).
TFileResult ReadLibrary(const std::string& fileName, TGisSymbols& library, bool makeBackup = true);

// The editor's load: as above and, on success only, clears `deletedSymbols`
// (marks name indices of the old library and must not delete symbols of the
// new one). On failure both are left unchanged.
TFileResult ReadLibrary(const std::string& fileName, TGisSymbols& library, std::vector<int32_t>& deletedSymbols,
                        bool makeBackup = true);

// The first `symbols` symbols of the file, read without reading the rest:
// what a thumbnail of a large library needs (a file manager asks for one per
// file it shows). The checks are ReadLibrary's up to those symbols, each
// count against everything the header still promises; damage after them goes
// unnoticed. No backup is made. `library.Count` is the number read. At most
// `maxPoints` points are read: a file whose first symbols hold more is
// refused before they are, with `tooManyPoints` set.
TFileResult ReadLibraryHead(const std::string& fileName, TGisSymbols& library, int32_t symbols,
                            int64_t maxPoints = std::numeric_limits<int64_t>::max(), bool* tooManyPoints = nullptr);

// Writes `library` in the current version, leaving out the symbols whose
// indices are in `deleted` (indices out of range are ignored). The count
// fields written are the lengths of the arrays. Never destroys the old file on
// failure: the room for the whole file is reserved before a byte is written,
// also where the file has to be written in place. The failure's Message
// names the file and the system's reason.
TFileResult WriteLibrary(const std::string& fileName, const TGisSymbols& library,
                         const std::vector<int32_t>& deleted = {});

// The indices of the re-sorted order: symbols ordered by Number, ScaleFrom,
// Code (stable, so equal keys keep library order), negative Numbers left out,
// deletion marks not consulted. O(n log n).
std::vector<int32_t> ResortedOrder(const TGisSymbols& library);

// The re-sorted copy (deep copies of the symbols in ResortedOrder), signature
// "GISSYMBOL6".
TGisSymbols ResortedLibrary(const TGisSymbols& library);

// Writes the re-sorted copy of `library` to `fileName` in the current
// version; the library in memory is not changed. (Writes the symbols in
// ResortedOrder straight from `library`, without holding a second copy.)
TFileResult ResortLibrary(const std::string& fileName, const TGisSymbols& library);

// The outcome of CopyLibrary. Done false: nothing was written and nothing is
// to be said; the caller reads and writes the library the usual way.
struct TCopyResult {
    bool Done = false;
    TFileResult Read;  // as ReadLibrary without backup would give it (its warning too)
    TFileResult Written;  // as WriteLibrary would give it, when Read is Ok
    int32_t Symbols = 0;  // the symbols written
};

// ReadLibrary (no backup) of `in` and WriteLibrary of it to `out`, the same
// bytes and messages, without holding the library: the file is read twice,
// first to check it and size the output, then symbol by symbol into the
// writer. `writing` is told the number of symbols between the two. Left to
// the usual way (Done false): `out` being `in`, and a failed write (so that
// its message and the write in place stay the writer's).
TCopyResult CopyLibrary(const std::string& in, const std::string& out,
                        const std::function<void(int32_t symbols)>& writing = {});
