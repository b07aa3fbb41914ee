/*
 * Moves a library between files and the document, and turns edits into undo steps. Read builds a
 * separate result that Load then takes over; Write leaves the document alone, and Saved records
 * its outcome afterwards. For edits, the outermost TEditScope takes a snapshot when it opens and
 * compares it with the model when it closes, and any difference is pushed to the history. Undo and
 * Redo return nullptr while a scope is open.
 */
#include "editor/editing/LibraryDocument.h"

#include "editor/editing/SelectionGeometry.h"

#include <QFile>
#include <QFileInfo>

#include <utility>

namespace {

std::string FileSystemName(const QString& path)
{
    return QFile::encodeName(path).toStdString();
}

}  // namespace

// ---- Files ----

TReadLibrary TLibraryDocument::Read(const QString& path)
{
    TReadLibrary read;
    read.Path = QFileInfo(path).absoluteFilePath();
    read.Result = ReadLibrary(FileSystemName(read.Path), read.Library);
    return read;
}

// The result is not checked here, so the caller must pass only a successful read. CurrentSymbol
// and Selection keep their old values.
void TLibraryDocument::Load(TReadLibrary&& read)
{
    SymbolLibrary = std::move(read.Library);
    DeletedSymbols.Clear();
    LibraryFile = read.Path;
    LibraryStamp = read.Result.Stamp;
    History.Clear();
}

TFileResult TLibraryDocument::Write(const QString& target) const
{
    return WriteLibrary(FileSystemName(target), SymbolLibrary, DeletedSymbols.Indices);
}

bool TLibraryDocument::Saved(const QString& target, const TFileResult& written)
{
    LibraryStamp = written.Stamp;
    if (!LibraryFile.isEmpty())
        return false;
    LibraryFile = target;
    return true;
}

bool TLibraryDocument::IsLibraryFile(const QString& path) const
{
    if (LibraryFile.isEmpty() || path.isEmpty())
        return false;
    const QFileInfo a(path);
    const QFileInfo b(LibraryFile);
    if (a.absoluteFilePath() == b.absoluteFilePath())
        return true;
    // Another spelling of the same file: through a link, "..", a second slash.
    const QString canonical = a.canonicalFilePath();
    // canonicalFilePath is empty for a file that does not exist; without the first test two
    // missing files would count as the same one.
    return !canonical.isEmpty() && canonical == b.canonicalFilePath();
}

bool TLibraryDocument::ChangedSince(const QString& target, const TFileStamp& now) const
{
    return IsLibraryFile(target) && LibraryStamp && !(now == *LibraryStamp);
}

// ---- What the commands and tools work on ----

const TGisSymbol* TLibraryDocument::ShownSymbol() const
{
    if (CurrentSymbol < 0 || std::size_t(CurrentSymbol) >= SymbolLibrary.Items.size())
        return nullptr;
    return &SymbolLibrary.Items[std::size_t(CurrentSymbol)];
}

TGisSymbol* TLibraryDocument::ShownSymbol()
{
    // as_const selects the const overload, without which this would call itself. Casting the const
    // away is valid because this object is not const.
    return const_cast<TGisSymbol*>(std::as_const(*this).ShownSymbol());
}

TGisStroke* TLibraryDocument::SelectedStroke()
{
    // The leading :: reaches the free function, which the member of the same name hides.
    return Selection.Empty() ? nullptr : ::SelectedStroke(SymbolLibrary, Selection.Items[0]);
}

TToolContext TLibraryDocument::ToolContext(const TViewMapping& view)
{
    return TToolContext{SymbolLibrary, CurrentSymbol, Selection, view};
}

TEditModel TLibraryDocument::EditModel()
{
    return TEditModel{SymbolLibrary, DeletedSymbols.Indices, CurrentSymbol, Selection.Items};
}

// ---- History ----

const TEditStep* TLibraryDocument::Undo()
{
    return Editing() ? nullptr : History.Undo(EditModel());
}

const TEditStep* TLibraryDocument::Redo()
{
    return Editing() ? nullptr : History.Redo(EditModel());
}

void TLibraryDocument::BeginEdit(const QString& label, const QString& mergeKey)
{
    // Only the outermost scope takes the snapshot, and its label and merge key name the step;
    // those of nested scopes are ignored.
    if (EditDepth++ == 0) {
        PendingEdit = CaptureEdit(EditModel());
        PendingLabel = label;
        PendingMergeKey = mergeKey;
#ifndef NDEBUG
        PendingWhole = SymbolLibrary.Items;
#endif
    }
}

void TLibraryDocument::EndEdit()
{
    if (--EditDepth > 0 || !PendingEdit)
        return;
    const TEditSnapshot before = std::move(*PendingEdit);
    PendingEdit.reset();
#ifndef NDEBUG
    // A change the snapshot did not capture would survive its undo.
    Q_ASSERT_X(ChangesOutsideScope(before, PendingWhole, SymbolLibrary).empty(), "TLibraryDocument::EndEdit",
               "an edit changed a symbol its scope did not capture");
    PendingWhole.clear();
#endif
    // No step comes back when there is nothing to record, and then neither the history nor
    // StepRecorded hears of the edit.
    std::optional<TEditStep> step = MakeEditStep(before, EditModel());
    if (!step)
        return;
    step->Label = PendingLabel;
    step->MergeKey = PendingMergeKey;
    History.Push(std::move(*step));
    // The depth is already 0 here, so Editing() is false for the handler.
    if (StepRecorded)
        StepRecorded(*History.Newest());
}

void TLibraryDocument::DropEdit()
{
    PendingEdit.reset();
}

TEditScope::TEditScope(TLibraryDocument& document, const QString& label, const QString& mergeKey) : Document(document)
{
    Document.BeginEdit(label, mergeKey);
}

TEditScope::~TEditScope()
{
    // A command that failed half-way has still changed what it changed: its
    // step is recorded all the same. Recording must not throw from here.
    try {
        // Destructors are noexcept by default, so an exception leaving this one would end the
        // program.
        Document.EndEdit();
    } catch (...) {
        // EndEdit has already lowered the depth before it can throw, so only the snapshot is left
        // to discard.
        Document.DropEdit();
    }
}
