/*
 * Matches the signs of two libraries and works out how each matched pair differs. DiffLibraries
 * hashes every drawing, runs four pairing passes over shared partner arrays, and hands each pair
 * to CompareSigns. CompareSigns repeats the scheme one level down, pairing the strokes of two
 * signs in passes from exact to loose. On both levels -1 means unpaired, a pairing once made is
 * never undone, and whatever is still -1 at the end is reported as removed or added. The order of
 * the passes therefore decides the result.
 */
#include "upkeep/LibraryDiff.h"

#include "library/SymbolLists.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <unordered_map>

namespace {

// A small, fast mix of 32-bit values (the pairing hashes whole drawings of
// every sign of both libraries).
struct THash {
    uint64_t Value = 1469598103934665603ull;
    void Add(uint32_t v)
    {
        Value ^= v;
        Value *= 1099511628211ull;
        // Multiplication carries bits only upwards, so the shift folds the high half back into the
        // low bits before the next value comes in.
        Value ^= Value >> 29;
    }
};

// Hashes exactly the fields SameStyle compares. A field added here but not there would give equal
// drawings different hashes, and the pairing by drawing would miss them.
void AddStyle(THash& h, const TGisStroke& s)
{
    h.Add(s.Kind);
    h.Add(s.BrushStyle);
    h.Add(uint32_t(s.BrushColor));
    h.Add(uint32_t(s.PenColor));
    h.Add(uint32_t(s.PenWidth));
}

void AddPoints(THash& h, const TGisStroke& s)
{
    // The count goes in ahead of the points so that the same run of numbers split differently
    // between strokes feeds the hash differently.
    h.Add(uint32_t(s.Points.size()));
    for (const TPoint& p : s.Points) {
        h.Add(uint32_t(p.X));
        h.Add(uint32_t(p.Y));
    }
}

// Equal drawings, as SameDrawing defines them, give equal hashes. The reverse is not guaranteed,
// so a hash match is only a candidate. Stored boxes and the reserved fields are left out, as they
// are in SameDrawing.
uint64_t DrawingHash(const TGisSymbol& symbol)
{
    THash h;
    h.Add(uint32_t(symbol.Strokes.size()));
    for (const TGisStroke& s : symbol.Strokes) {
        AddStyle(h, s);
        AddPoints(h, s);
    }
    return h.Value;
}

bool SameStyle(const TGisStroke& a, const TGisStroke& b)
{
    return a.Kind == b.Kind && a.BrushStyle == b.BrushStyle && a.BrushColor == b.BrushColor &&
           a.PenColor == b.PenColor && a.PenWidth == b.PenWidth;
}

// Kind counts as geometry as well as style, so strokes of different kinds never pair in any pass.
bool SameGeometry(const TGisStroke& a, const TGisStroke& b)
{
    return a.Kind == b.Kind && a.Points == b.Points;
}

bool SameBox(const TGisStroke& a, const TGisStroke& b)
{
    return a.MinX == b.MinX && a.MinY == b.MinY && a.MaxX == b.MaxX && a.MaxY == b.MaxY;
}

// Stricter than SameDrawing: the stored box and reserved fields count too. Two signs can thus draw
// the same and still be reported with a Restyled stroke.
bool SameStroke(const TGisStroke& a, const TGisStroke& b)
{
    return SameStyle(a, b) && SameGeometry(a, b) && SameBox(a, b) && a.Reserved1 == b.Reserved1 &&
           a.Reserved2 == b.Reserved2;
}

std::string NameKey(const TGisSymbol& symbol)
{
    // The length is bounded by the array, so a name that fills it with no terminating zero is not
    // read past its end.
    return std::string(symbol.Name, strnlen(symbol.Name, sizeof symbol.Name));
}

QString Num(int64_t v)
{
    return QString::number(v);
}

void AddIf(std::vector<TAttributeChange>& out, const char* field, int64_t a, int64_t b)
{
    if (a != b)
        out.push_back({field, Num(a), Num(b)});
}

QString BoxText(const TGisStroke& s)
{
    return QString("%1,%2..%3,%4").arg(s.MinX).arg(s.MinY).arg(s.MaxX).arg(s.MaxY);
}

// Kind is not listed because both callers pass strokes already matched on equal Kind.
std::vector<TAttributeChange> StyleChanges(const TGisStroke& a, const TGisStroke& b)
{
    std::vector<TAttributeChange> out;
    AddIf(out, "penColor", a.PenColor, b.PenColor);
    AddIf(out, "brushColor", a.BrushColor, b.BrushColor);
    AddIf(out, "penWidth", a.PenWidth, b.PenWidth);
    AddIf(out, "brushStyle", a.BrushStyle, b.BrushStyle);
    AddIf(out, "reserved1", a.Reserved1, b.Reserved1);
    AddIf(out, "reserved2", a.Reserved2, b.Reserved2);
    if (!SameBox(a, b))
        out.push_back({"box", BoxText(a), BoxText(b)});
    return out;
}

// Whether the points' boxes of two strokes meet.
bool BoxesMeet(const TGisStroke& x, const TGisStroke& y)
{
    // Without points SignBox leaves its zeros in place, which would pass for a real box at the
    // origin and meet strokes lying there.
    if (x.Points.empty() || y.Points.empty())
        return false;
    const auto box = [](const TGisStroke& s) {
        TGisSymbol one;
        one.Strokes = {s};
        return SignBox(one);
    };
    const TSignBox p = box(x);
    const TSignBox q = box(y);
    // The comparisons are inclusive, so boxes that only touch also meet: 0..10 and 10..20 share
    // the 10.
    return p.MinX <= q.MaxX && q.MinX <= p.MaxX && p.MinY <= q.MaxY && q.MinY <= p.MaxY;
}

TStrokeChange Change(TStrokeChangeKind kind, int32_t oldIndex, int32_t newIndex)
{
    TStrokeChange c;
    c.Kind = kind;
    c.OldIndex = oldIndex;
    c.NewIndex = newIndex;
    return c;
}

// Pairs the strokes of two versions of a sign, most alike first, each pair
// taken in stroke order: `match` is asked of every stroke still unpaired.
template <typename Match, typename Take> void PairStrokes(const TGisSymbol& a, const TGisSymbol& b,
                                                          std::vector<int32_t>& partnerOfOld,
                                                          std::vector<int32_t>& partnerOfNew, Match match, Take take)
{
    // Greedy: each unpaired old stroke takes the first unpaired new one that matches. Both arrays
    // must start at -1 and be passed on from call to call, and after a call no two strokes left
    // unpaired satisfy its `match`.
    for (std::size_t i = 0; i < a.Strokes.size(); ++i) {
        if (partnerOfOld[i] >= 0)
            continue;
        for (std::size_t j = 0; j < b.Strokes.size(); ++j) {
            if (partnerOfNew[j] >= 0 || !match(a.Strokes[i], b.Strokes[j]))
                continue;
            partnerOfOld[i] = int32_t(j);
            partnerOfNew[j] = int32_t(i);
            take(int32_t(i), int32_t(j));
            break;
        }
    }
}

}  // namespace

TSignBox SignBox(const TGisSymbol& symbol)
{
    TSignBox box;
    for (const TGisStroke& s : symbol.Strokes)
        for (const TPoint& p : s.Points) {
            // The first point replaces the zeros instead of being merged with them. Points (5,5)
            // and (8,9) give 5,5..8,9, where merging would stretch the box to 0,0.
            if (box.Empty) {
                box = {false, p.X, p.Y, p.X, p.Y};
                continue;
            }
            box.MinX = std::min(box.MinX, p.X);
            box.MinY = std::min(box.MinY, p.Y);
            box.MaxX = std::max(box.MaxX, p.X);
            box.MaxY = std::max(box.MaxY, p.Y);
        }
    return box;
}

int32_t TLibraryDiff::Count(TPairKind kind) const
{
    return int32_t(std::count_if(Pairs.begin(), Pairs.end(), [&](const TSignPair& p) { return p.Kind == kind; }));
}

// Strokes are compared position by position, so the same strokes in another order are a different
// drawing.
bool SameDrawing(const TGisSymbol& a, const TGisSymbol& b)
{
    if (a.Strokes.size() != b.Strokes.size())
        return false;
    for (std::size_t i = 0; i < a.Strokes.size(); ++i)
        if (!SameStyle(a.Strokes[i], b.Strokes[i]) || !SameGeometry(a.Strokes[i], b.Strokes[i]))
            return false;
    return true;
}

void CompareSigns(const TGisSymbol& a, const TGisSymbol& b, TSignPair& pair)
{
    // Results of an earlier comparison are dropped, so a pair can be compared again. OldIndex,
    // NewIndex and By are left as the caller set them.
    pair.Attributes.clear();
    pair.Strokes.clear();
    const QString oldName = SymbolNameText(a);
    const QString newName = SymbolNameText(b);
    if (oldName != newName)
        pair.Attributes.push_back({"name", oldName, newName});
    AddIf(pair.Attributes, "kind", a.Kind, b.Kind);
    AddIf(pair.Attributes, "length", a.Length, b.Length);
    AddIf(pair.Attributes, "height", a.Height, b.Height);
    AddIf(pair.Attributes, "code", a.Code, b.Code);
    AddIf(pair.Attributes, "number", a.Number, b.Number);
    AddIf(pair.Attributes, "group", a.Group, b.Group);
    AddIf(pair.Attributes, "scaleFrom", a.ScaleFrom, b.ScaleFrom);
    AddIf(pair.Attributes, "scaleTo", a.ScaleTo, b.ScaleTo);

    std::vector<int32_t> partnerOfOld(a.Strokes.size(), -1);
    std::vector<int32_t> partnerOfNew(b.Strokes.size(), -1);
    std::vector<TStrokeChange> changes;
    // Identical strokes are paired first and reported as no change. This keeps the looser passes
    // from giving an untouched stroke's partner to another stroke.
    PairStrokes(a, b, partnerOfOld, partnerOfNew, SameStroke, [](int32_t, int32_t) {});
    // Exact matches are gone by now, so a pair found here differs in style, box or a reserved
    // field, and Fields is never empty.
    PairStrokes(a, b, partnerOfOld, partnerOfNew, SameGeometry, [&](int32_t i, int32_t j) {
        TStrokeChange c = Change(TStrokeChangeKind::Restyled, i, j);
        c.Fields = StyleChanges(a.Strokes[size_t(i)], b.Strokes[size_t(j)]);
        changes.push_back(c);
    });
    PairStrokes(a, b, partnerOfOld, partnerOfNew, SameStyle, [&](int32_t i, int32_t j) {
        const auto& p = a.Strokes[size_t(i)].Points;
        const auto& q = b.Strokes[size_t(j)].Points;
        TStrokeChange c = Change(TStrokeChangeKind::Moved, i, j);
        // The first point sets the offset and the others must agree. (0,0),(10,0) becoming
        // (3,2),(13,2) is a shift by 3,2; with (14,2) as the second point the offset there is 4,
        // so Shifted turns false and Dx, Dy return to 0. Differing point counts are never a shift.
        if (!p.empty() && p.size() == q.size()) {
            c.Shifted = true;
            c.Dx = q[0].X - p[0].X;
            c.Dy = q[0].Y - p[0].Y;
            for (std::size_t k = 1; k < p.size() && c.Shifted; ++k)
                c.Shifted = q[k].X - p[k].X == c.Dx && q[k].Y - p[k].Y == c.Dy;
            if (!c.Shifted)
                c.Dx = c.Dy = 0;
        }
        // A move that also changed the stored box beyond the points' own is
        // still a move: the box follows the points.
        changes.push_back(c);
    });
    // Last, a stroke of the same kind over the same place, both moved and
    // restyled (a scale changes points and pen together).
    PairStrokes(
        a, b, partnerOfOld, partnerOfNew,
        [](const TGisStroke& x, const TGisStroke& y) { return x.Kind == y.Kind && BoxesMeet(x, y); },
        [&](int32_t i, int32_t j) {
            TStrokeChange c = Change(TStrokeChangeKind::Moved, i, j);
            c.Fields = StyleChanges(a.Strokes[size_t(i)], b.Strokes[size_t(j)]);
            // The points differ here, so a changed box is expected and would only repeat the move.
            std::erase_if(c.Fields, [](const TAttributeChange& f) { return f.Field == "box"; });
            changes.push_back(c);
        });
    for (std::size_t i = 0; i < a.Strokes.size(); ++i)
        if (partnerOfOld[i] < 0)
            changes.push_back(Change(TStrokeChangeKind::Removed, int32_t(i), -1));
    for (std::size_t j = 0; j < b.Strokes.size(); ++j)
        if (partnerOfNew[j] < 0)
            changes.push_back(Change(TStrokeChangeKind::Added, -1, int32_t(j)));
    // Changes are sorted by old index, or by new index for added strokes. The sort is stable and
    // added strokes were pushed last, so at equal keys the old stroke's change comes before the
    // added one.
    std::stable_sort(changes.begin(), changes.end(), [](const TStrokeChange& x, const TStrokeChange& y) {
        const int32_t kx = x.OldIndex >= 0 ? x.OldIndex : x.NewIndex;
        const int32_t ky = y.OldIndex >= 0 ? y.OldIndex : y.NewIndex;
        return kx < ky;
    });
    pair.Strokes = std::move(changes);

    // Drawing order matters (a later stroke covers an earlier one): strokes
    // that are all still there but drawn in another order are a change too.
    int32_t last = -1;
    bool inOrder = true;
    // Partners must rise along the old strokes: 0, 2, 1 is a reordering because 1 follows 2.
    // Removed strokes are skipped, so 0, -1, 1 is still in order.
    for (int32_t j : partnerOfOld)
        if (j >= 0) {
            inOrder = inOrder && j > last;
            last = j;
        }
    if (!inOrder)
        pair.Attributes.push_back({"strokeOrder", "as before", "reordered"});

    pair.OldBox = SignBox(a);
    pair.NewBox = SignBox(b);
    // Decided last, since strokeOrder may be the only difference and must still make the pair
    // Changed. The code is tested first because a new code also adds an attribute and would
    // otherwise read as Changed.
    if (a.Code != b.Code)
        pair.Kind = TPairKind::Renumbered;
    else if (!pair.Attributes.empty() || !pair.Strokes.empty())
        pair.Kind = TPairKind::Changed;
    else
        pair.Kind = TPairKind::Equal;
}

TLibraryDiff DiffLibraries(const TGisSymbols& oldLibrary, const TGisSymbols& newLibrary)
{
    const auto& olds = oldLibrary.Items;
    const auto& news = newLibrary.Items;
    std::vector<int32_t> partnerOfOld(olds.size(), -1);
    std::vector<int32_t> partnerOfNew(news.size(), -1);
    std::vector<TSignPair> pairs;
    // Each pair uses up one sign from either side, so the smaller library bounds the number of
    // pairs.
    pairs.reserve(std::min(olds.size(), news.size()));

    std::vector<uint64_t> oldHashes(olds.size());
    std::vector<uint64_t> newHashes(news.size());
    for (std::size_t i = 0; i < olds.size(); ++i)
        oldHashes[i] = DrawingHash(olds[i]);
    for (std::size_t j = 0; j < news.size(); ++j)
        newHashes[j] = DrawingHash(news[j]);
    const auto sameDrawing = [&](std::size_t i, std::size_t j) {
        // Signs without strokes all hash alike and would pair with one another at random, so they
        // are refused. The hash comparison spares most full comparisons.
        return !olds[i].Strokes.empty() && oldHashes[i] == newHashes[j] && SameDrawing(olds[i], news[j]);
    };

    // One pass: the new signs by `key`, each old sign still unpaired takes
    // the first unpaired new sign of its key that `accept` agrees to.
    const auto pass = [&](auto key, auto accept, TPairedBy by) {
        using TKey = decltype(key(true, 0));
        // Rebuilt for each pass from the new signs still free. Indices are added in ascending
        // order, which makes the first acceptable one the earliest in the library.
        std::unordered_map<TKey, std::vector<int32_t>> byKey;
        byKey.reserve(news.size());
        for (std::size_t j = 0; j < news.size(); ++j)
            if (partnerOfNew[j] < 0)
                byKey[key(true, j)].push_back(int32_t(j));
        for (std::size_t i = 0; i < olds.size(); ++i) {
            if (partnerOfOld[i] >= 0)
                continue;
            const auto found = byKey.find(key(false, i));
            if (found == byKey.end())
                continue;
            for (int32_t j : found->second) {
                // The lists are not trimmed as signs are taken during the pass, so each candidate
                // is checked again.
                if (partnerOfNew[size_t(j)] >= 0 || !accept(i, size_t(j)))
                    continue;
                partnerOfOld[i] = j;
                partnerOfNew[size_t(j)] = int32_t(i);
                TSignPair pair;
                pair.OldIndex = int32_t(i);
                pair.NewIndex = j;
                pair.By = by;
                pairs.push_back(std::move(pair));
                break;
            }
        }
    };
    const auto sign = [&](bool isNew, std::size_t k) -> const TGisSymbol& { return isNew ? news[k] : olds[k]; };
    const auto code = [&](bool isNew, std::size_t k) { return sign(isNew, k).Code; };
    const auto name = [&](bool isNew, std::size_t k) { return NameKey(sign(isNew, k)); };
    const auto drawing = [&](bool isNew, std::size_t k) { return isNew ? newHashes[k] : oldHashes[k]; };
    // Say code 10 was Well and 11 was Tree, and now 10 is Tree and 12 is Well. Code 10 matches,
    // but neither name nor, presumably, drawing does, so this pass leaves them and the next pairs
    // both by name.
    pass(
        code,
        [&](std::size_t i, std::size_t j) {
            return (olds[i].Name[0] != 0 && NameKey(olds[i]) == NameKey(news[j])) || sameDrawing(i, j);
        },
        TPairedBy::Code);
    // Nameless signs share the empty key, and this test keeps them from pairing on it.
    pass(
        name, [&](std::size_t i, std::size_t) { return olds[i].Name[0] != 0; }, TPairedBy::Name);
    // The key is only the hash; sameDrawing confirms the strokes themselves.
    pass(drawing, sameDrawing, TPairedBy::Drawing);
    // Accepts whatever shares a code. These pairs carry the same By value as those of the first
    // pass.
    pass(
        code, [](std::size_t, std::size_t) { return true; }, TPairedBy::Code);

    // Pairs were collected pass by pass, so old-library order has to be restored. An old index
    // occurs in one pair at most, so there are no ties.
    std::sort(pairs.begin(), pairs.end(),
              [](const TSignPair& x, const TSignPair& y) { return x.OldIndex < y.OldIndex; });
    for (TSignPair& pair : pairs)
        CompareSigns(olds[size_t(pair.OldIndex)], news[size_t(pair.NewIndex)], pair);

    TLibraryDiff diff;
    diff.Pairs = std::move(pairs);
    for (std::size_t i = 0; i < olds.size(); ++i)
        if (partnerOfOld[i] < 0)
            diff.Removed.push_back(int32_t(i));
    for (std::size_t j = 0; j < news.size(); ++j)
        if (partnerOfNew[j] < 0)
            diff.Added.push_back(int32_t(j));
    return diff;
}
