/*
 * Turns a raw point into a snapped one in two stages. SnapPoint first looks for a vertex, which
 * takes both coordinates at once; failing that, and only with the grid on, it sends X and Y
 * separately through SnapCoordinate, so one may land on an axis while the other lands on the grid.
 * SnapReach and GridStepUnits supply the tolerance and the step, and GridDotStep coarsens that
 * same step for display only.
 */
#include "editor/editing/SnapGrid.h"

#include "render/geometry/Numbers.h"
#include "editor/editing/SelectionGeometry.h"
#include "editor/editing/ViewMapping.h"

#include <cmath>
#include <cstdlib>
#include <limits>

namespace {

struct TLine {
    int32_t At;
    TSnapTarget Target;
};

// One coordinate: the nearest line within the reach, else the grid.
int32_t SnapCoordinate(int32_t v, const TLine (&lines)[3], double reach, int32_t step, TSnapTarget& target)
{
    const TLine* nearest = nullptr;
    double best = 0;
    // The strict comparison keeps the earlier line on a tie, so the axis, listed first, wins over
    // a frame side at the same place.
    for (const TLine& line : lines) {
        const double d = std::fabs(double(v) - line.At);
        if (d <= reach && (!nearest || d < best)) {
            best = d;
            nearest = &line;
        }
    }
    if (nearest) {
        target = nearest->Target;
        return nearest->At;
    }
    target = TSnapTarget::Grid;
    // Counts whole steps, then scales back: with step 100, 250 gives 2.5, rounds to 2 and lands on
    // 200, while 350 lands on 400.
    return RoundHalfEven(double(step) * RoundHalfEven(double(v) / step));
}

}  // namespace

int32_t GridStepUnits(const TSnapGrid& grid)
{
    // 1 mm gives 100 units; 0.001 mm rounds to 0 and is raised to 1, because the callers divide by
    // the step or multiply it up.
    const int32_t step = RoundHalfEven(grid.StepMm * kUnitsPerMm);
    return step < 1 ? 1 : step;
}

double SnapReach(int32_t viewScale)
{
    // Doubling the view scale halves the reach in symbol units; a scale of zero or less falls back
    // to the unscaled reach instead of dividing by it.
    return viewScale > 0 ? kVertexReach * kDesignedViewScale / viewScale : kVertexReach;
}

int32_t GridDotStep(const TSnapGrid& grid, int32_t viewScale, int32_t minViewUnits)
{
    const int64_t step = GridStepUnits(grid);
    const int64_t scale = viewScale > 0 ? viewScale : 1;
    // Tries factors 1, 2, 5, 10, 20 and so on. With step 100, scale 1 and a minimum of 200, factor
    // 1 is too dense and factor 2 returns 200. Leaving as soon as a product passes the int32_t
    // range also keeps the 64-bit products from overflowing.
    for (int64_t decade = 1; decade <= (int64_t(1) << 31); decade *= 10)
        for (const int64_t k : {1, 2, 5}) {
            const int64_t dot = step * k * decade;
            if (dot > std::numeric_limits<int32_t>::max())
                return std::numeric_limits<int32_t>::max();
            if (dot * scale >= minViewUnits)
                return int32_t(dot);
        }
    return std::numeric_limits<int32_t>::max();
}

TSnapResult SnapPoint(TPoint at, const TSnapGrid& grid, int32_t viewScale, const std::vector<TPoint>& vertices,
                      const TSnapFrame& frame)
{
    const double reach = SnapReach(viewScale);
    TSnapResult result{at};
    // Infinity marks that no vertex was caught; zero could not, being the distance of a vertex
    // exactly under the point.
    double best = std::numeric_limits<double>::infinity();
    for (const TPoint& v : vertices) {
        const double d = std::hypot(double(v.X) - at.X, double(v.Y) - at.Y);
        if (d <= reach && d < best) {
            best = d;
            result.At = v;
        }
    }
    if (best != std::numeric_limits<double>::infinity()) {
        result.X = result.Y = TSnapTarget::Vertex;
        return result;
    }
    if (!grid.Enabled)
        return result;
    // The frame's sides stand where the view draws them.
    const TLine xs[3] = {{0, TSnapTarget::Axis},
                         {RoundHalfEven(-frame.Length / 2.0), TSnapTarget::Frame},
                         {RoundHalfEven(frame.Length / 2.0), TSnapTarget::Frame}};
    // Dividing by 2.0 keeps the half for the rounding: a height of 25 puts the sides at -12 and
    // 12.
    const TLine ys[3] = {{0, TSnapTarget::Axis},
                         {RoundHalfEven(-frame.Height / 2.0), TSnapTarget::Frame},
                         {RoundHalfEven(frame.Height / 2.0), TSnapTarget::Frame}};
    const int32_t step = GridStepUnits(grid);
    result.At.X = SnapCoordinate(at.X, xs, reach, step, result.X);
    result.At.Y = SnapCoordinate(at.Y, ys, reach, step, result.Y);
    return result;
}
