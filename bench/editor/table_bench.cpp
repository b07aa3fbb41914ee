// The symbol table over 10 000 symbols: a sort by code (the click on the
// column's header) and a typed filter, through the proxy the window uses.
#include "editor/SymbolTableModel.h"
#include "editor/editing/DeletionMarks.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <random>

namespace {

// The fixed seed gives both benchmarks the same library on every run. Codes are drawn from 0 to
// 999999, so the rows do not start in code order and two symbols may share a code.
TGisSymbols TenThousand()
{
    TGisSymbols library;
    std::mt19937 random(11);
    for (int i = 0; i < 10000; ++i) {
        TGisSymbol s;
        const std::string name = "symbol " + std::to_string(i);
        // Only the characters are copied, without a terminating zero; the longest name, "symbol
        // 9999", takes 11 bytes.
        std::memcpy(s.Name, name.data(), name.size());
        s.Code = int32_t(random() % 1000000);
        s.Number = i;
        library.Items.push_back(s);
    }
    library.Count = int32_t(library.Items.size());
    return library;
}

void BM_SortTenThousandByCode(benchmark::State& state)
{
    const TGisSymbols library = TenThousand();
    const TDeletionMarks marks;
    TSymbolTableModel model(library, marks);
    TSymbolTableFilter filter(library);
    filter.setSourceModel(&model);
    bool ascending = true;
    for (auto _ : state) {
        // The direction flips on each pass, so no sort asks for the order the previous one left.
        filter.sort(TSymbolTableModel::Code, ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
        ascending = !ascending;
        benchmark::DoNotOptimize(filter.rowCount());
    }
}
BENCHMARK(BM_SortTenThousandByCode)->Unit(benchmark::kMillisecond);

void BM_FilterTenThousandByText(benchmark::State& state)
{
    const TGisSymbols library = TenThousand();
    const TDeletionMarks marks;
    TSymbolTableModel model(library, marks);
    TSymbolTableFilter filter(library);
    filter.setSourceModel(&model);
    bool set = true;
    for (auto _ : state) {
        // Passes alternate between "77" and an empty text, so the reported time is the mean of
        // both changes and no pass repeats the text already set.
        filter.SetText(set ? QStringLiteral("77") : QString());
        set = !set;
        benchmark::DoNotOptimize(filter.rowCount());
    }
}
BENCHMARK(BM_FilterTenThousandByText)->Unit(benchmark::kMillisecond);

}  // namespace
