// Reading, writing and re-sorting a large library, beside a plain copy of the
// same file measured in the same run.
//
//   bench_library_file                  Google Benchmark timings
//   bench_library_file --memory         peak memory of one read and one write,
//                                       in a process that does nothing else
//   bench_library_file --write FILE     writes the library to FILE (for
//                                       convert_vs_cp.sh)
//
// The library: 100 000 symbols x 10 strokes x 8 points (about 113 MB).
#include "library/LibraryFile.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <malloc.h>
#include <new>
#include <random>
#include <string>

#ifdef __unix__
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

// ------------------------------------------------ counting allocator
// Counts the heap in use and its peak (the benchmarks run on one thread). The
// size of a block is what malloc actually gave, so the counts include its
// rounding but not its per-block bookkeeping.

namespace {
long long LiveBytes = 0;
long long PeakBytes = 0;
}  // namespace

void* operator new(std::size_t size)
{
    void* p = std::malloc(size ? size : 1);
    if (!p)
        throw std::bad_alloc();
    LiveBytes += static_cast<long long>(malloc_usable_size(p));
    if (LiveBytes > PeakBytes)
        PeakBytes = LiveBytes;
    return p;
}
void operator delete(void* p) noexcept
{
    if (!p)
        return;
    LiveBytes -= static_cast<long long>(malloc_usable_size(p));
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept
{
    operator delete(p);
}

namespace {

constexpr int kSymbols = 100000;
constexpr int kStrokes = 10;
constexpr int kPoints = 8;

TGisSymbols MakeLibrary(int symbols, int32_t maxNumber)
{
    std::mt19937 rng(2024);
    std::uniform_int_distribution<int32_t> coord(-5000, 5000), number(0, maxNumber), scale(0, 20);
    TGisSymbols lib;
    std::memcpy(lib.Signature, "GISSYMBOL6", 10);
    lib.Items.resize(std::size_t(symbols));
    lib.Count = symbols;
    for (int i = 0; i < symbols; ++i) {
        TGisSymbol& s = lib.Items[std::size_t(i)];
        std::snprintf(s.Name, sizeof s.Name, "Symbol %d", i);
        s.Kind = uint8_t(i % 3);
        s.Length = 500;
        s.Height = 300;
        s.Code = i;
        s.Number = number(rng);
        s.ScaleFrom = scale(rng) * 1000;
        s.Strokes.resize(kStrokes);
        s.StrokeCount = kStrokes;
        for (TGisStroke& k : s.Strokes) {
            k.Kind = uint8_t(i % 4);
            k.Points.resize(kPoints);
            k.PointCount = kPoints;
            for (TPoint& p : k.Points)
                p = {coord(rng), coord(rng)};
            UpdateStrokeBounds(k);
        }
    }
    return lib;
}

std::string WorkDir()
{
    static const std::string dir = [] {
        const char* tmp = std::getenv("TMPDIR");
        std::string d = std::string(tmp ? tmp : "/tmp") + "/glyphsmith-bench-" + std::to_string(getpid());
        std::filesystem::create_directories(d);
        return d;
    }();
    return dir;
}

// The big library file, written once per run.
const std::string& BigFile()
{
    static const std::string file = [] {
        const std::string f = WorkDir() + "/big.glb";
        const TFileResult r = WriteLibrary(f, MakeLibrary(kSymbols, 10000));
        if (!r.Ok) {
            std::fprintf(stderr, "cannot write %s: %s\n", f.c_str(), r.Detail.c_str());
            std::exit(1);
        }
        return f;
    }();
    return file;
}

// The baseline: copy the file through a 1 MiB buffer, as a plain cp does.
bool CopyFile(const std::string& from, const std::string& to, bool sync)
{
    std::FILE* in = std::fopen(from.c_str(), "rb");
    std::FILE* out = std::fopen(to.c_str(), "wb");
    bool ok = in && out;
    std::vector<char> buffer(std::size_t(1) << 20);
    while (ok) {
        const std::size_t n = std::fread(buffer.data(), 1, buffer.size(), in);
        if (n == 0)
            break;
        ok = std::fwrite(buffer.data(), 1, n, out) == n;
    }
    if (out) {
        ok = std::fflush(out) == 0 && ok;
#ifdef __unix__
        if (sync)
            ok = fsync(fileno(out)) == 0 && ok;
#else
        (void)sync;
#endif
        ok = std::fclose(out) == 0 && ok;
    }
    if (in)
        std::fclose(in);
    return ok;
}

void SetBytes(benchmark::State& state)
{
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(std::filesystem::file_size(BigFile())));
}

void BM_CopyFile(benchmark::State& state)
{
    const std::string target = WorkDir() + "/copy.glb";
    for (auto _ : state)
        if (!CopyFile(BigFile(), target, false))
            state.SkipWithError("copy failed");
    SetBytes(state);
}

void BM_CopyFileFsync(benchmark::State& state)
{
    const std::string target = WorkDir() + "/copy.glb";
    for (auto _ : state)
        if (!CopyFile(BigFile(), target, true))
            state.SkipWithError("copy failed");
    SetBytes(state);
}

void BM_ReadLibrary(benchmark::State& state)
{
    const bool backup = state.range(0) != 0;
    const std::string file = WorkDir() + "/read.glb";
    std::filesystem::copy_file(BigFile(), file, std::filesystem::copy_options::overwrite_existing);
    double ratio = 0;
    for (auto _ : state) {
        TGisSymbols lib;
        const long long before = LiveBytes;
        PeakBytes = before;
        const TFileResult r = ReadLibrary(file, lib, backup);
        if (!r.Ok)
            state.SkipWithError(r.Message.c_str());
        const long long model = LiveBytes - before;
        ratio = double(PeakBytes - before) / double(model);
        state.counters["model_MB"] = double(model) / 1e6;
        state.PauseTiming();
        lib = TGisSymbols{};  // freeing is not part of the read
        state.ResumeTiming();
    }
    state.counters["peak_heap/model"] = ratio;
    SetBytes(state);
}

void BM_WriteLibrary(benchmark::State& state)
{
    TGisSymbols lib;
    ReadLibrary(BigFile(), lib, false);
    const std::string file = WorkDir() + "/write.glb";
    double extra = 0;
    for (auto _ : state) {
        const long long before = LiveBytes;
        PeakBytes = before;
        const TFileResult r = WriteLibrary(file, lib);
        if (!r.Ok)
            state.SkipWithError(r.Message.c_str());
        extra = double(PeakBytes - before);
    }
    state.counters["extra_heap_MB"] = extra / 1e6;
    SetBytes(state);
}

// Re-sorting 100 000 symbols whose numbers reach 2 000 000 000.
const TGisSymbols& ResortInput()
{
    static const TGisSymbols lib = [] {
        TGisSymbols l = MakeLibrary(kSymbols, 2000000000);
        l.Items[0].Number = 2000000000;
        return l;
    }();
    return lib;
}

void BM_ResortedOrder(benchmark::State& state)
{
    const TGisSymbols& lib = ResortInput();
    for (auto _ : state)
        benchmark::DoNotOptimize(ResortedOrder(lib));
}

void BM_ResortedLibrary(benchmark::State& state)
{
    const TGisSymbols& lib = ResortInput();
    for (auto _ : state) {
        TGisSymbols sorted = ResortedLibrary(lib);
        benchmark::DoNotOptimize(sorted);
        state.PauseTiming();
        sorted = TGisSymbols{};  // freeing the copy is not part of making it
        state.ResumeTiming();
    }
}

void BM_ResortLibraryToFile(benchmark::State& state)
{
    const TGisSymbols& lib = ResortInput();
    const std::string file = WorkDir() + "/sorted.glb";
    for (auto _ : state)
        if (!ResortLibrary(file, lib).Ok)
            state.SkipWithError("write failed");
}

BENCHMARK(BM_CopyFile)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_CopyFileFsync)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_ReadLibrary)->Arg(0)->Arg(1)->ArgName("backup")->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_WriteLibrary)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_ResortedOrder)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ResortedLibrary)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_ResortLibraryToFile)->Unit(benchmark::kMillisecond)->MinTime(2);

#ifdef __unix__
long MaxRssKb()
{
    struct rusage u {};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

// Writes the big file in a child process, so that this process stays small
// for the memory measurement.
bool MakeBigFileInChild()
{
    WorkDir();  // named after this process, before the child exists
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        BigFile();
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Peak memory of one read and one write of the big file, in a process that
// does nothing else: the rise of the maximum resident size over the start,
// and the counted heap, against the model's heap bytes.
int MeasureMemory()
{
    if (!MakeBigFileInChild())
        return 1;
    const std::string file = WorkDir() + "/big.glb";
    const long startKb = MaxRssKb();
    TGisSymbols lib;
    const long long before = LiveBytes;
    PeakBytes = before;
    const TFileResult r = ReadLibrary(file, lib, false);
    if (!r.Ok) {
        std::fprintf(stderr, "%s\n", r.Message.c_str());
        return 1;
    }
    const long long model = LiveBytes - before;
    const long readKb = MaxRssKb();
    const long long readPeak = PeakBytes - before;
    const long long beforeWrite = LiveBytes;
    PeakBytes = beforeWrite;
    if (!WriteLibrary(WorkDir() + "/written.glb", lib).Ok)
        return 1;
    const long writeKb = MaxRssKb();
    const double modelMb = double(model) / 1e6;
    std::printf("file                     %.1f MB\n", double(std::filesystem::file_size(file)) / 1e6);
    std::printf("model (heap bytes)       %.1f MB\n", modelMb);
    std::printf("read:  peak heap         %.1f MB = %.3f x model\n", double(readPeak) / 1e6,
                double(readPeak) / 1e6 / modelMb);
    std::printf("read:  max RSS rise      %.1f MB = %.3f x model\n", double(readKb - startKb) / 1e3,
                double(readKb - startKb) / 1e3 / modelMb);
    std::printf("write: heap beyond model %.1f MB\n", double(PeakBytes - beforeWrite) / 1e6);
    std::printf("write: max RSS rise      %.1f MB over the read's peak\n", double(writeKb - readKb) / 1e3);
    return 0;
}
#endif

}  // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && std::strcmp(argv[1], "--write") == 0)
        return WriteLibrary(argv[2], MakeLibrary(kSymbols, 2000000000)).Ok ? 0 : 1;
#ifdef __unix__
    if (argc == 2 && std::strcmp(argv[1], "--memory") == 0) {
        const int code = MeasureMemory();
        std::filesystem::remove_all(WorkDir());
        return code;
    }
#endif
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::filesystem::remove_all(WorkDir());
    return 0;
}
