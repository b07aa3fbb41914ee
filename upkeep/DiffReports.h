// The written forms of a library comparison: the short text for the
// terminal, the JSON for scripts and the old-code to new-code table of the
// renumbered signs.
#pragma once

#include "upkeep/LibraryDiff.h"

#include <QByteArray>
#include <QString>

#include <map>

struct TDiffSides {
    const TGisSymbols* Old = nullptr;
    const TGisSymbols* New = nullptr;
    QString OldName;
    QString NewName;
};

// "added", "removed", "renumbered", "changed" or "equal".
QString PairKindName(TPairKind kind);
// "added", "removed", "moved", "restyled".
QString StrokeChangeName(TStrokeChangeKind kind);
// One line per stroke change: "stroke 2 moved by (10, 0)", "stroke 1
// restyled: penColor 0 -> 255".
QString StrokeChangeText(const TStrokeChange& change);
// `sign 4 (code 12 "Name")`.
QString SignText(const TGisSymbols& library, int32_t index);

// Counts, then one line per sign that is not equal (at most `perGroup` of
// each group, the rest counted).
QString DiffSummaryText(const TLibraryDiff& diff, const TDiffSides& sides, int perGroup = 20);

QByteArray DiffJson(const TLibraryDiff& diff, const TDiffSides& sides);

// "old_code,new_code" and one line per renumbered sign, in the old order.
QByteArray RenumberingCsv(const TLibraryDiff& diff, const TDiffSides& sides);

// Reads such a table (header optional, blank lines and "#" comments
// skipped). On failure returns false with `error` naming the line.
bool ParseRenumberingCsv(const QByteArray& text, std::map<int32_t, int32_t>& mapping, QString& error);
