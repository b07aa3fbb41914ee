#include "editor/editing/ToolFeedback.h"

#include "editor/editing/EditView.h"
#include "render/canvas/PainterCanvas.h"
#include "render/canvas/ScreenMetrics.h"

#include <QPainter>

#include <algorithm>
#include <cstdint>

namespace {

std::vector<TPoint> ToView(const TViewMapping& m, std::vector<TPoint> points)
{
    for (TPoint& p : points)
        p = {m.SymbolToViewX(p.X), m.SymbolToViewY(p.Y)};
    return points;
}

}  // namespace

void XorDragShapes(QImage& target, QImage& scratch, const TViewMapping& m, const TGisSymbol& symbol,
                   const TGisSelection& selection, TPoint press, TPoint current, const TDragFrame& frame)
{
    // Qt's raster engine hands large XOR fills to worker threads one
    // primitive at a time, which costs far more than the drawing. So each
    // stroke is drawn plainly into the scratch raster, then XORed into the
    // target where it covered, and the scratch is cleared there again.
    if (scratch.size() != target.size() || scratch.format() != QImage::Format_ARGB32_Premultiplied) {
        scratch = QImage(target.size(), QImage::Format_ARGB32_Premultiplied);
        scratch.fill(Qt::transparent);
    }
    const QImage::Format targetFormat = target.format();
    if (targetFormat != QImage::Format_RGB32 && targetFormat != QImage::Format_ARGB32 &&
        targetFormat != QImage::Format_ARGB32_Premultiplied)
        target.convertTo(QImage::Format_RGB32);

    QPainter painter(&scratch);
    TPainterCanvas canvas(painter, ScreenResolution());
    canvas.SetMapMode(TMapMode::HiMetric);
    const QRect all = target.rect();
    uchar* const targetBits = target.bits();
    uchar* const scratchBits = scratch.bits();
    const qsizetype targetLine = target.bytesPerLine();
    const qsizetype scratchLine = scratch.bytesPerLine();
    auto xorInto = [&](const QRect& bounds) {
        const QRect r = bounds & all;
        for (int y = r.top(); y <= r.bottom(); ++y) {
            auto* d = reinterpret_cast<uint32_t*>(targetBits + y * targetLine);
            auto* s = reinterpret_cast<uint32_t*>(scratchBits + y * scratchLine);
            // Uncovered scratch pixels are 0 and change nothing.
            for (int x = r.left(); x <= r.right(); ++x)
                d[x] ^= s[x] & 0xFFFFFFu;
            std::fill(s + r.left(), s + r.right() + 1, 0u);
        }
    };

    std::vector<TPoint> points;
    for (const TGisSelectItem& item : selection) {
        if (item.StrokeIndex < 0 || std::size_t(item.StrokeIndex) >= symbol.Strokes.size())
            continue;
        const TGisStroke& s = symbol.Strokes[std::size_t(item.StrokeIndex)];
        points.clear();
        for (const TPoint& p : s.Points) {
            const TPoint t = DragTransformPoint(p.X, p.Y, press, current, frame);
            points.push_back({m.SymbolToViewX(t.X), m.SymbolToViewY(t.Y)});
        }
        if (points.empty())
            continue;
        const int32_t penWidth = PenWidthInView(s.PenWidth, m.ViewScale);

        // The pixels the stroke can touch: its points and half the pen.
        QRect bounds;
        for (const TPoint& p : points) {
            const TPoint d = canvas.LPtoDP(p);
            bounds |= QRect(d.X, d.Y, 1, 1);
        }
        const int pad = int(std::min(1e6, penWidth * canvas.Resolution().PixelsPerHmmX / 2)) + 2;
        bounds.adjust(-pad, -pad, pad, pad);

        // The stroke as the view draws it, fill and outline together, XORed
        // as one shape.
        canvas.SetPenColor(kViewSelectedColor);
        canvas.SetPenWidth(penWidth);
        // Style first, then colour: a colour makes a clear brush solid.
        canvas.SetBrushStyle(BrushStyleFromCode(s.BrushStyle));
        canvas.SetBrushColor(s.BrushColor);
        DrawViewShape(canvas, s.Kind, points);
        xorInto(bounds);
    }
}

void DrawRubberBand(TCanvas& canvas, const TViewMapping& m, TPoint from, TPoint to)
{
    const TCanvasState saved = canvas.Save();
    canvas.SetPenColor(kViewSelectedColor);
    canvas.SetBrushStyle(TBrushStyle::Clear);
    canvas.Rectangle(m.SymbolToViewX(from.X), m.SymbolToViewY(from.Y), m.SymbolToViewX(to.X), m.SymbolToViewY(to.Y));
    canvas.Restore(saved);
}

void DrawToolShape(TCanvas& canvas, const TViewMapping& m, uint8_t kind, const std::vector<TPoint>& points)
{
    DrawViewShape(canvas, kind, ToView(m, points));
}
