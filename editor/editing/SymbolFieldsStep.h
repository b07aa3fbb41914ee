// Setting the kind, group or scale range of several symbols at once (the
// symbol table's form), as one step of the edit history.
#pragma once

#include "editor/editing/EditHistory.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

// The fields to set; those left empty keep each symbol's own value.
struct TSymbolFieldsEdit {
    std::optional<uint8_t> Kind;
    std::optional<int32_t> Group;
    std::optional<int32_t> ScaleFrom;
    std::optional<int32_t> ScaleTo;

    bool Empty() const { return !Kind && !Group && !ScaleFrom && !ScaleTo; }
};

// Sets the fields on the symbols `chosen` (indices out of range are left
// out) and returns the step, named `label`, that takes them back; none when
// no symbol changed.
std::optional<TEditStep> ApplySymbolFieldsStep(const TEditModel& model, const std::vector<int32_t>& chosen,
                                               const TSymbolFieldsEdit& edit, const QString& label);
