// The preparation of one scaling run on a dense table, for the weights
// the progress bar gives its parts: the distances, and the ranking of the
// dissimilarities on 1, 2, 4 and 8 threads. 5,400 plots of 20 species,
// counts 1..20 from a fixed linear congruential sequence (the table of the
// program's pace test); Sorensen; 14.6 million pairs.
//
//   build/bench/bench_rankscaling7 --benchmark_filter=DenseTable
//
// Wall time and the process's processor time (all threads) are both
// reported: on an idle machine the wall time of the threaded parts is what
// the user waits for, the processor time what they cost.
#include "calc/Distances.h"
#include "rankscaling7/RankSort.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using namespace rankscaling;

constexpr int Rows = 5400, Species = 20;

// Counts 1..20, column by column in memory, drawn row by row.
std::vector<float> denseCounts() {
    std::vector<float> x(static_cast<std::size_t>(Rows) * Species);
    std::uint32_t state = 12345;
    for (int r = 0; r < Rows; ++r)
        for (int c = 0; c < Species; ++c) {
            state = state * 1664525u + 1013904223u;
            x[static_cast<std::size_t>(c) * Rows + r] = static_cast<float>(1 + (state >> 24) % 20);
        }
    return x;
}

bool sorensen(std::vector<float>& x, std::vector<float>& packed) {
    std::vector<std::string> names(static_cast<std::size_t>(Species), std::string(12, ' '));
    packed.assign(static_cast<std::size_t>(Rows) * (Rows - 1) / 2, 0.0f);
    std::string measure;
    std::int32_t request = 0;
    std::vector<double> stats(static_cast<std::size_t>(Species));
    return calc::DISTMATRIX(1, x.data(), Rows, Species, packed.data(), 0, names, measure,
                            std::string(Species, 'Q'), request, stats.data()) == 0;
}

void BM_DenseTableDistances(benchmark::State& state) {
    std::vector<float> x = denseCounts(), packed;
    for (auto _ : state)
        if (!sorensen(x, packed))
            state.SkipWithError("dissimilarities failed");
}
BENCHMARK(BM_DenseTableDistances)
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MeasureProcessCPUTime();

void BM_DenseTableRanking(benchmark::State& state) {
    std::vector<float> x = denseCounts(), packed;
    if (!sorensen(x, packed)) {
        state.SkipWithError("dissimilarities failed");
        return;
    }
    const auto pairs = static_cast<std::int32_t>(packed.size());
    std::vector<float> delta;
    std::vector<std::int32_t> index(packed.size());
    for (auto _ : state) {
        state.PauseTiming();
        delta = packed;
        state.ResumeTiming();
        RankSort sort;
        sort.sort(delta.data(), index.data(), pairs, static_cast<std::int32_t>(state.range(0)));
        benchmark::DoNotOptimize(index.data());
    }
}
BENCHMARK(BM_DenseTableRanking)
    ->Arg(1)
    ->Arg(2)
    ->Arg(4)
    ->Arg(8)
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MeasureProcessCPUTime();

} // namespace
