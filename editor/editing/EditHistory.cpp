/*
 * Records edits of the symbol library as differences and plays them back in either direction.
 * CaptureEdit copies the state before an edit, MakeEditStep compares that copy with the model
 * afterwards, and TEditHistory stores the resulting steps and applies them through UndoStep and
 * RedoStep. Steps refer to symbols and strokes by index, so they fit only the state they were made
 * from and have to be undone and redone in strict order. Next is the border between the done and
 * the undone steps.
 */
#include "editor/editing/EditHistory.h"

#include "library/ModelEdits.h"

#include <algorithm>
#include <cstring>

namespace {

bool SameRecord(const TGisSymbolRecord& a, const TGisSymbolRecord& b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;  // packed: no padding bytes
}

bool SameStroke(const TGisStroke& a, const TGisStroke& b)
{
    // Only the record base is compared as bytes; the points sit in a vector, whose own bytes are
    // pointers and not values, so they are compared by element.
    return std::memcmp(static_cast<const TGisStrokeRecord*>(&a), static_cast<const TGisStrokeRecord*>(&b),
                       sizeof(TGisStrokeRecord)) == 0 &&
           a.Points == b.Points;
}

std::size_t StrokeBytes(const TGisStroke& stroke)
{
    // Counts the capacity and not the size, as that is what the vector has allocated.
    return sizeof(TGisStroke) + stroke.Points.capacity() * sizeof(TPoint);
}

std::size_t StrokesBytes(const std::vector<TGisStroke>& strokes)
{
    std::size_t bytes = 0;
    for (const TGisStroke& stroke : strokes)
        bytes += StrokeBytes(stroke);
    return bytes;
}

std::size_t StepBytes(const TEditStep& step)
{
    std::size_t bytes = sizeof(TEditStep);
    for (const TSymbolChange& change : step.Changes)
        bytes += sizeof(TSymbolChange) + change.StrokeIndices.size() * sizeof(int32_t) +
                 StrokesBytes(change.StrokesBefore) + StrokesBytes(change.StrokesAfter);
    for (const TGisSymbol& symbol : step.Added)
        bytes += sizeof(TGisSymbol) + StrokesBytes(symbol.Strokes);
    bytes += (step.MarksBefore.size() + step.MarksAfter.size()) * sizeof(int32_t);
    bytes += (step.Before.Selection.size() + step.After.Selection.size()) * sizeof(TGisSelectItem);
    return bytes;
}

bool ValidIndex(const TGisSymbols& library, int32_t index)
{
    return index >= 0 && std::size_t(index) < library.Items.size();
}

// With equal stroke counts, strokes are compared position by position and only the differing ones
// are copied: if the second of three was edited, StrokeIndices is {1} and each side holds one
// stroke. With unequal counts the positions no longer correspond, so both full lists are kept.
std::optional<TSymbolChange> CompareSymbol(int32_t index, const TGisSymbol& before, const TGisSymbol& after)
{
    TSymbolChange change;
    change.Index = index;
    change.RecordBefore = before;
    change.RecordAfter = after;
    bool changed = !SameRecord(before, after);
    if (before.Strokes.size() != after.Strokes.size()) {
        change.WholeStrokes = true;
        change.StrokesBefore = before.Strokes;
        change.StrokesAfter = after.Strokes;
        changed = true;
    } else {
        for (std::size_t i = 0; i < before.Strokes.size(); ++i) {
            if (SameStroke(before.Strokes[i], after.Strokes[i]))
                continue;
            change.StrokeIndices.push_back(int32_t(i));
            change.StrokesBefore.push_back(before.Strokes[i]);
            change.StrokesAfter.push_back(after.Strokes[i]);
            changed = true;
        }
    }
    if (!changed)
        return std::nullopt;
    return change;
}

void ApplyChange(const TSymbolChange& change, bool after, TGisSymbols& library)
{
    if (!ValidIndex(library, change.Index))
        return;
    TGisSymbol& symbol = library.Items[std::size_t(change.Index)];
    // Assigning through the record base leaves the strokes alone; they are restored separately
    // below.
    static_cast<TGisSymbolRecord&>(symbol) = after ? change.RecordAfter : change.RecordBefore;
    const std::vector<TGisStroke>& strokes = after ? change.StrokesAfter : change.StrokesBefore;
    if (change.WholeStrokes) {
        symbol.Strokes = strokes;
    } else {
        for (std::size_t i = 0; i < change.StrokeIndices.size(); ++i) {
            // StrokeIndices and the stroke list run in parallel: entry i of one names the place
            // for entry i of the other.
            const auto at = std::size_t(change.StrokeIndices[i]);
            if (at < symbol.Strokes.size())
                symbol.Strokes[at] = strokes[i];
        }
    }
}

void ApplySide(const TEditSide& side, const TEditModel& model)
{
    // TEditModel holds references, so these assignments change the caller's state although the
    // model is const.
    model.CurrentSymbol = side.CurrentSymbol;
    model.Selection = side.Selection;
}

}  // namespace

TEditSnapshot CaptureEdit(const TEditModel& model)
{
    TEditSnapshot snapshot;
    const TGisSymbols& library = model.Library;
    std::vector<int32_t> indices{model.CurrentSymbol};
    for (const TGisSelectItem& item : model.Selection)
        indices.push_back(item.SymbolIndex);
    // Several selected strokes of one symbol name it several times; unique removes only
    // neighbouring repeats, so the indices are sorted first and each symbol is copied once.
    std::sort(indices.begin(), indices.end());
    indices.erase(std::unique(indices.begin(), indices.end()), indices.end());
    for (int32_t index : indices)
        if (ValidIndex(library, index))
            snapshot.Symbols.emplace_back(index, library.Items[std::size_t(index)]);
    snapshot.Count = int32_t(library.Items.size());
    snapshot.DeletedSymbols = model.DeletedSymbols;
    snapshot.CurrentSymbol = model.CurrentSymbol;
    snapshot.Selection = model.Selection;
    return snapshot;
}

std::optional<TEditStep> MakeEditStep(const TEditSnapshot& before, const TEditModel& model)
{
    const TGisSymbols& library = model.Library;
    TEditStep step;
    for (const auto& [index, symbol] : before.Symbols) {
        if (!ValidIndex(library, index))
            continue;
        if (std::optional<TSymbolChange> change = CompareSymbol(index, symbol, library.Items[std::size_t(index)]))
            step.Changes.push_back(std::move(*change));
    }
    step.CountBefore = before.Count;
    // Additions are recognised by position: with 10 symbols before and 12 now, items 10 and 11 are
    // the added ones.
    for (std::size_t i = std::size_t(std::max(before.Count, 0)); i < library.Items.size(); ++i)
        step.Added.push_back(library.Items[i]);
    if (before.DeletedSymbols != model.DeletedSymbols) {
        step.MarksChanged = true;
        step.MarksBefore = before.DeletedSymbols;
        step.MarksAfter = model.DeletedSymbols;
    }
    if (step.Changes.empty() && step.Added.empty() && !step.MarksChanged &&
        before.Count == int32_t(library.Items.size()))
        return std::nullopt;
    step.Before = {before.CurrentSymbol, before.Selection};
    step.After = {model.CurrentSymbol, model.Selection};
    // Measured last, when the lists are filled; Push relies on this figure for its total.
    step.Bytes = StepBytes(step);
    return step;
}

std::vector<int32_t> ChangesOutsideScope(const TEditSnapshot& before, const std::vector<TGisSymbol>& whole,
                                         const TGisSymbols& library)
{
    std::vector<int32_t> outside;
    // Symbols appended by the edit lie beyond the shared range and are not reported, since
    // MakeEditStep records them itself.
    const std::size_t shared = std::min(whole.size(), library.Items.size());
    for (std::size_t i = 0; i < shared; ++i) {
        const auto captured = std::find_if(before.Symbols.begin(), before.Symbols.end(),
                                           [&](const auto& entry) { return entry.first == int32_t(i); });
        if (captured != before.Symbols.end())
            continue;
        const TGisSymbol& was = whole[i];
        const TGisSymbol& now = library.Items[i];
        // The sizes are compared before std::equal, which gets no end for the second list and
        // would read past a shorter one.
        const bool same = SameRecord(was, now) && was.Strokes.size() == now.Strokes.size() &&
                          std::equal(was.Strokes.begin(), was.Strokes.end(), now.Strokes.begin(), SameStroke);
        if (!same)
            outside.push_back(int32_t(i));
    }
    return outside;
}

bool MergeSteps(TEditStep& earlier, const TEditStep& later)
{
    auto inPlace = [](const TEditStep& s) {
        return s.Added.empty() && !s.MarksChanged &&
               std::none_of(s.Changes.begin(), s.Changes.end(), [](const TSymbolChange& c) { return c.WholeStrokes; });
    };
    // Each refusal comes before the first write to the earlier step. Whole stroke lists are
    // refused because the loop below matches strokes by index.
    if (!inPlace(earlier) || !inPlace(later) || earlier.CountBefore != later.CountBefore)
        return false;
    for (const TSymbolChange& change : later.Changes) {
        const auto same = std::find_if(earlier.Changes.begin(), earlier.Changes.end(),
                                       [&](const TSymbolChange& c) { return c.Index == change.Index; });
        if (same == earlier.Changes.end()) {
            earlier.Changes.push_back(change);
            continue;
        }
        // The earlier before side stays and only the after side moves on: a stroke taken from 0 to
        // 1 and then from 1 to 2 becomes one change from 0 to 2.
        same->RecordAfter = change.RecordAfter;
        for (std::size_t i = 0; i < change.StrokeIndices.size(); ++i) {
            const auto at = std::find(same->StrokeIndices.begin(), same->StrokeIndices.end(), change.StrokeIndices[i]);
            if (at != same->StrokeIndices.end()) {
                same->StrokesAfter[std::size_t(at - same->StrokeIndices.begin())] = change.StrokesAfter[i];
            } else {
                // The earlier step did not touch this stroke, so its state before the later step
                // is also its state before both.
                same->StrokeIndices.push_back(change.StrokeIndices[i]);
                same->StrokesBefore.push_back(change.StrokesBefore[i]);
                same->StrokesAfter.push_back(change.StrokesAfter[i]);
            }
        }
    }
    earlier.After = later.After;
    earlier.Bytes = StepBytes(earlier);
    return true;
}

void UndoStep(const TEditStep& step, const TEditModel& model)
{
    TGisSymbols& library = model.Library;
    // Appended symbols are cut off again: with CountBefore 10 and 12 symbols now, 10 remain. The
    // changes name symbols captured before the edit, so their indices lie below the cut.
    if (step.CountBefore >= 0 && std::size_t(step.CountBefore) < library.Items.size())
        ResizeSymbols(library, std::size_t(step.CountBefore));
    for (const TSymbolChange& change : step.Changes)
        ApplyChange(change, false, library);
    if (step.MarksChanged)
        model.DeletedSymbols = step.MarksBefore;
    ApplySide(step.Before, model);
}

void RedoStep(const TEditStep& step, const TEditModel& model)
{
    TGisSymbols& library = model.Library;
    for (const TSymbolChange& change : step.Changes)
        ApplyChange(change, true, library);
    // Appends only to a library of the size the edit started from; at another size the symbols
    // would land on other indices than later steps expect.
    if (std::size_t(std::max(step.CountBefore, 0)) == library.Items.size())
        AppendSymbols(library, step.Added);
    if (step.MarksChanged)
        model.DeletedSymbols = step.MarksAfter;
    ApplySide(step.After, model);
}

int32_t StepSymbol(const TEditStep& step, bool after)
{
    if (!step.Changes.empty())
        return step.Changes.front().Index;
    // The first appended symbol has the old count as its index: after 10 symbols, numbered 0 to 9,
    // it is 10. On the before side it does not exist yet, so the current symbol is used.
    if (after && !step.Added.empty())
        return step.CountBefore;
    return after ? step.After.CurrentSymbol : step.Before.CurrentSymbol;
}

void TEditHistory::SetLimits(std::size_t steps, std::size_t bytes)
{
    // Nothing is trimmed here; new limits take effect at the next Push.
    StepLimit = std::max<std::size_t>(steps, 1);
    ByteLimit = bytes;
}

void TEditHistory::Push(TEditStep step)
{
    // Next at the end means that nothing waits to be redone, so Steps.back() is the step done last
    // and not an undone one.
    const bool mergeable =
        !step.MergeKey.isEmpty() && Next == Steps.size() && !Steps.empty() && Steps.back().MergeKey == step.MergeKey;
    // MergeSteps overwrites the step's Bytes, so the old figure is saved to be taken out of the
    // total.
    const std::size_t lastBytes = mergeable ? Steps.back().Bytes : 0;
    if (mergeable && MergeSteps(Steps.back(), step)) {
        TotalBytes = TotalBytes - lastBytes + Steps.back().Bytes;
    } else {
        // The undone steps start from a state that the new edit has replaced. Of five steps with
        // Next at 3, two are dropped; the new one becomes the fourth and Next is 4.
        while (Steps.size() > Next) {
            TotalBytes -= Steps.back().Bytes;
            Steps.pop_back();
        }
        TotalBytes += step.Bytes;
        Steps.push_back(std::move(step));
        Next = Steps.size();
    }
    // On both paths Next now equals the number of steps, so lowering it with each step removed
    // from the front keeps it at the end. A single step above the byte limit is kept.
    while (Steps.size() > 1 && (Steps.size() > StepLimit || TotalBytes > ByteLimit)) {
        TotalBytes -= Steps.front().Bytes;
        Steps.pop_front();
        --Next;
    }
}

void TEditHistory::Clear()
{
    Steps.clear();
    Next = 0;
    TotalBytes = 0;
}

const TEditStep* TEditHistory::Undo(const TEditModel& model)
{
    if (!CanUndo())
        return nullptr;
    // Next is lowered before the read, as it points one past the last done step; Redo reads first
    // and then advances. The returned pointer refers into the deque and holds until Push or Clear
    // removes that step.
    const TEditStep& step = Steps[--Next];
    UndoStep(step, model);
    return &step;
}

const TEditStep* TEditHistory::Redo(const TEditModel& model)
{
    if (!CanRedo())
        return nullptr;
    const TEditStep& step = Steps[Next++];
    RedoStep(step, model);
    return &step;
}
