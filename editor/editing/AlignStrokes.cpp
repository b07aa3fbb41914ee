/*
 * Moves whole selected strokes to align them, space them evenly or centre them on the origin. Each
 * operation reads the strokes' stored boxes, works out shifts in double, rounds them once and
 * passes them to TranslateStroke. An empty selection box ends aligning and centring early.
 */
#include "editor/editing/AlignStrokes.h"

#include "render/geometry/Numbers.h"
#include "editor/editing/SelectedStrokes.h"

#include <algorithm>
#include <optional>

namespace {

// The move that takes the middle of [min, max] onto the middle of
// [toMin, toMax]: half the difference of the sums, rounded.
int32_t MiddleShift(int32_t min, int32_t max, int32_t toMin, int32_t toMax)
{
    // The sums are made in double because two int32_t coordinates may overflow. Taking [0, 10]
    // onto [0, 23] gives (23 - 10) / 2 = 6.5, which rounds to the even 6.
    return RoundHalfEven(((double(toMin) + toMax) - (double(min) + max)) / 2);
}

int32_t Shift(double d)
{
    return RoundHalfEven(d);
}

}  // namespace

void AlignStrokes(TGisSymbol& symbol, const TGisSelection& selection, TAlignEdge edge)
{
    // Taken once before the loop, so strokes already moved do not shift the target for those that
    // follow.
    const std::optional<TSelectionBox> box = SelectedBox(symbol, selection);
    if (!box)
        return;
    for (const std::size_t i : SelectedStrokeIndices(symbol, selection)) {
        TGisStroke& s = symbol.Strokes[i];
        int32_t dx = 0;
        int32_t dy = 0;
        // Each case sets only one of dx and dy, so the stroke keeps its place on the other axis.
        switch (edge) {
        case TAlignEdge::Left: dx = Shift(double(box->MinX) - s.MinX); break;
        case TAlignEdge::Centre: dx = MiddleShift(s.MinX, s.MaxX, box->MinX, box->MaxX); break;
        case TAlignEdge::Right: dx = Shift(double(box->MaxX) - s.MaxX); break;
        case TAlignEdge::Top: dy = Shift(double(box->MaxY) - s.MaxY); break;
        case TAlignEdge::Middle: dy = MiddleShift(s.MinY, s.MaxY, box->MinY, box->MaxY); break;
        case TAlignEdge::Bottom: dy = Shift(double(box->MinY) - s.MinY); break;
        }
        if (dx != 0 || dy != 0)
            TranslateStroke(s, dx, dy);
    }
}

void DistributeStrokes(TGisSymbol& symbol, const TGisSelection& selection, TSpreadAxis axis)
{
    std::vector<std::size_t> order = SelectedStrokeIndices(symbol, selection);
    if (order.size() < 3)
        return;
    const bool across = axis == TSpreadAxis::Across;
    const auto low = [&](std::size_t i) { return across ? symbol.Strokes[i].MinX : symbol.Strokes[i].MinY; };
    const auto high = [&](std::size_t i) { return across ? symbol.Strokes[i].MaxX : symbol.Strokes[i].MaxY; };
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return low(a) < low(b); });
    // The room between the first's lower side and the last's upper side,
    // less the strokes' own sizes, shared out equally.
    double sizes = 0;
    for (const std::size_t i : order)
        sizes += double(high(i)) - low(i);
    const double first = low(order.front());
    // Boxes [0, 10], [12, 22] and [40, 50] span 50 with sizes of 30, so the gap is 20 / 2 = 10 and
    // the middle one moves by 8 to start at 20. The gap is negative when the sizes exceed the
    // span, and the boxes then overlap evenly.
    const double gap = (double(high(order.back())) - first - sizes) / double(order.size() - 1);
    // The running position stays unrounded; only each stroke's own shift is rounded, so rounding
    // errors do not build up along the row.
    double at = first;
    for (std::size_t k = 0; k < order.size(); ++k) {
        const std::size_t i = order[k];
        const double size = double(high(i)) - low(i);
        if (k > 0 && k + 1 < order.size()) {
            const int32_t d = Shift(at - low(i));
            if (d != 0)
                TranslateStroke(symbol.Strokes[i], across ? d : 0, across ? 0 : d);
        }
        at += size + gap;
    }
}

void CentreOnOrigin(TGisSymbol& symbol, const TGisSelection& selection)
{
    const std::optional<TSelectionBox> box = SelectedBox(symbol, selection);
    if (!box)
        return;
    // The target is the single point 0: a box from 10 to 30 gives -20. All strokes get the same
    // shift, which keeps their arrangement.
    const int32_t dx = MiddleShift(box->MinX, box->MaxX, 0, 0);
    const int32_t dy = MiddleShift(box->MinY, box->MaxY, 0, 0);
    for (const std::size_t i : SelectedStrokeIndices(symbol, selection))
        TranslateStroke(symbol.Strokes[i], dx, dy);
}

TGisSelection SelectAllStrokes(const TGisSymbol& symbol, int32_t symbolIndex)
{
    TGisSelection all;
    for (std::size_t i = 0; i < symbol.Strokes.size(); ++i)
        all.push_back(TGisSelectItem{symbolIndex, int32_t(i), -1, 0, 0, 0, 0});
    return all;
}
