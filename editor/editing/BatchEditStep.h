// Batch edits (upkeep/BatchEdits.h) on the signs chosen in the symbol list,
// as one step of the edit history: one undo takes back the whole edit.
#pragma once

#include "upkeep/BatchEdits.h"
#include "editor/editing/EditHistory.h"

#include <QString>

#include <optional>
#include <vector>

struct TBatchEditOutcome {
    bool Ok = false;
    QString Error;  // on failure: why (the model is as it was)
    TEditReport Report;
    std::optional<TEditStep> Step;  // none when nothing changed
};

// Applies `edits` to the signs `chosen` (indices into the model's library;
// those out of range are left out) and makes the step, named `label`, that
// takes it back.
TBatchEditOutcome ApplyBatchEditsStep(const TEditModel& model, std::vector<int32_t> chosen, const TBatchEdits& edits,
                                      const QString& label);
