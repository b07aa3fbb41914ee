// The line renderer along a long polyline into a metafile, against the same
// final primitives drawn straight with QPainter into a QPicture.
#include "render/metafile/Metafile.h"
#include "render/symbols/Symbols.h"
#include "bench/render/line_area_bench_common.h"

#include <QPicture>

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

constexpr int32_t Sym = 2;

TGisStroke Stroke(uint8_t kind, std::vector<TPoint> pts, int32_t width, TColor pen, TColor brush = 0xFFFFFF)
{
    TGisStroke s = MakeStroke(kind, std::move(pts));
    s.PenWidth = width;
    s.PenColor = pen;
    s.BrushColor = brush;
    return s;
}

// A dash, a tick across it and a dot: a typical boundary line style.
const TGisSymbols& Library()
{
    static const TGisSymbols lib = [] {
        TGisSymbols l;
        l.Items.resize(3);
        TGisSymbol& s = l.Items[Sym];
        s.Length = 300;
        s.Height = 100;
        s.Strokes = {
            Stroke(skPolyline, {{-150, 0}, {30, 0}}, 20, 0x0000C8),
            Stroke(skPolyline, {{-60, -40}, {-60, 40}}, 15, 0x0000C8),
            Stroke(skOval, {{80, -20}, {120, 20}}, 0, 0x0000C8, 0x0000C8),
        };
        s.StrokeCount = 3;
        l.Count = 3;
        return l;
    }();
    return lib;
}

// 100 000 vertices zigzagging right, segments about 7.3 mm long: long enough
// for two copies and a piece of a third each.
const std::vector<TPoint>& Polyline()
{
    static const std::vector<TPoint> pts = [] {
        std::vector<TPoint> p;
        p.reserve(100000);
        for (int32_t i = 0; i < 100000; ++i)
            p.push_back({i * 700, (i % 2) * 200});
        return p;
    }();
    return pts;
}

// Copies along the whole line: its length over the repeat step (the symbol's
// 300 enlarged by the pen width of 1 to 306).
int64_t CopyCount()
{
    double length = 0;
    const std::vector<TPoint>& p = Polyline();
    for (std::size_t i = 1; i < p.size(); ++i)
        length += std::hypot(double(p[i].X - p[i - 1].X), double(p[i].Y - p[i - 1].Y));
    return int64_t(length / 306);
}

void BM_LineSymbolIntoMetafile(benchmark::State& state)
{
    std::size_t records = 0;
    for (auto _ : state) {
        TMetafile mf;
        TMetafileCanvas canvas(mf);
        canvas.SetMapMode(TMapMode::HiMetric);
        DrawLineSymbol(Library(), canvas, Polyline(), Sym, 0, 1, 1, 1, 1e9, 1e9, true);
        records = mf.RecordCount();
        benchmark::DoNotOptimize(records);
    }
    state.counters["primitives"] = double(records);
    state.SetItemsProcessed(state.iterations() * CopyCount());
}

void BM_LinePrimitivesStraightQPainter(benchmark::State& state)
{
    TCaptureCanvas capture;
    capture.SetMapMode(TMapMode::HiMetric);
    DrawLineSymbol(Library(), capture, Polyline(), Sym, 0, 1, 1, 1, 1e9, 1e9, true);
    for (auto _ : state) {
        QPicture picture;
        QPainter painter(&picture);
        DrawStraight(painter, capture.Drawn);
        painter.end();
        benchmark::DoNotOptimize(picture.size());
    }
    state.counters["primitives"] = double(capture.Drawn.size());
    state.SetItemsProcessed(state.iterations() * CopyCount());
}

}  // namespace

BENCHMARK(BM_LineSymbolIntoMetafile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LinePrimitivesStraightQPainter)->Unit(benchmark::kMillisecond);
