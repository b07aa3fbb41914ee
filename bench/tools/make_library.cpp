// bench_make_library: a synthetic library for the whole-process benchmarks.
//
//   bench_make_library SYMBOLS STROKES POINTS OUT.glb [MAX_NUMBER]
//
// Every symbol has STROKES strokes; their point counts alternate between
// POINTS and POINTS + 1, so that 1 000 000 x 2 x 4 gives 277 bytes a symbol.
// Numbers are drawn from 0..MAX_NUMBER (default 10 000), scale-from from
// twenty steps, so a re-sort has real work. The same arguments always give
// the same bytes.
#include "library/LibraryFile.h"
#include "library/ModelEdits.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>

int main(int argc, char** argv)
{
    if (argc != 5 && argc != 6) {
        std::fprintf(stderr, "usage: bench_make_library SYMBOLS STROKES POINTS OUT.glb [MAX_NUMBER]\n");
        return 2;
    }
    const int symbols = std::atoi(argv[1]);
    const int strokes = std::atoi(argv[2]);
    const int points = std::atoi(argv[3]);
    const int32_t maxNumber = argc == 6 ? std::atoi(argv[5]) : 10000;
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
        s.Strokes.resize(std::size_t(strokes));
        s.StrokeCount = strokes;
        for (int j = 0; j < strokes; ++j) {
            TGisStroke& k = s.Strokes[std::size_t(j)];
            k.Kind = uint8_t((i + j) % 4);
            k.Points.resize(std::size_t(points + j % 2));
            k.PointCount = int32_t(k.Points.size());
            for (TPoint& p : k.Points)
                p = {coord(rng), coord(rng)};
            UpdateStrokeBounds(k);
        }
    }
    const TFileResult r = WriteLibrary(argv[4], lib);
    if (!r.Ok) {
        std::fprintf(stderr, "bench_make_library: %s\n", r.Message.c_str());
        return 1;
    }
    return 0;
}
