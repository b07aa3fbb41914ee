#include "render/symbols/Symbols.h"

#include "render/geometry/Geometry.h"
#include "render/geometry/Numbers.h"
#include "render/symbols/StrokeDrawing.h"
#include "platform/TaskControl.h"

namespace {

// Puts the pen and brush back however the drawing ends, errors included.
// The mapping mode is deliberately left at 0.01 mm.
class TPenBrushGuard {
public:
    explicit TPenBrushGuard(TCanvas& canvas) : Canvas(canvas), Pen(canvas.Pen()), Brush(canvas.Brush()) {}
    ~TPenBrushGuard()
    {
        Canvas.SetPen(Pen);
        Canvas.SetBrush(Brush);
    }
    TPenBrushGuard(const TPenBrushGuard&) = delete;
    TPenBrushGuard& operator=(const TPenBrushGuard&) = delete;

private:
    TCanvas& Canvas;
    TPenState Pen;
    TBrushState Brush;
};

}  // namespace

void DrawPointSymbol(const TGisSymbols& library, TCanvas& canvas, std::vector<TPoint> placePoints, int32_t symbolIndex,
                     TColor color, double scaleX, double scaleY, double angleDeg)
{
    // Index 0 is "no symbol"; neither it nor an index outside the library
    // touches the canvas.
    if (symbolIndex <= 0 || symbolIndex >= int64_t(library.Items.size()))
        return;
    const TGisSymbol& symbol = library.Items[std::size_t(symbolIndex)];

    TPenBrushGuard guard(canvas);
    canvas.SetPenStyle(TPenStyle::Solid);

    const int32_t w = RoundHalfEven(symbol.Length * scaleX);
    const int32_t h = RoundHalfEven(symbol.Height * scaleY);

    TStrokeDrawing how;
    how.ColorOverride = color;
    how.PenScale = scaleX;

    for (const TPoint& pt : placePoints) {
        CheckCancel();
        canvas.SetMapMode(TMapMode::HiMetric);
        const int32_t hx = RoundHalfEven(w / 2.0);
        const int32_t hy = RoundHalfEven(-(h / 2.0));

        for (const TGisStroke& stroke : symbol.Strokes) {
            const bool oval = stroke.Kind == skOval;
            // Scale into the frame, turn about the frame's centre (ovals keep
            // their axis-aligned box), then move onto the placement point.
            // Each step rounds, as the placement has always done.
            const auto transform = [&](TPoint p) {
                int32_t x = RoundHalfEven(p.X * scaleX + hx);
                int32_t y = RoundHalfEven(p.Y * scaleY + hy);
                // Unturned, the turn gives back the integer point within far
                // less than half a unit, so the rounding below returns it
                // unchanged; the extended-precision sine and cosine were most
                // of the placement's time.
                if (!oval && angleDeg != 0) {
                    const TGisPoint3D r = RotatePoint(hx, hy, 0, x, y, 0, 0, 0, 0, -angleDeg);
                    x = RoundHalfEven(r.X);
                    y = RoundHalfEven(r.Y);
                }
                return TPoint{RoundHalfEven(x + double(pt.X) - w / 2.0), RoundHalfEven(y + double(pt.Y) + h / 2.0)};
            };
            DrawStroke(canvas, stroke, how, transform);
        }
    }
}
