/*
 * Picks signs by code and group, then scales, recolours, renumbers and regroups them as one step.
 * ChooseSigns yields indices into library.Items, and ApplyBatchEdits takes such indices, edits
 * copies of those signs and moves them back once all have succeeded. Scaling is the one edit that
 * can fail; its helpers pass false up to ApplyBatchEdits, which then returns with the library and
 * the report untouched.
 */
#include "upkeep/BatchEdits.h"

#include "render/geometry/Numbers.h"

#include <cmath>
#include <set>
#include <unordered_map>

// Indices come out ascending and without repeats. They hold only while library.Items keeps its
// order and size.
std::vector<int32_t> ChooseSigns(const TGisSymbols& library, const TSignChoice& choice)
{
    std::vector<int32_t> out;
    for (std::size_t i = 0; i < library.Items.size(); ++i) {
        const TGisSymbol& s = library.Items[i];
        if (choice.Codes && !choice.Codes->Contains(s.Code))
            continue;
        if (choice.Group && *choice.Group != s.Group)
            continue;
        out.push_back(int32_t(i));
    }
    return out;
}

namespace {

// Scales one value; false when it leaves the int32 range.
struct TRoundings {
    int64_t Count = 0;
    std::vector<TRounding> Kept;
};

bool ScaleValue(int32_t& v, const TScale& scale, TRounding where, TRoundings& roundings)
{
    const double exact = scale.Apply(double(v));
    // The limits lie half a unit outside int32, so whatever passes still fits after rounding:
    // 2147483647.4 becomes 2147483647, while 2147483647.5 would round to 2147483648 and is
    // refused. Written as a negation, the test refuses NaN as well.
    if (!(exact > -2147483648.5 && exact < 2147483647.5))
        return false;
    const int32_t rounded = RoundHalfEven(exact);
    // Count goes up for each inexact value, even once Kept is full, because the increment is part
    // of the condition. With a scale of 1.5, 3 gives 4.5, is stored as 4 and counted; 4 gives 6
    // exactly and is not.
    if (double(rounded) != exact && roundings.Count++ < int64_t(MaxRoundingsKept)) {
        where.Exact = exact;
        where.Rounded = rounded;
        roundings.Kept.push_back(where);
    }
    v = rounded;
    return true;
}

// The stored box scaled as its own values (no rounding report: a box that
// matched its points still does, the rounding being monotone).
bool ScaleBoxValue(int32_t& v, const TScale& scale)
{
    const double exact = scale.Apply(double(v));
    if (!(exact > -2147483648.5 && exact < 2147483647.5))
        return false;
    v = RoundHalfEven(exact);
    return true;
}

bool ScaleSign(TGisSymbol& sign, int32_t index, const TScale& scale, TRoundings& roundings)
{
    // The first value out of range ends the work through the ok tests and leaves the sign half
    // scaled, so the caller must pass a copy.
    bool ok = ScaleValue(sign.Length, scale, {index, -1, -1, "length"}, roundings) &&
              ScaleValue(sign.Height, scale, {index, -1, -1, "height"}, roundings);
    for (std::size_t k = 0; ok && k < sign.Strokes.size(); ++k) {
        TGisStroke& s = sign.Strokes[k];
        const int32_t sk = int32_t(k);
        ok = ScaleValue(s.PenWidth, scale, {index, sk, -1, "penWidth"}, roundings) && ScaleBoxValue(s.MinX, scale) &&
             ScaleBoxValue(s.MinY, scale) && ScaleBoxValue(s.MaxX, scale) && ScaleBoxValue(s.MaxY, scale);
        for (std::size_t p = 0; ok && p < s.Points.size(); ++p)
            ok = ScaleValue(s.Points[p].X, scale, {index, sk, int32_t(p), "x"}, roundings) &&
                 ScaleValue(s.Points[p].Y, scale, {index, sk, int32_t(p), "y"}, roundings);
    }
    return ok;
}

}  // namespace

bool ApplyBatchEdits(TGisSymbols& library, const std::vector<int32_t>& chosen, const TBatchEdits& edits,
                     TEditReport& report, QString& error)
{
    // The chosen signs are edited as copies and put back only when every one
    // of them could be, so a refusal changes nothing.
    std::vector<TGisSymbol> edited;
    edited.reserve(chosen.size());
    TEditReport r;
    r.Chosen = int32_t(chosen.size());
    TRoundings roundings;
    for (int32_t index : chosen) {
        // Each index must be valid for library.Items and occur once: a repeated one would be
        // edited from the unedited sign again and counted twice.
        TGisSymbol sign = library.Items[size_t(index)];
        if (edits.Scale) {
            if (!ScaleSign(sign, index, *edits.Scale, roundings)) {
                error = QString("scaling sign %1 (code %2) takes a coordinate or size beyond 32 bits")
                            .arg(index)
                            .arg(sign.Code);
                return false;
            }
            ++r.Scaled;
        }
        if (!edits.Recolour.empty())
            for (TGisStroke& s : sign.Strokes) {
                bool changed = false;
                for (int32_t* colour : {&s.PenColor, &s.BrushColor}) {
                    // Each colour is looked up once, by its old value, so the pairs 1=2 and 2=1
                    // swap two colours instead of chaining.
                    const auto to = edits.Recolour.find(*colour);
                    if (to != edits.Recolour.end() && to->second != *colour) {
                        *colour = to->second;
                        changed = true;
                    }
                }
                // Adds 1 at most, even when both pen and brush changed.
                r.RecolouredStrokes += changed;
            }
        if (const auto to = edits.Renumber.find(sign.Code); to != edits.Renumber.end() && to->second != sign.Code) {
            sign.Code = to->second;
            ++r.Renumbered;
        }
        if (edits.SetGroup && sign.Group != *edits.SetGroup) {
            sign.Group = *edits.SetGroup;
            ++r.Regrouped;
        }
        edited.push_back(std::move(sign));
    }
    // edited runs parallel to chosen, one copy per index in the same order.
    for (std::size_t i = 0; i < chosen.size(); ++i)
        library.Items[size_t(chosen[i])] = std::move(edited[i]);
    r.RoundedValues = roundings.Count;
    r.Roundings = std::move(roundings.Kept);
    if (r.Renumbered > 0) {
        std::unordered_map<int32_t, int32_t> uses;
        // Counted over the whole library after the copies are back, so a clash with a sign that
        // was not chosen shows up too.
        for (const TGisSymbol& s : library.Items)
            ++uses[s.Code];
        std::set<int32_t> told;
        // told keeps 3=9 and 4=9 from giving the same warning about code 9 twice.
        for (const auto& [from, to] : edits.Renumber)
            if (uses[to] > 1 && told.insert(to).second)
                r.Warnings.push_back(QString("code %1 is now used by %2 signs").arg(to).arg(uses[to]));
    }
    report = std::move(r);
    return true;
}
