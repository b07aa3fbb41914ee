// glbtool catalogue's work on a 10 000-symbol library: read the file, draw
// every symbol by the renderer of its kind with its texts on A4 pages, and
// write the PDF whole.
#include "report/Catalogue.h"
#include "library/LibraryFile.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QPdfWriter>
#include <QSaveFile>
#include <QTemporaryDir>

#include <cstring>
#include <string>

namespace {

constexpr int SymbolCount = 10000;

// Area, point and line signs in turn, each with a few strokes like the
// example library's (a stem, an oval, a tick), names in Cyrillic.
TGisSymbols MakeLibrary()
{
    TGisSymbols lib;
    std::memcpy(lib.Signature, "GISSYMBOL6", 10);
    for (int i = 0; i < SymbolCount; ++i) {
        TGisSymbol s;
        const std::string name = "\xCB\xB3\xF1 \xF5\xE2\xEE\xE9\xED\xE8\xE9 " + std::to_string(i);  // "Ліс хвойний N"
        std::memcpy(s.Name, name.data(), name.size());
        s.Kind = uint8_t(i % 3);
        s.Length = s.Kind == 2 ? 1000 : 500;
        s.Height = s.Kind == 2 ? 100 : 500;
        s.Code = 1000 + i;
        s.Number = i;
        s.Group = i % 16;
        s.ScaleFrom = 500;
        s.ScaleTo = 10000;
        TGisStroke stem = MakeStroke(skPolyline, {{0, -110}, {0, 110}});
        stem.PenWidth = 15;
        stem.PenColor = 0x28791E;
        TGisStroke crown = MakeStroke(skOval, {{-55, -15}, {55, 95}});
        crown.PenWidth = 15;
        TGisStroke tick = MakeStroke(skPolyline, {{-60, -10}, {0, 110}, {60, -10}});
        tick.PenWidth = 15;
        s.Strokes = {stem, crown, tick};
        s.StrokeCount = 3;
        lib.Items.push_back(std::move(s));
    }
    lib.Count = SymbolCount;
    return lib;
}

void BM_Catalogue10000(benchmark::State& state)
{
    QTemporaryDir dir;
    const std::string libraryFile = QFile::encodeName(dir.filePath("big.glb")).toStdString();
    if (!WriteLibrary(libraryFile, MakeLibrary()).Ok) {
        state.SkipWithError("cannot write the library");
        return;
    }
    int pages = 0;
    int64_t bytes = 0;
    for (auto _ : state) {
        TGisSymbols lib;
        if (!ReadLibrary(libraryFile, lib, false).Ok) {
            state.SkipWithError("cannot read the library");
            return;
        }
        QSaveFile out(dir.filePath("catalogue.pdf"));
        out.open(QIODevice::WriteOnly);
        {
            QPdfWriter pdf(&out);
            pdf.setResolution(600);
            TCatalogueOptions options;
            options.Heading = "big.glb";
            pages = PrintCatalogue(lib, {}, options, pdf);
        }
        out.commit();
        bytes = QFile(dir.filePath("catalogue.pdf")).size();
    }
    state.counters["pages"] = pages;
    state.counters["pages/s"] = benchmark::Counter(double(pages), benchmark::Counter::kIsIterationInvariantRate);
    state.counters["MB"] = double(bytes) / 1e6;
}

}  // namespace

BENCHMARK(BM_Catalogue10000)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);
