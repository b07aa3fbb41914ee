// The checks of a library: the faults a cartographer would want to hear of
// before a library goes to print, each told as the sign, the stroke and a
// sentence.
#pragma once

#include "upkeep/CheckRules.h"

#include <QString>

#include <cstdint>
#include <vector>

struct TProblem {
    int32_t SymbolIndex = -1;
    int32_t StrokeIndex = -1;  // -1: the sign as a whole
    QString Rule;  // the rule's id, see CheckRuleIds()
    QString Text;  // one sentence
};

// The ids of the built-in rules, in the order the checks run:
// duplicate-code, duplicate-name, no-strokes, unknown-kind, degenerate,
// outside-frame, thin-pen, small-dot, narrow-gap, white-on-nothing,
// scale-range, line-no-length, area-no-height, stale-box.
const std::vector<QString>& CheckRuleIds();

// Every problem of the library, sign by sign in library order (the
// duplicates at the later of the two signs).
std::vector<TProblem> CheckLibrary(const TGisSymbols& library, const TCheckRules& rules);

// The problems of one sign alone (everything but the duplicates).
void CheckSign(const TGisSymbol& sign, int32_t index, const TCheckRules& rules, std::vector<TProblem>& out);
