// Two libraries compared sign by sign: which signs were added, removed,
// renumbered or changed, and for each pair what changed in its attributes and
// strokes.
#pragma once

#include "library/GisMapTypes.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

// One catalogue attribute that differs, as text ("name", "code", "length", ...).
struct TAttributeChange {
    QString Field;
    QString Old;
    QString New;
};

// What happened to one stroke between the two versions of a sign.
enum class TStrokeChangeKind {
    Added,  // only in the new sign (NewIndex)
    Removed,  // only in the old sign (OldIndex)
    Moved,  // same kind, other points (Fields: the style that changed with them)
    Restyled,  // same points, other colour, width, fill or stored box
};

struct TStrokeChange {
    TStrokeChangeKind Kind = TStrokeChangeKind::Added;
    int32_t OldIndex = -1;  // stroke index in the old sign, -1 for Added
    int32_t NewIndex = -1;  // stroke index in the new sign, -1 for Removed
    // Moved: whether every point moved by the same (Dx, Dy).
    bool Shifted = false;
    int32_t Dx = 0;
    int32_t Dy = 0;
    // Restyled: the fields that differ ("penColor", "brushColor", "penWidth",
    // "brushStyle", "reserved1", "reserved2", "box"), with the values.
    std::vector<TAttributeChange> Fields;
};

// The box of every point of a sign; Empty when it has none.
struct TSignBox {
    bool Empty = true;
    int32_t MinX = 0, MinY = 0, MaxX = 0, MaxY = 0;
    friend bool operator==(const TSignBox&, const TSignBox&) = default;
};
TSignBox SignBox(const TGisSymbol& symbol);

enum class TPairKind {
    Equal,  // nothing differs
    Renumbered,  // another Code (other changes may come with it)
    Changed,  // same Code, something else differs
};

// How the pair was found, for the reader of the report.
enum class TPairedBy { Code, Name, Drawing };

struct TSignPair {
    int32_t OldIndex = -1;
    int32_t NewIndex = -1;
    TPairKind Kind = TPairKind::Equal;
    TPairedBy By = TPairedBy::Code;
    std::vector<TAttributeChange> Attributes;
    std::vector<TStrokeChange> Strokes;
    TSignBox OldBox;
    TSignBox NewBox;
};

struct TLibraryDiff {
    std::vector<TSignPair> Pairs;  // every pair, in the old library's order
    std::vector<int32_t> Removed;  // old indices without a partner
    std::vector<int32_t> Added;  // new indices without a partner

    int32_t Count(TPairKind kind) const;
    bool Same() const { return Removed.empty() && Added.empty() && Count(TPairKind::Equal) == int32_t(Pairs.size()); }
};

// Pairs the signs and compares each pair. Pairing, each step among the signs
// still unpaired, in library order where a key occurs more than once:
//   1. the same Code and also the same non-empty name or the same drawing;
//   2. the same non-empty name;
//   3. the same drawing (at least one stroke);
//   4. the same Code.
// Step 1 before 2 and 3, and 4 last: a code that a renumbering has handed to
// another sign must not pair two different signs while the sign that had it
// is still to be found under its new code.
TLibraryDiff DiffLibraries(const TGisSymbols& oldLibrary, const TGisSymbols& newLibrary);

// Compares two versions of one sign (the pair's Attributes, Strokes, boxes
// and Kind).
void CompareSigns(const TGisSymbol& oldSign, const TGisSymbol& newSign, TSignPair& pair);

// Whether two signs draw the same: the same strokes (kind, fill, colours,
// width, points) in the same order.
bool SameDrawing(const TGisSymbol& a, const TGisSymbol& b);
