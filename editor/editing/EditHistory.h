// The history of edits: undo and redo over the library model.
//
// A step records only what an edit changed: for each symbol it touched, the
// record before and after and the strokes that differ (all of them when the
// number of strokes changed), the symbols it appended, the deletion marks when
// they changed, and the current symbol and selection on each side. Steps are
// made by comparing a snapshot taken before the edit with the model after it,
// so the commands themselves know nothing of the history.
//
// The history is bounded by a number of steps and by the bytes they hold; the
// oldest steps go first. (Qt's QUndoStack cannot drop its oldest steps by
// size once it holds any, hence this small stack of its own.)
#pragma once

#include "library/GisMapTypes.h"
#include "library/GisTypes.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <utility>
#include <vector>

// The parts of the window's state a step reads and restores.
struct TEditModel {
    TGisSymbols& Library;
    std::vector<int32_t>& DeletedSymbols;
    int32_t& CurrentSymbol;
    TGisSelection& Selection;
};

// The model as it was before an edit: the symbols the edit may touch (the
// current one and those the selection names), the count and the marks.
struct TEditSnapshot {
    std::vector<std::pair<int32_t, TGisSymbol>> Symbols;
    int32_t Count = 0;
    std::vector<int32_t> DeletedSymbols;
    int32_t CurrentSymbol = 0;
    TGisSelection Selection;
};

// One changed symbol.
struct TSymbolChange {
    int32_t Index = 0;
    TGisSymbolRecord RecordBefore;
    TGisSymbolRecord RecordAfter;
    // False: StrokeIndices name the strokes that differ, StrokesBefore/After
    // hold them in that order. True: the lists are the symbol's whole strokes.
    bool WholeStrokes = false;
    std::vector<int32_t> StrokeIndices;
    std::vector<TGisStroke> StrokesBefore;
    std::vector<TGisStroke> StrokesAfter;
};

// What the window shows on one side of a step.
struct TEditSide {
    int32_t CurrentSymbol = 0;
    TGisSelection Selection;
};

struct TEditStep {
    std::vector<TSymbolChange> Changes;
    int32_t CountBefore = 0;
    std::vector<TGisSymbol> Added;  // appended after CountBefore
    bool MarksChanged = false;
    std::vector<int32_t> MarksBefore;
    std::vector<int32_t> MarksAfter;
    TEditSide Before;
    TEditSide After;
    std::size_t Bytes = 0;  // an estimate of the memory the step holds
    // What the step did, as the undo and redo items name it ("удаление").
    QString Label;
    // Steps with the same non-empty key, pushed one after another, merge
    // into one (repeated nudges of one selection).
    QString MergeKey;
};

TEditSnapshot CaptureEdit(const TEditModel& model);

// The step from `before` to the model as it is now; none when the edit
// changed neither a symbol, the count nor the marks (a click that moved
// nothing, a selection).
std::optional<TEditStep> MakeEditStep(const TEditSnapshot& before, const TEditModel& model);

// The symbols, among those `before` did not capture, that differ between
// `whole` (every symbol as it stood when `before` was taken) and the library
// now: an edit that changed one of them could not be undone. Empty when the
// edit kept to what its scope captured. Debug builds check every edit so.
std::vector<int32_t> ChangesOutsideScope(const TEditSnapshot& before, const std::vector<TGisSymbol>& whole,
                                         const TGisSymbols& library);

// Folds `later` into `earlier`: the before side of the one, the after side
// of the other. Only steps that change strokes in place merge (no symbols
// added, no marks, no change of a stroke count); false leaves both as they
// were.
bool MergeSteps(TEditStep& earlier, const TEditStep& later);

// Restore the model to the step's before / after side.
void UndoStep(const TEditStep& step, const TEditModel& model);
void RedoStep(const TEditStep& step, const TEditModel& model);

// The symbol a step is about, on the given side: the first changed symbol,
// else the first appended one (after) or the side's current symbol.
int32_t StepSymbol(const TEditStep& step, bool after);

class TEditHistory {
public:
    static constexpr std::size_t kDefaultStepLimit = 1000;
    static constexpr std::size_t kDefaultByteLimit = std::size_t(256) << 20;

    void SetLimits(std::size_t steps, std::size_t bytes);
    // Drops the steps that could be redone, then the oldest beyond the limits
    // (the newest step always stays). A step whose merge key is that of the
    // newest step, with nothing to redo, is folded into it instead.
    void Push(TEditStep step);
    void Clear();

    bool CanUndo() const { return Next > 0; }
    bool CanRedo() const { return Next < Steps.size(); }
    // The labels of the steps an undo and a redo would apply (empty: none).
    QString UndoLabel() const { return CanUndo() ? Steps[Next - 1].Label : QString(); }
    QString RedoLabel() const { return CanRedo() ? Steps[Next].Label : QString(); }
    // Applies the step and returns it; null when there is none.
    const TEditStep* Undo(const TEditModel& model);
    const TEditStep* Redo(const TEditModel& model);

    // The step an undo would apply now (the one just pushed, merged or not).
    const TEditStep* Newest() const { return CanUndo() ? &Steps[Next - 1] : nullptr; }
    std::size_t Count() const { return Steps.size(); }
    std::size_t Bytes() const { return TotalBytes; }

private:
    std::deque<TEditStep> Steps;
    std::size_t Next = 0;  // steps before Next are done
    std::size_t TotalBytes = 0;
    std::size_t StepLimit = kDefaultStepLimit;
    std::size_t ByteLimit = kDefaultByteLimit;
};
