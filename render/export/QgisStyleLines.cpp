#include "render/export/QgisStyleLines.h"

#include "library/ModelEdits.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

namespace {

// The renderers never draw a pen thinner than 10 hundredths of a mm.
constexpr int32_t MinPenWidth = 10;

double Mm(double hundredths)
{
    return hundredths / 100.0;
}

// x modulo period, in [0, period).
double Wrap(double x, double period)
{
    const double r = std::fmod(x, period);
    return r < 0 ? r + period : r;
}

// The stroke's reach along the line, from its points (the stored box may
// lag behind them); the stroke has points.
std::pair<int32_t, int32_t> XExtent(const TGisStroke& stroke)
{
    const auto [least, most] = std::minmax_element(stroke.Points.begin(), stroke.Points.end(),
                                                   [](const TPoint& a, const TPoint& b) { return a.X < b.X; });
    return {least->X, most->X};
}

TQgisLineLayer AxisLine(const TGisStroke& stroke, double length)
{
    TQgisLineLayer layer;
    TQgisSimpleLine& line = layer.Line;
    line.Color = stroke.PenColor;
    line.WidthMm = Mm(std::max(stroke.PenWidth, MinPenWidth));
    // Our +Y is the left of the direction of travel; QGIS offsets to the
    // right for positive values.
    line.OffsetMm = stroke.Points.empty() ? 0 : -Mm(stroke.Points.front().Y);
    // Copies lie end to end from the line's start, each from run position 0
    // to `length`; the stroke covers run positions from..to of every copy.
    const auto [least, most] = XExtent(stroke);
    const double from = least + length / 2.0;
    const double to = most + length / 2.0;
    if (to - from < length) {
        line.Dashed = true;
        line.DashMm = Mm(to - from);
        line.GapMm = Mm(length - (to - from));
        // QGIS enters the pattern this far in at the start; ours begins its
        // first dash `from` after the start.
        line.DashOffsetMm = Mm(Wrap(length - from, length));
    }
    return layer;
}

TQgisLineLayer StrokeMarker(const TGisSymbol& symbol, const TGisStroke& stroke, double length)
{
    TQgisLineLayer layer;
    layer.IsMarker = true;
    TQgisMarkerLine& marker = layer.Marker;
    // The middle of the stroke along the line, on a whole unit so that the
    // moved points stay whole.
    const auto [least, most] = XExtent(stroke);
    const int32_t middle = int32_t(std::floor((int64_t(least) + most) / 2.0));
    TGisStroke moved = stroke;
    // In 64 bits: a stroke spanning the whole coordinate range must not wrap.
    for (TPoint& p : moved.Points)
        p.X = int32_t(std::clamp<int64_t>(int64_t(p.X) - middle, INT32_MIN, INT32_MAX));
    UpdateStrokeBounds(moved);
    marker.Sign = symbol;
    // No nominal frame: the marker's square fits the stroke alone.
    marker.Sign.Length = 0;
    marker.Sign.Height = 0;
    SetStrokes(marker.Sign, {moved});
    marker.IntervalMm = Mm(length);
    marker.OffsetAlongMm = Mm(Wrap(length / 2.0 + middle, length));
    return layer;
}

}  // namespace

bool StrokeAlongAxis(const TGisStroke& stroke)
{
    if (stroke.Kind != skPolyline || stroke.Points.size() < 2)
        return false;
    const int32_t y = stroke.Points.front().Y;
    const bool level =
        std::all_of(stroke.Points.begin(), stroke.Points.end(), [y](const TPoint& p) { return p.Y == y; });
    return level && std::any_of(stroke.Points.begin(), stroke.Points.end(),
                                [&](const TPoint& p) { return p.X != stroke.Points.front().X; });
}

std::vector<TQgisLineLayer> QgisLineLayers(const TGisSymbol& symbol)
{
    std::vector<TQgisLineLayer> layers;
    if (symbol.Length <= 0)
        return layers;
    const double length = symbol.Length;
    for (const TGisStroke& stroke : symbol.Strokes) {
        if (stroke.Points.empty() || stroke.Kind > skPolygon)
            continue;
        layers.push_back(StrokeAlongAxis(stroke) ? AxisLine(stroke, length) : StrokeMarker(symbol, stroke, length));
    }
    return layers;
}
