// Mapper files against our own .glb on the same library: the largest
// installed symbol set and a made-up library of 10 000 symbols, each read
// and written in memory (the file system is left out of both sides).
#include "formats/mapper/MapperRead.h"
#include "formats/mapper/MapperWrite.h"

#include "library/LibraryFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstring>
#include <random>

namespace {

// The Mapper writer takes the indices of the symbols to export; 0 to n - 1 in order means the
// whole library, and an empty library gives an empty list.
std::vector<int32_t> All(const TGisSymbols& library)
{
    std::vector<int32_t> all(library.Items.size());
    for (std::size_t i = 0; i < all.size(); ++i)
        all[i] = int32_t(i);
    return all;
}

// The largest .omap that Debian installs, or empty.
QString LargestSet()
{
    // Looks exactly one folder below the root, where each scale has its own folder. A missing root
    // lists nothing, so the result stays empty; of two files of equal size the first one met is
    // kept.
    QString best;
    qint64 size = 0;
    QDir root("/usr/share/openorienteering-mapper/symbol sets");
    for (const QString& scale : root.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        for (const QFileInfo& f : QDir(root.filePath(scale)).entryInfoList({"*.omap"}))
            if (f.size() > size) {
                size = f.size();
                best = f.filePath();
            }
    return best;
}

// 10 000 signs of five strokes: polylines, polygons, ovals and rectangles.
TGisSymbols MadeUpLibrary()
{
    std::mt19937 random(7);
    std::uniform_int_distribution<int32_t> coord(-500, 500);
    std::uniform_int_distribution<int32_t> colour(0, 15);
    TGisSymbols library;
    std::memcpy(library.Signature, "GISSYMBOL6", 10);
    for (int i = 0; i < 10000; ++i) {
        TGisSymbol s;
        s.Kind = uint8_t(i % 3);
        s.Length = 1000;
        s.Height = 1000;
        s.Code = i;
        for (int k = 0; k < 5; ++k) {
            // Five strokes take kinds 0, 1, 2, 3 and 0 again. With two points for an oval or
            // rectangle and eight for the others, a symbol has 8 + 2 + 2 + 8 + 8 = 28 points, and
            // the library 280 000.
            const uint8_t kind = uint8_t(k % 4);
            std::vector<TPoint> points;
            const int n = kind == skOval || kind == skRectangle ? 2 : 8;
            for (int p = 0; p < n; ++p)
                points.push_back({coord(random), coord(random)});
            TGisStroke stroke = MakeStroke(kind, points);
            // Both colours are greys: 15 gives 0xF0F0F0 for the pen and 0xE1E1E1 for the brush.
            // The two sets of 16 share only black, so the library has at most 31 distinct colours.
            stroke.PenColor = colour(random) * 0x101010;
            stroke.BrushColor = colour(random) * 0x0F0F0F;
            stroke.PenWidth = 20;
            s.Strokes.push_back(stroke);
        }
        s.StrokeCount = 5;
        library.Items.push_back(s);
    }
    library.Count = int32_t(library.Items.size());
    return library;
}

// Besides returning the bytes, this leaves the file at the path, which is what ReadGlb reads
// later.
QByteArray GlbBytes(const TGisSymbols& library, const QString& path)
{
    WriteLibrary(QFile::encodeName(path).toStdString(), library);
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

struct TFixture {
    // Stays empty for fixture 0 when no set is installed; the two Mapper benchmarks test this to
    // skip themselves.
    TGisSymbols Library;
    QByteArray Mapper;  // the file read: the set itself, or our export
    QString GlbPath;
};

// Builds a fixture on first use and keeps it until the process ends, so the benchmarks share one
// copy and the costly set-up is not repeated. Each benchmark calls it before its timed loop. The
// argument indexes a two-element array and must be 0 or 1.
TFixture& Fixture(int which)
{
    static QTemporaryDir dir;
    static TFixture fixtures[2];
    TFixture& f = fixtures[which];
    // The path doubles as the "already built" mark. It is filled in even when no installed set was
    // found, so the search is not repeated.
    if (f.GlbPath.isEmpty()) {
        if (which == 0) {
            const QString set = LargestSet();
            if (!set.isEmpty()) {
                f.Library = ReadMapperFile(set, {}).Library;
                QFile file(set);
                file.open(QIODevice::ReadOnly);
                f.Mapper = file.readAll();
            }
        } else {
            f.Library = MadeUpLibrary();
        }
        TLossReport losses;
        if (which == 1)
            f.Mapper = MapperFileBytes(f.Library, All(f.Library), losses);
        f.GlbPath = dir.filePath(QString("l%1.glb").arg(which));
        GlbBytes(f.Library, f.GlbPath);
    }
    return f;
}

void ReadMapper(benchmark::State& state)
{
    TFixture& f = Fixture(int(state.range(0)));
    if (f.Library.Items.empty())
        return state.SkipWithError("openorienteering-mapper is not installed");
    for (auto _ : state)
        benchmark::DoNotOptimize(ReadMapperBytes(f.Mapper, "bench").Library.Items.size());
    // Throughput is counted in bytes of the Mapper file, so it compares the two inputs with each
    // other, not with the .glb benchmarks.
    state.SetBytesProcessed(state.iterations() * f.Mapper.size());
}

void WriteMapper(benchmark::State& state)
{
    TFixture& f = Fixture(int(state.range(0)));
    if (f.Library.Items.empty())
        return state.SkipWithError("openorienteering-mapper is not installed");
    // Built once outside the loop, so only the export itself is timed.
    const std::vector<int32_t> all = All(f.Library);
    for (auto _ : state) {
        // A new report for each pass keeps the losses of one export from piling up on the next.
        TLossReport losses;
        benchmark::DoNotOptimize(MapperFileBytes(f.Library, all, losses).size());
    }
}

void ReadGlb(benchmark::State& state)
{
    TFixture& f = Fixture(int(state.range(0)));
    for (auto _ : state) {
        // A new library for each pass means that its allocation and its freeing are both part of
        // the time.
        TGisSymbols library;
        // The last argument is the backup switch, off here so that only the read is timed.
        ReadLibrary(QFile::encodeName(f.GlbPath).toStdString(), library, false);
        benchmark::DoNotOptimize(library.Items.size());
    }
}

void WriteGlb(benchmark::State& state)
{
    TFixture& f = Fixture(int(state.range(0)));
    // Written beside the fixture's file, not over it, so ReadGlb has the same input whatever order
    // or filter the benchmarks run with.
    const std::string path = QFile::encodeName(f.GlbPath + ".out").toStdString();
    for (auto _ : state)
        benchmark::DoNotOptimize(WriteLibrary(path, f.Library).Ok);
}

// 0: the largest installed set; 1: 10 000 made-up symbols.
BENCHMARK(ReadMapper)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(WriteMapper)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(ReadGlb)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(WriteGlb)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

// Supplies a main that creates no Qt application object, so whatever is timed here must work
// without one.
BENCHMARK_MAIN();
