// The preparation of one scaling run on a dense table, for the weights
// the progress bar gives its parts: the distances, and the ranking of the
// dissimilarities on 1, 2, 4 and 8 threads. 5,400 plots of 20 species,
// counts 1..20 from a fixed linear congruential sequence (the table of the
// program's pace test); Sorensen; 14.6 million pairs. Then the writing of
// ranked dissimilarities one a line, as run 1 of several writes them for the
// runs after it.
//
//   build/bench/bench_rankscaling7 --benchmark_filter='DenseTable|DissimilarityLines'
//
// Wall time and the process's processor time (all threads) are both
// reported: on an idle machine the wall time of the threaded parts is what
// the user waits for, the processor time what they cost.
#include "SparseCounts.h"

#include "calc/Distances.h"
#include "calc/TextFile.h"
#include "rankscaling7/RankSort.h"
#include "rankscaling7/ScalingKernel.h"
#include "rankscaling7/ValueLines.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace rankscaling;

constexpr int Rows = 5400, Species = 20;

// Counts 1..20, column by column in memory, drawn row by row.
std::vector<float> denseCounts(int rows = Rows) {
    std::vector<float> x(static_cast<std::size_t>(rows) * Species);
    std::uint32_t state = 12345;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < Species; ++c) {
            state = state * 1664525u + 1013904223u;
            x[static_cast<std::size_t>(c) * rows + r] = static_cast<float>(1 + (state >> 24) % 20);
        }
    return x;
}

bool sorensen(std::vector<float>& x, std::vector<float>& packed, int rows = Rows, int species = Species) {
    std::vector<std::string> names(static_cast<std::size_t>(species), std::string(12, ' '));
    packed.assign(static_cast<std::size_t>(rows) * (rows - 1) / 2, 0.0f);
    std::string measure;
    std::int32_t request = 0;
    std::vector<double> stats(static_cast<std::size_t>(species));
    return calc::DISTMATRIX(1, x.data(), rows, species, packed.data(), 0, names, measure,
                            std::string(static_cast<std::size_t>(species), 'Q'), request, stats.data()) == 0;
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
    // In the run's own kind of storage.
    calc::LargeVector<float> delta(packed.size());
    calc::LargeVector<std::int32_t> index(packed.size());
    for (auto _ : state) {
        state.PauseTiming();
        std::copy(packed.begin(), packed.end(), delta.begin());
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

// The storage of the table's pairs first written, as the run sets it up:
// the dissimilarities, the distances, the disparities and the pairs' rows,
// a four-byte entry per pair each, a slice at a time.
void BM_NewPairStorage(benchmark::State& state) {
    const auto pairs = static_cast<std::size_t>(Rows) * (Rows - 1) / 2;
    for (auto _ : state) {
        calc::LargeVector<float> delta, distances, disparities;
        calc::LargeVector<PairRows> rows;
        const auto none = [](double) {};
        fillInSlices(delta, pairs, 0.0f, none);
        fillInSlices(distances, pairs, 0.0f, none);
        fillInSlices(disparities, pairs, 0.0f, none);
        fillInSlices(rows, pairs, PairRows{0, 0}, none);
        benchmark::DoNotOptimize(rows.data());
    }
    state.counters["per_byte"] =
        benchmark::Counter(static_cast<double>(pairs * 4 * sizeof(float)),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_NewPairStorage)
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MeasureProcessCPUTime();

// The ranked Sorensen dissimilarities of 2,000 rows written one a line to
// a scratch file (closed, so its last block is written too): two million
// lines. Argument 0: the dense table (nearly every line nine significant
// digits); 1: the sparse survey of the large-run watch, 300 species, 3 %
// of the cells present (nearly every pair shares no species: a line "1").
void BM_RankedDissimilarityLines(benchmark::State& state) {
    constexpr int LineRows = 2000, SparseSpecies = 300;
    const bool sparse = state.range(0) == 1;
    std::vector<float> x =
        sparse ? rankscalingbench::sparseCounts(LineRows, SparseSpecies) : denseCounts(LineRows);
    std::vector<float> ranked;
    if (!sorensen(x, ranked, LineRows, sparse ? SparseSpecies : Species)) {
        state.SkipWithError("dissimilarities failed");
        return;
    }
    std::sort(ranked.begin(), ranked.end());
    const std::string file = (std::filesystem::temp_directory_path() /
                              ("tavrel-bench-dissim-" + std::to_string(::getpid()) + ".tmp"))
                                 .string();
    for (auto _ : state) {
        calc::TextFile out;
        if (!out.open(file, calc::TextFile::Mode::Write) ||
            !rankscaling::writeValueLines(out, ranked.data(), static_cast<std::int64_t>(ranked.size())) ||
            !out.close())
            state.SkipWithError("the scratch file could not be written");
    }
    std::error_code ec;
    std::filesystem::remove(file, ec);
    state.counters["per_line"] =
        benchmark::Counter(static_cast<double>(ranked.size()),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_RankedDissimilarityLines)
    ->Arg(0)
    ->Arg(1)
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MeasureProcessCPUTime();

} // namespace
