// The duplicate-name check of a 100,000 x 100 matrix whose row names hold
// 10 duplicates: the row names and the column names searched, and the
// grid of the names window built from the findings, as Tools > Find
// Duplicate Names > Rows and Columns does.
#include "matrix/core/NameCheckReport.h"
#include "matrix/core/NameSearch.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

using namespace tavrel::app;

std::vector<std::string> rowNames(std::size_t n, std::size_t duplicates) {
    std::vector<std::string> names;
    names.reserve(n);
    for (std::size_t i = 0; i < n; ++i)
        names.push_back("Plot" + std::to_string(i + 1));
    // Ten names repeated far from where they first stand.
    for (std::size_t k = 0; k < duplicates; ++k)
        names[n - 1 - k * 7919] = names[k * 4999];
    return names;
}

void BM_DuplicateNamesRowsAndColumns(benchmark::State& state) {
    const std::size_t rows = static_cast<std::size_t>(state.range(0));
    const std::vector<std::string> names = rowNames(rows, 10);
    std::vector<std::string> columns;
    for (int c = 0; c < 100; ++c)
        columns.push_back("Sp" + std::to_string(c + 1));
    std::vector<NamePair> pairs;
    std::uint64_t count = 0;
    for (auto _ : state) {
        NameSearch::FindDuplicates(names, pairs, count);
        NameCheckGrid grid = NameCheckReport::Duplicates("Main", "Plot", true, names, pairs, count);
        benchmark::DoNotOptimize(grid.rows.data());
        NameSearch::FindDuplicates(columns, pairs, count);
        benchmark::DoNotOptimize(pairs.data());
    }
    NameSearch::FindDuplicates(names, pairs, count);
    state.counters["duplicates"] = static_cast<double>(count);
}
BENCHMARK(BM_DuplicateNamesRowsAndColumns)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_UnmatchedNames(benchmark::State& state) {
    const std::size_t rows = static_cast<std::size_t>(state.range(0));
    const std::vector<std::string> a = rowNames(rows, 0);
    std::vector<std::string> b = a;
    b.push_back("Extra");
    for (auto _ : state)
        benchmark::DoNotOptimize(NameSearch::FindUnmatched(a, b).size());
}
BENCHMARK(BM_UnmatchedNames)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
