// Edits applied to many signs at once: scaling, recolouring, renumbering and
// regrouping the signs chosen by code range and/or group.
#pragma once

#include "upkeep/CheckRules.h"

#include "library/GisMapTypes.h"

#include <QString>

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

// Which signs an edit touches: those whose Code lies in Codes and whose Group
// is Group; every sign when neither is set.
struct TSignChoice {
    std::optional<TRange> Codes;
    std::optional<int32_t> Group;
};

std::vector<int32_t> ChooseSigns(const TGisSymbols& library, const TSignChoice& choice);

// A scale factor Numerator / Denominator, applied as x × Numerator /
// Denominator so that "1/1.5" undoes "1.5" exactly where no rounding was
// needed.
struct TScale {
    double Numerator = 1;
    double Denominator = 1;
    double Apply(double v) const { return v * Numerator / Denominator; }
};

struct TBatchEdits {
    std::optional<TScale> Scale;
    std::map<int32_t, int32_t> Recolour;  // old colour -> new, pen and fill
    std::map<int32_t, int32_t> Renumber;  // old code -> new
    std::optional<int32_t> SetGroup;
};

// A value that the scale did not carry to a whole number.
struct TRounding {
    int32_t SymbolIndex = -1;
    int32_t StrokeIndex = -1;  // -1 for the sign's Length or Height
    int32_t PointIndex = -1;  // -1 for a size (What says which)
    QString What;  // "x", "y", "penWidth", "length", "height"
    double Exact = 0;
    int32_t Rounded = 0;
};

// The report keeps this many roundings in detail and counts the rest: a
// scale of a whole library by an odd factor rounds millions of values.
inline constexpr std::size_t MaxRoundingsKept = 10000;

struct TEditReport {
    int32_t Chosen = 0;
    int32_t Scaled = 0;  // signs
    int32_t RecolouredStrokes = 0;
    int32_t Renumbered = 0;  // signs
    int32_t Regrouped = 0;  // signs whose group changed
    int64_t RoundedValues = 0;  // every value the scale rounded
    std::vector<TRounding> Roundings;  // the first MaxRoundingsKept of them
    std::vector<QString> Warnings;  // e.g. a code that the renumbering made twice
};

// Applies the edits to the chosen signs, in this order: scale (points, pen
// widths, Length and Height and the stored boxes, about the sign's origin,
// every value rounded half to even), recolour, renumber, regroup. On failure
// (a scaled value beyond 32 bits) returns false with `error` naming the sign
// and leaves the library as it was.
bool ApplyBatchEdits(TGisSymbols& library, const std::vector<int32_t>& chosen, const TBatchEdits& edits,
                     TEditReport& report, QString& error);
