/*
 * Applies one set of field values to several symbols and packs the change as a single undoable
 * step. The state is captured first, extended with copies of the chosen symbols, and compared with
 * the model by MakeEditStep only after the fields are written; copying any later would record the
 * new values as the old ones.
 */
#include "editor/editing/SymbolFieldsStep.h"

#include <algorithm>

std::optional<TEditStep> ApplySymbolFieldsStep(const TEditModel& model, const std::vector<int32_t>& chosen,
                                               const TSymbolFieldsEdit& edit, const QString& label)
{
    TGisSymbols& library = model.Library;
    const auto valid = [&](int32_t i) { return i >= 0 && std::size_t(i) < library.Items.size(); };
    // The snapshot takes the chosen symbols besides the shown one, so that
    // the step's undo reaches every symbol it changes.
    TEditSnapshot before = CaptureEdit(model);
    for (int32_t index : chosen) {
        // Keeps one copy per symbol when an index is chosen twice or was already captured.
        const bool taken = std::any_of(before.Symbols.begin(), before.Symbols.end(),
                                       [index](const auto& entry) { return entry.first == index; });
        if (valid(index) && !taken)
            before.Symbols.emplace_back(index, library.Items[std::size_t(index)]);
    }
    // Puts the copies in index order whatever the order of choice: 4 captured first, then 7 and 2,
    // become 2, 4, 7.
    std::sort(before.Symbols.begin(), before.Symbols.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    for (int32_t index : chosen) {
        if (!valid(index))
            continue;
        TGisSymbol& symbol = library.Items[std::size_t(index)];
        // Tests presence, not value, so a field given as 0 is written too.
        if (edit.Kind)
            symbol.Kind = *edit.Kind;
        if (edit.Group)
            symbol.Group = *edit.Group;
        if (edit.ScaleFrom)
            symbol.ScaleFrom = *edit.ScaleFrom;
        if (edit.ScaleTo)
            symbol.ScaleTo = *edit.ScaleTo;
    }
    std::optional<TEditStep> step = MakeEditStep(before, model);
    if (step)
        step->Label = label;
    return step;
}
