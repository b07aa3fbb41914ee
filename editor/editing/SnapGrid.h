// Snapping of the points the tools place and drag: onto a vertex, onto the
// symbol's axes and the sides of its frame, and onto a grid. Plain values
// in and out, so that every tool calls the same rule and the tests call it
// alike.
#pragma once

#include "library/GisMapTypes.h"

#include <cstdint>
#include <vector>

// Symbol units per millimetre of the symbol's real size.
constexpr int32_t kUnitsPerMm = 100;

// The grid the user snaps to: off at start, 1 mm steps. While it is off
// only vertices catch a point, as the tools always did; while it is on the
// axes, the frame and the grid catch it too, in every tool.
struct TSnapGrid {
    bool Enabled = false;
    double StepMm = 1.0;

    bool operator==(const TSnapGrid&) const = default;
};

// The symbol's nominal frame, centred on the origin (Length x Height).
struct TSnapFrame {
    int32_t Length = 0;
    int32_t Height = 0;
};

// The step in symbol units: Round(StepMm * 100), at least 1.
int32_t GridStepUnits(const TSnapGrid& grid);

// How near (symbol units) a vertex, axis or frame side must be to catch a
// point at `viewScale` view units per symbol unit: 15 at the designed view,
// the same distance on the screen at any zoom.
double SnapReach(int32_t viewScale);

// The grid step the view shows dots at: the snapping step, or the least of
// its multiples by 2, 5, 10, 20, 50 ... that stands at least `minViewUnits`
// apart on the screen, so that zooming out never turns the grid into a
// grey wash. Snapping always uses the step itself.
int32_t GridDotStep(const TSnapGrid& grid, int32_t viewScale, int32_t minViewUnits = 200);

// What caught a coordinate.
enum class TSnapTarget { None, Vertex, Axis, Frame, Grid };

struct TSnapResult {
    TPoint At;
    TSnapTarget X = TSnapTarget::None;
    TSnapTarget Y = TSnapTarget::None;
};

// `at` snapped. The nearest of `vertices` within the reach takes it whole
// (the first of equally near ones). Otherwise, with the grid on, each
// coordinate goes to the nearest axis or frame side within the reach (the
// axis before a side at the same place), else to the nearest grid line,
// halves to even. With the grid off and no vertex in reach, `at` is kept.
TSnapResult SnapPoint(TPoint at, const TSnapGrid& grid, int32_t viewScale, const std::vector<TPoint>& vertices,
                      const TSnapFrame& frame);
