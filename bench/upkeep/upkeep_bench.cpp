// Comparing and checking two large libraries, beside reading them: diff and
// check should cost about what the reader does.
//
// The libraries: 100 000 symbols x 10 strokes x 8 points each (about 113 MB,
// the library file benchmark's size). The new one is the old one with 1 % of
// the signs renumbered, 1 % with a stroke moved, 1 % restyled, 100 removed
// and 100 added.
#include "upkeep/BatchEdits.h"
#include "upkeep/LibraryChecks.h"
#include "upkeep/LibraryDiff.h"

#include "library/LibraryFile.h"
#include "library/ModelEdits.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>

namespace {

// MakeNew's fixed positions lean on these sizes: the last step of its loop edits signs 99900 to
// 99902, its erase needs at least 5100 signs, and its use of Strokes[3] needs four strokes a sign.
constexpr int Symbols = 100000;
constexpr int StrokesPerSymbol = 10;
constexpr int PointsPerStroke = 8;

void SetName(TGisSymbol& s, const std::string& name)
{
    // The copy writes only the new name's own bytes, so the field is zeroed first. Without that,
    // "added 12" written over "symbol 12" would read "added 122". The minimum keeps a long name
    // inside the field.
    std::memset(s.Name, 0, sizeof s.Name);
    std::memcpy(s.Name, name.data(), std::min(name.size(), sizeof s.Name));
}

TGisSymbols MakeOld()
{
    // The fixed seed repeats the same coordinates from run to run, which keeps timings comparable.
    std::mt19937 random(7);
    std::uniform_int_distribution<int32_t> coord(-500, 500);
    TGisSymbols library;
    std::memcpy(library.Signature, "GISSYMBOL6", 10);
    std::vector<TGisSymbol> signs(Symbols);
    for (int i = 0; i < Symbols; ++i) {
        TGisSymbol& s = signs[size_t(i)];
        SetName(s, "symbol " + std::to_string(i));
        s.Kind = uint8_t(i % 3);
        s.Code = i + 1;
        s.Number = i;
        s.Group = i % 16;
        s.Length = 1000;
        s.Height = 1000;
        s.ScaleFrom = 500;
        s.ScaleTo = 25000;
        std::vector<TGisStroke> strokes;
        for (int k = 0; k < StrokesPerSymbol; ++k) {
            std::vector<TPoint> points;
            for (int p = 0; p < PointsPerStroke; ++p)
                points.push_back({coord(random), coord(random)});
            // Strokes 1, 5 and 9 of each sign become polygons, the other seven polylines.
            TGisStroke stroke = MakeStroke(uint8_t(k % 4 == 1 ? skPolygon : skPolyline), std::move(points));
            stroke.PenWidth = 20;
            strokes.push_back(std::move(stroke));
        }
        SetStrokes(s, std::move(strokes));
    }
    AppendSymbols(library, signs);
    return library;
}

// Works on a copy of the old signs. In each hundred, three neighbours get one kind of edit each
// (signs 0, 1 and 2, then 100, 101 and 102), so no sign mixes two kinds.
TGisSymbols MakeNew(const TGisSymbols& old)
{
    std::vector<TGisSymbol> signs = old.Items;
    for (int i = 0; i < Symbols; i += 100) {
        // Old codes run from 1 to 100000, so the renumbered ones fall between 1000001 and 1099901,
        // clear of both the old codes and the added ones from 2000000.
        signs[size_t(i)].Code += 1000000;  // renumbered
        for (TPoint& p : signs[size_t(i + 1)].Strokes[3].Points)
            p.X += 5;  // moved
        // The stored bounds have to follow the points just shifted.
        UpdateStrokeBounds(signs[size_t(i + 1)].Strokes[3]);
        signs[size_t(i + 2)].Strokes[0].PenColor = 255;  // restyled
    }
    // This comes after the edits, so that their indexes still match the old library. The cut takes
    // one sign of each kind with it (5000, 5001, 5002), leaving 999 renumbered, 999 moved and 999
    // restyled.
    signs.erase(signs.begin() + 5000, signs.begin() + 5100);
    for (int i = 0; i < 100; ++i) {
        // A copy by value, as the push_back below may reallocate the vector and leave a reference
        // into it dangling.
        TGisSymbol added = signs[size_t(i)];
        added.Code = 2000000 + i;
        SetName(added, "added " + std::to_string(i));
        // The shift by one unit makes the added sign's drawing differ from that of the sign it was
        // copied from.
        added.Strokes[0].Points[0].Y += 1;
        signs.push_back(added);
    }
    TGisSymbols library;
    std::memcpy(library.Signature, "GISSYMBOL6", 10);
    AppendSymbols(library, signs);
    return library;
}

// Each library is kept both as a file, for the reading benchmarks, and as a model, so that diff,
// check and scale run without touching the disk.
struct TFixture {
    std::string OldPath;
    std::string NewPath;
    TGisSymbols Old;
    TGisSymbols New;
};

const TFixture& Fixture()
{
    // Built on the first call and shared from then on. The benchmarks take the reference before
    // their loops, which keeps this work out of the timing.
    static const TFixture fixture = [] {
        TFixture f;
        const auto dir = std::filesystem::temp_directory_path();
        f.OldPath = (dir / "bench_upkeep_old.glb").string();
        f.NewPath = (dir / "bench_upkeep_new.glb").string();
        f.Old = MakeOld();
        f.New = MakeNew(f.Old);
        WriteLibrary(f.OldPath, f.Old);
        WriteLibrary(f.NewPath, f.New);
        return f;
    }();
    return fixture;
}

void BM_ReadBoth(benchmark::State& state)
{
    const TFixture& f = Fixture();
    for (auto _ : state) {
        // Declared inside the loop, so each iteration reads into empty libraries, and freeing them
        // is part of the time measured.
        TGisSymbols a;
        TGisSymbols b;
        ReadLibrary(f.OldPath, a, false);
        ReadLibrary(f.NewPath, b, false);
        benchmark::DoNotOptimize(a.Items.data());
        benchmark::DoNotOptimize(b.Items.data());
    }
}

void BM_ReadOne(benchmark::State& state)
{
    const TFixture& f = Fixture();
    for (auto _ : state) {
        TGisSymbols a;
        ReadLibrary(f.OldPath, a, false);
        benchmark::DoNotOptimize(a.Items.data());
    }
}

void BM_Diff(benchmark::State& state)
{
    const TFixture& f = Fixture();
    for (auto _ : state) {
        const TLibraryDiff diff = DiffLibraries(f.Old, f.New);
        benchmark::DoNotOptimize(diff.Pairs.data());
        // Assigned rather than added up, so the counters show the result of one diff however many
        // iterations run.
        state.counters["renumbered"] = diff.Count(TPairKind::Renumbered);
        state.counters["changed"] = diff.Count(TPairKind::Changed);
    }
}

void BM_Check(benchmark::State& state)
{
    const TFixture& f = Fixture();
    for (auto _ : state) {
        const std::vector<TProblem> problems = CheckLibrary(f.Old, {});
        benchmark::DoNotOptimize(problems.data());
        state.counters["problems"] = double(problems.size());
    }
}

void BM_Scale(benchmark::State& state)
{
    const TFixture& f = Fixture();
    for (auto _ : state) {
        state.PauseTiming();
        // Each iteration scales a fresh copy: the shared fixture is const, and scaling one copy
        // repeatedly would compound the factor. Copying 100 000 signs is kept out of the timing,
        // while choosing the signs is inside it.
        TGisSymbols copy = f.Old;
        state.ResumeTiming();
        TBatchEdits edits;
        edits.Scale = TScale{3, 2};
        TEditReport report;
        QString error;
        ApplyBatchEdits(copy, ChooseSigns(copy, {}), edits, report, error);
        benchmark::DoNotOptimize(report.Roundings.data());
    }
}

// The example library's 67 real signs repeated to 100 000: what a check of a
// real library costs, where problems are few.
const std::string& TiledExample()
{
    static const std::string path = [] {
        TGisSymbols example;
        ReadLibrary(GLYPHSMITH_SOURCE_DIR "/resources/examples/Symbols.glb", example, false);
        std::vector<TGisSymbol> signs;
        signs.reserve(Symbols);
        for (int i = 0; i < Symbols; ++i) {
            signs.push_back(example.Items[size_t(i) % example.Items.size()]);
            // Repeated signs would otherwise share the code of their original. With 67 signs, sign
            // 67 is a copy of sign 0 and gets code 68.
            signs.back().Code = i + 1;
        }
        TGisSymbols tiled;
        std::memcpy(tiled.Signature, "GISSYMBOL6", 10);
        AppendSymbols(tiled, signs);
        const std::string file = (std::filesystem::temp_directory_path() / "bench_upkeep_example.glb").string();
        WriteLibrary(file, tiled);
        return file;
    }();
    return path;
}

void BM_ReadExampleTiled(benchmark::State& state)
{
    for (auto _ : state) {
        TGisSymbols a;
        ReadLibrary(TiledExample(), a, false);
        benchmark::DoNotOptimize(a.Items.data());
    }
}

void BM_CheckExampleTiled(benchmark::State& state)
{
    TGisSymbols a;
    // Read once ahead of the loop, so that only the check is timed.
    ReadLibrary(TiledExample(), a, false);
    for (auto _ : state) {
        const std::vector<TProblem> problems = CheckLibrary(a, {});
        benchmark::DoNotOptimize(problems.data());
        state.counters["problems"] = double(problems.size());
    }
}

BENCHMARK(BM_ReadExampleTiled)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CheckExampleTiled)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadOne)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadBoth)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Diff)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Check)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Scale)->Unit(benchmark::kMillisecond);

}  // namespace

// Supplies main, and so has to stand outside the unnamed namespace.
BENCHMARK_MAIN();
