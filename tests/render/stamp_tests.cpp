// Repeated small primitives are written from stamps: the picture must be the
// one Qt draws, pixel for pixel. The reference draws every primitive on a
// canvas of its own, where nothing has been seen before and so nothing is
// stamped.
#include "render/canvas/PainterCanvas.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <functional>
#include <random>

namespace {

struct TPrimitive {
    int Shape = 0;  // 0 polyline, 1 polygon, 2 ellipse, 3 rectangle
    std::vector<TPoint> Points;  // relative to the place
    TColor Pen = 0;
    int32_t PenWidth = 1;
    bool NoPen = false;
    TBrushStyle Brush = TBrushStyle::Solid;
    TColor BrushColor = 0;
    TPenMode Mode = TPenMode::Copy;
    TFillMode Fill = TFillMode::Alternate;
};

void DrawAt(TCanvas& c, const TPrimitive& p, TPoint at)
{
    c.SetPenColor(p.Pen);
    c.SetPenWidth(p.PenWidth);
    c.SetPenStyle(p.NoPen ? TPenStyle::Clear : TPenStyle::Solid);
    c.SetPenMode(p.Mode);
    c.SetBrushStyle(p.Brush);
    if (p.Brush != TBrushStyle::Clear)
        c.SetBrushColor(p.BrushColor);
    c.SetPolyFillMode(p.Fill);
    std::vector<TPoint> pts;
    for (const TPoint& q : p.Points)
        pts.push_back({q.X + at.X, q.Y + at.Y});
    switch (p.Shape) {
    case 0: c.Polyline(pts); break;
    case 1: c.Polygon(pts); break;
    case 2: c.Ellipse(pts[0].X, pts[0].Y, pts[1].X, pts[1].Y); break;
    default: c.Rectangle(pts[0].X, pts[0].Y, pts[1].X, pts[1].Y); break;
    }
}

// A few small primitives of every kind, each to be drawn at many places.
std::vector<TPrimitive> Primitives()
{
    std::mt19937 random(7);
    const auto coord = [&random](int range) { return int32_t(random() % unsigned(2 * range + 1)) - range; };
    const TColor colours[] = {0x0000FF, 0x00FF00, 0x123456, 0x000000, 0xFFFFFF};
    const TBrushStyle brushes[] = {TBrushStyle::Solid, TBrushStyle::Clear, TBrushStyle::Cross};
    std::vector<TPrimitive> out;
    for (int i = 0; i < 48; ++i) {
        TPrimitive p;
        p.Shape = i % 4;
        const int count = p.Shape < 2 ? 2 + i % 5 : 2;
        const int scale = i % 16 == 15 ? 5 : 1;  // some too large for a stamp
        for (int k = 0; k < count; ++k)
            p.Points.push_back({scale * coord(6 + i % 9), scale * coord(5 + i % 7)});
        p.Pen = colours[i % 5];
        p.PenWidth = 1 + (i / 4) % 3;  // 3 takes Qt's wide drawing
        p.NoPen = i % 11 == 5;
        p.Brush = brushes[(i / 3) % 3];
        p.BrushColor = colours[(i + 2) % 5];
        p.Mode = i % 13 == 7 ? TPenMode::Xor : TPenMode::Copy;
        p.Fill = i % 2 ? TFillMode::Winding : TFillMode::Alternate;
        out.push_back(p);
    }
    return out;
}

// Places over the whole image and across its edges, in turns of the
// primitives so that colours overlap.
std::vector<std::pair<std::size_t, TPoint>> Placements(std::size_t kinds, int w, int h)
{
    std::mt19937 random(11);
    std::vector<std::pair<std::size_t, TPoint>> out;
    for (int i = 0; i < 3000; ++i)
        out.push_back(
            {random() % kinds, {int32_t(random() % unsigned(w + 40)) - 20, int32_t(random() % unsigned(h + 40)) - 20}});
    return out;
}

struct TPainterSetup {
    const char* Name;
    std::function<void(QPainter&)> Apply;
};

TEST(Stamps, RepeatedPrimitivesDrawWhatQtDraws)
{
    const std::vector<TPrimitive> primitives = Primitives();
    const TPainterSetup setups[] = {
        {"plain", [](QPainter&) {}},
        {"moved by whole pixels", [](QPainter& p) { p.translate(3, -2); }},
        {"moved by half a pixel", [](QPainter& p) { p.translate(0.5, 0.5); }},
        {"clipped", [](QPainter& p) { p.setClipRect(QRect(10, 7, 50, 41)); }},
        {"antialiased", [](QPainter& p) { p.setRenderHint(QPainter::Antialiasing); }},
    };
    for (const QImage::Format format : {QImage::Format_RGB32, QImage::Format_ARGB32_Premultiplied}) {
        for (const TPainterSetup& setup : setups) {
            QImage reference(97, 71, format);
            reference.fill(0xFFE0E0E0);
            QImage stamped = reference;
            const auto placements = Placements(primitives.size(), reference.width(), reference.height());
            {
                QPainter painter(&reference);
                setup.Apply(painter);
                for (const auto& [kind, at] : placements) {
                    TPainterCanvas canvas(painter);
                    DrawAt(canvas, primitives[kind], at);
                }
            }
            {
                QPainter painter(&stamped);
                setup.Apply(painter);
                TPainterCanvas canvas(painter);
                for (const auto& [kind, at] : placements)
                    DrawAt(canvas, primitives[kind], at);
            }
            EXPECT_TRUE(stamped == reference) << setup.Name << ", format " << int(format);
        }
    }
}

}  // namespace
