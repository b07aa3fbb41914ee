// The minimums a library is checked against, in millimetres on the map: the
// narrowest line, the narrowest gap between parallel lines and the smallest
// dot that print still shows. A rules file sets them per group, per code
// range and per scale range, so that a national standard's table is written
// once:
//
//   {"defaults": {"lineWidth": 0.1, "gap": 0.2, "dot": 0.3},
//    "rules": [{"group": 7, "lineWidth": 0.08},
//              {"codes": "3000-3999", "gap": 0.25},
//              {"scales": "1-5000", "dot": 0.4}]}
//
// An entry applies to a sign when each selector it has matches (group: the
// sign's Group; codes: its Code lies in FROM-TO; scales: its ScaleFrom..
// ScaleTo range meets FROM-TO); of the entries that apply, the last to set a
// minimum gives it.
#pragma once

#include "library/GisMapTypes.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

struct TMinimums {
    double LineWidthMm = 0.1;
    double GapMm = 0.2;
    double DotMm = 0.3;
};

struct TRange {
    int32_t From = 0;
    int32_t To = 0;
    bool Contains(int32_t v) const { return From <= v && v <= To; }
    bool Meets(int32_t from, int32_t to) const { return From <= to && from <= To; }
};

struct TRuleEntry {
    std::optional<int32_t> Group;
    std::optional<TRange> Codes;
    std::optional<TRange> Scales;
    std::optional<double> LineWidthMm;
    std::optional<double> GapMm;
    std::optional<double> DotMm;
};

struct TCheckRules {
    TMinimums Defaults;
    std::vector<TRuleEntry> Entries;
};

// The minimums for one sign.
TMinimums MinimumsFor(const TCheckRules& rules, const TGisSymbol& sign);

// Parses a rules file. Unknown keys, values of the wrong type, minimums that
// are not positive numbers of millimetres, ranges that are not "FROM-TO" with
// FROM <= TO, and entries that set no minimum are refused: false, with
// `error` one line naming the place ("rules[2].codes: ...", or "line 3,
// column 7: ..." for text that is not JSON).
bool ParseCheckRules(const QByteArray& json, TCheckRules& rules, QString& error);
