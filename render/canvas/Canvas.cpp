// The canvas state rules: the brush rule, the mapping modes and the
// logical <-> device conversions. The backends only draw.
#include "render/canvas/Canvas.h"

#include "render/geometry/Numbers.h"

namespace {

TPoint RoundPoint(const QPointF& p)
{
    return {RoundHalfEven(p.x()), RoundHalfEven(p.y())};
}

}  // namespace

TBrushStyle BrushStyleFromCode(int code)
{
    // Pattern (8) is refused too, since it needs a tile that a bare code cannot bring: 8 gives
    // Clear, 7 gives DiagCross.
    if (code < 0 || code > int(TBrushStyle::DiagCross))
        return TBrushStyle::Clear;
    return TBrushStyle(code);
}

QTransform LogicalToDeviceTransform(TMapMode mapMode, TGraphicsMode graphicsMode, const QTransform& world,
                                    const TDeviceResolution& resolution)
{
    QTransform mapping;
    // The negative Y factor turns the upward logical axis into the downward device one: at 96
    // pixels per 2540 units, (2540, -2540) maps to (96, 96).
    if (mapMode == TMapMode::HiMetric)
        mapping = QTransform(resolution.PixelsPerHmmX, 0, 0, -resolution.PixelsPerHmmY, 0, 0);
    if (graphicsMode == TGraphicsMode::Advanced && !world.isIdentity())
        return world * mapping;  // the world transform acts first
    return mapping;
}

TCanvas::TCanvas(const TDeviceResolution& resolution) : Res(resolution) {}

TCanvas::~TCanvas() = default;

void TCanvas::SetBrushStyle(TBrushStyle s)
{
    State.Brush.Style = s;
    if (s != TBrushStyle::Pattern)
        State.Brush.Pattern = QImage();
    // The former colour is lost here, so a later switch to Solid paints white until a colour is
    // set.
    if (s == TBrushStyle::Clear)
        State.Brush.Color = clWhite;
}

void TCanvas::SetBrushColor(TColor c)
{
    State.Brush.Color = c;
    // Hatched and pattern brushes keep their style when recoloured.
    if (State.Brush.Style == TBrushStyle::Clear)
        State.Brush.Style = TBrushStyle::Solid;
}

void TCanvas::SetBrushPattern(const QImage& tile)
{
    State.Brush.Style = TBrushStyle::Pattern;
    State.Brush.Pattern = tile;
}

QTransform TCanvas::LogicalToDevice() const
{
    return LogicalToDeviceTransform(State.MapMode, State.GraphicsMode, State.World, Res);
}

TPoint TCanvas::LPtoDP(TPoint p) const
{
    return RoundPoint(LogicalToDevice().map(QPointF(p.X, p.Y)));
}

TPoint TCanvas::DPtoLP(TPoint p) const
{
    bool invertible = false;
    const QTransform inverse = LogicalToDevice().inverted(&invertible);
    // A world transform that flattens the plane has no inverse; the result is then (0, 0).
    if (!invertible)
        return {};
    // Going to pixels and back loses precision: in HiMetric at 96 dpi, x = 10 maps to 0.38, rounds
    // to 0 and returns as 0.
    return RoundPoint(inverse.map(QPointF(p.X, p.Y)));
}

void TCanvas::LPtoDP(std::vector<TPoint>& pts) const
{
    // Worked out once, as the transform is the same for every point.
    const QTransform t = LogicalToDevice();
    for (TPoint& p : pts)
        p = RoundPoint(t.map(QPointF(p.X, p.Y)));
}

void TCanvas::DPtoLP(std::vector<TPoint>& pts) const
{
    bool invertible = false;
    const QTransform inverse = LogicalToDevice().inverted(&invertible);
    for (TPoint& p : pts)
        p = invertible ? RoundPoint(inverse.map(QPointF(p.X, p.Y))) : TPoint{};
}
