/*
 * Applies a batch edit to chosen signs and wraps it as one undo step. The indices are cleaned, the
 * old state is copied, the edit runs, and MakeEditStep compares the copy with the model.
 */
#include "editor/editing/BatchEditStep.h"

#include <algorithm>

TBatchEditOutcome ApplyBatchEditsStep(const TEditModel& model, std::vector<int32_t> chosen, const TBatchEdits& edits,
                                      const QString& label)
{
    TBatchEditOutcome outcome;
    const int32_t count = int32_t(model.Library.Items.size());
    // With 6 items, {5, 2, 5, -1} becomes {2, 5}; unique drops only neighbouring duplicates, hence
    // the sort before it.
    std::erase_if(chosen, [&](int32_t i) { return i < 0 || i >= count; });
    std::sort(chosen.begin(), chosen.end());
    chosen.erase(std::unique(chosen.begin(), chosen.end()), chosen.end());

    // The history's own snapshot holds the current symbol and the
    // selection's; this one holds every sign the edit may touch.
    TEditSnapshot before;
    // Must be copied before the edit, or there would be no old state to return to.
    for (int32_t index : chosen)
        before.Symbols.emplace_back(index, model.Library.Items[size_t(index)]);
    before.Count = count;
    before.DeletedSymbols = model.DeletedSymbols;
    before.CurrentSymbol = model.CurrentSymbol;
    before.Selection = model.Selection;

    if (!ApplyBatchEdits(model.Library, chosen, edits, outcome.Report, outcome.Error))
        return outcome;
    outcome.Ok = true;
    outcome.Step = MakeEditStep(before, model);
    if (outcome.Step)
        outcome.Step->Label = label;
    return outcome;
}
