// One iteration of the scaling's steepest descent on a large sparse table,
// where most pairs of rows share no species: their Sorensen dissimilarity is
// 1, so one tie block holds nearly all pairs and, with the primary
// treatment of ties, every iteration sorts that block again by distance.
// 5,000 and 10,000 rows of 300 species, counts in 3 % of the cells
// (rankscalingbench::sparseCounts), 2 axes from a random start:
//   - Ranking: the ranking of the dissimilarities (the sort before the
//     first iteration), on all cores;
//   - Iterations/n/i: a dimension run of i iterations on the ranked pairs
//     (each iteration: distances, tie-block sort and monotone fit, stress,
//     gradient, step); the run's first iteration also finds the tie blocks
//     and first touches its work storage. i = 1 is one iteration; the time
//     of 6 less that of 1, over 5, is the cost of each further iteration.
//
//   build/bench/bench_rankscaling7 --benchmark_filter=LargeTable
//
// Beside vegan's monoMDS (vegan 2.6.4, R 4.x, this machine) on the same
// table (written by the same sequence), Bray-Curtis from vegdist, primary
// ties (weakties = TRUE), 2 axes from a random start, with maxit = 1 (its
// ordering of the dissimilarities and one iteration) and maxit = 6 (the
// difference over five is its cost per iteration); see FIGURES.md for the
// figures side by side.
#include "SparseCounts.h"

#include "calc/Distances.h"
#include "calc/Random.h"
#include "calc/TextFile.h"
#include "rankscaling7/RankSort.h"
#include "rankscaling7/ScalingKernel.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace rankscaling;

constexpr int Species = 300;

// Sorensen dissimilarities of the table in packed order; empty when the
// measure failed.
std::vector<float> sorensen(int n) {
    std::vector<float> x = rankscalingbench::sparseCounts(n, Species);
    std::vector<std::string> names(static_cast<std::size_t>(Species), std::string(12, ' '));
    std::vector<float> packed(static_cast<std::size_t>(n) * static_cast<std::size_t>(n - 1) / 2);
    std::string measure;
    std::int32_t request = 0;
    std::vector<double> stats(static_cast<std::size_t>(Species));
    if (calc::DISTMATRIX(1, x.data(), n, Species, packed.data(), 0, names, measure, std::string(Species, 'Q'),
                         request, stats.data()) != 0)
        packed.clear();
    return packed;
}

std::int32_t threads() {
    return static_cast<std::int32_t>(std::max(1u, std::thread::hardware_concurrency()));
}

// Ranks `delta` in place; ids receives each position's pair identifier.
void rank(std::vector<float>& delta, std::vector<std::int32_t>& ids, int n) {
    const auto pairs = static_cast<std::int32_t>(delta.size());
    std::vector<std::int32_t> index(delta.size());
    RankSort sort;
    sort.sort(delta.data(), index.data(), pairs, threads());
    std::vector<std::int32_t> packedIds(delta.size());
    std::size_t p = 0;
    for (int i = 2; i <= n; ++i)
        for (int j = 1; j < i; ++j)
            packedIds[p++] = i * n + j;
    ids.resize(delta.size());
    for (std::size_t q = 0; q < delta.size(); ++q)
        ids[q] = packedIds[static_cast<std::size_t>(index[q] - 1)];
}

class NoObserver : public IterationObserver {
  public:
    std::int32_t beforeIteration(std::int32_t) override { return 0; }
    std::int32_t afterStress(std::int32_t, float) override { return 0; }
};

void BM_LargeTableRanking(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const std::vector<float> packed = sorensen(n);
    if (packed.empty()) {
        state.SkipWithError("dissimilarities failed");
        return;
    }
    std::vector<float> delta;
    std::vector<std::int32_t> ids;
    for (auto _ : state) {
        state.PauseTiming();
        delta = packed;
        state.ResumeTiming();
        rank(delta, ids, n);
        benchmark::DoNotOptimize(ids.data());
    }
    state.counters["pairs"] = static_cast<double>(packed.size());
}
BENCHMARK(BM_LargeTableRanking)
    ->Arg(5000)
    ->Arg(10000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_LargeTableIterations(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0)), k = 2;
    std::vector<float> delta = sorensen(n);
    if (delta.empty()) {
        state.SkipWithError("dissimilarities failed");
        return;
    }
    std::vector<std::int32_t> ids;
    rank(delta, ids, n);
    const auto pairs = static_cast<std::int32_t>(delta.size());
    const auto tied = static_cast<double>(std::count(delta.begin(), delta.end(), delta.back()));
    DimensionWork work;
    work.allocate(n, k, pairs, false, true);
    std::vector<float> start(static_cast<std::size_t>(n) * k), config(start.size());
    std::int32_t seed = -71, s1 = 0, s2 = 0, s3 = 0;
    for (float& v : start)
        v = 100.0f * calc::UNIFRAND(seed, s1, s2, s3);
    DimensionSettings settings;
    settings.maxIterations = static_cast<std::int32_t>(state.range(1));
    settings.tieMode = 1;
    NoObserver observer;
    calc::TextFile out;
    out.open("/dev/null", calc::TextFile::Mode::Write);
    for (auto _ : state) {
        state.PauseTiming();
        config = start;
        decodePairRows(ids.data(), n, work.rows.data(), 0, pairs);
        state.ResumeTiming();
        DimensionResult res;
        dimensionRunOnRows(config.data(), n, k, delta.data(), work.rows.data(), pairs, settings, work,
                           observer, out, res);
        benchmark::DoNotOptimize(res.stress);
        if (res.iterations != settings.maxIterations)
            state.SkipWithError("the run stopped early");
    }
    state.counters["pairs"] = static_cast<double>(pairs);
    state.counters["largest tie block"] = tied;
}
BENCHMARK(BM_LargeTableIterations)
    ->Args({5000, 1})
    ->Args({5000, 6})
    ->Args({10000, 1})
    ->Args({10000, 6})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace
