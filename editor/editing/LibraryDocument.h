// The document the window edits: the library with its deletion marks and
// copy buffer, the file it came from, the symbol shown, the selection and
// the history of edits. No widgets: the window holds one of these, the
// commands and the tools change it, and tests drive it without a window.
#pragma once

#include "editor/editing/DeletionMarks.h"
#include "editor/editing/EditHistory.h"
#include "editor/editing/EditSelection.h"
#include "editor/editing/EditTool.h"
#include "library/FileStamp.h"
#include "library/GisMapTypes.h"
#include "library/LibraryFile.h"
#include "editor/editing/ViewMapping.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

// A library read from a file and not yet taken by a document: reading may
// run on a worker, the document is changed only when the read succeeded.
struct TReadLibrary {
    TFileResult Result;
    TGisSymbols Library;
    QString Path;  // absolute
};

class TLibraryDocument {
public:
    TGisSymbols SymbolLibrary;
    TDeletionMarks DeletedSymbols;
    std::vector<TGisStroke> StrokeClipboard;  // the internal copy buffer

    // The file the library came from (or was last saved to): empty until a
    // load succeeds. A refused load leaves it as it was, so a save never
    // lands on a file that could not be read.
    QString LibraryFile;
    // What LibraryFile was when it was loaded or last saved: a save over a
    // file that has changed since asks first.
    std::optional<TFileStamp> LibraryStamp;

    int32_t CurrentSymbol = 0;
    TEditSelection Selection;  // the strokes picked on the edit view, their box and pivot
    TEditHistory History;

    // Called with every step an edit scope records, once it is in the
    // history (merged into the newest step, that step).
    std::function<void(const TEditStep&)> StepRecorded;

    // ---- Files ----
    // Reads `path` without touching any document (safe on a worker).
    static TReadLibrary Read(const QString& path);
    // Takes a library that was read successfully: the marks name positions
    // in the old one and go, so does the history; the file is the new one.
    void Load(TReadLibrary&& read);
    // Writes the library without its marked symbols to `target` (const:
    // safe on a worker while the window waits).
    TFileResult Write(const QString& target) const;
    // Records a successful write: the stamp, and the file when it had none.
    // True when the library got its file by this save.
    bool Saved(const QString& target, const TFileResult& written);
    // Whether `path` names the file the library came from (any spelling:
    // through a link, "..", a second slash).
    bool IsLibraryFile(const QString& path) const;
    // `target` is the library's own file and someone else has written it
    // since it was loaded or saved here (its stamp is `now`).
    bool ChangedSince(const QString& target, const TFileStamp& now) const;

    // ---- What the commands and tools work on ----
    // The symbol shown, or nullptr when CurrentSymbol names none.
    TGisSymbol* ShownSymbol();
    const TGisSymbol* ShownSymbol() const;
    // The stroke selection item 0 names, or nullptr when there is none.
    TGisStroke* SelectedStroke();
    // The unmarked symbols, ascending.
    std::vector<int32_t> UnmarkedSymbols() const
    {
        return DeletedSymbols.Unmarked(int32_t(SymbolLibrary.Items.size()));
    }
    TToolContext ToolContext(const TViewMapping& view);
    TEditModel EditModel();

    // ---- History ----
    // An edit scope is open (a command is changing the document).
    bool Editing() const { return EditDepth > 0; }
    // Applies one step back or forward and returns it; nothing while an
    // edit is open or when there is no step.
    const TEditStep* Undo();
    const TEditStep* Redo();

private:
    friend class TEditScope;
    void BeginEdit(const QString& label, const QString& mergeKey);
    void EndEdit();
    void DropEdit();

    int EditDepth = 0;
    std::optional<TEditSnapshot> PendingEdit;
    QString PendingLabel;
    QString PendingMergeKey;
#ifndef NDEBUG
    std::vector<TGisSymbol> PendingWhole;  // every symbol, to check the edit kept to its scope
#endif
};

// Every edit of the library or the marks runs inside one scope: the
// outermost scope of a command records the step its changes make.
class TEditScope {
public:
    // `label` names the step in the undo and redo items; steps with the
    // same non-empty `mergeKey` one after another become one.
    TEditScope(TLibraryDocument& document, const QString& label, const QString& mergeKey = QString());
    ~TEditScope();
    TEditScope(const TEditScope&) = delete;
    TEditScope& operator=(const TEditScope&) = delete;

private:
    TLibraryDocument& Document;
};
