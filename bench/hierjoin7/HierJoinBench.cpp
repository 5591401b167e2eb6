// The fusion cycles of the clustering library with group average linkage
// (the target: comparable with R's hclust, about 0.1 s for 2,000 rows on
// this class of machine) on 2,000 and 10,000 random points, with the
// closest pair from cached row minima; and, for 2,000 rows only, the same
// clustering with the full scan of every cycle that it replaces.
#include "hierjoin7/ClosestPair.h"
#include "hierjoin7/FusionCycle.h"
#include "hierjoin7/Linkage.h"

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

namespace {

// Squared Euclidean distances among n random points in 10 dimensions.
const std::vector<float>& distances(std::int32_t n) {
    static std::vector<float> cache;
    static std::int32_t cachedN = 0;
    if (cachedN == n)
        return cache;
    std::mt19937 gen(20261213);
    std::uniform_real_distribution<float> u(0.0f, 100.0f);
    const int m = 10;
    std::vector<float> x(static_cast<std::size_t>(n) * m);
    for (float& v : x)
        v = u(gen);
    cache.assign(static_cast<std::size_t>(n) * static_cast<std::size_t>(n), 0.0f);
    for (std::int32_t a = 0; a < n; ++a)
        for (std::int32_t b = a + 1; b < n; ++b) {
            float s = 0.0f;
            for (int v = 0; v < m; ++v) {
                const float d =
                    x[static_cast<std::size_t>(a) * m + v] - x[static_cast<std::size_t>(b) * m + v];
                s += d * d;
            }
            cache[static_cast<std::size_t>(a) * n + b] = s;
            cache[static_cast<std::size_t>(b) * n + a] = s;
        }
    cachedN = n;
    return cache;
}

void fillState(hierjoin::ClusterState& s, std::int32_t n) {
    s.n = n;
    s.m = 0;
    const std::vector<float>& full = distances(n);
    s.allocateDistances();
    for (std::int32_t a = 1; a <= n; ++a)
        for (std::int32_t b = a + 1; b <= n; ++b)
            s.set(a, b,
                  full[static_cast<std::size_t>(a - 1) * static_cast<std::size_t>(n) +
                       static_cast<std::size_t>(b - 1)]);
    s.rowTotals.assign(static_cast<std::size_t>(n) + 1, 0.0f);
    s.startGroups();
}

void BM_GroupAverageCached(benchmark::State& state) {
    const auto n = static_cast<std::int32_t>(state.range(0));
    hierjoin::ClusterState s;
    for (auto _ : state) {
        state.PauseTiming();
        fillState(s, n);
        state.ResumeTiming();
        hierjoin::ClosestPairCache pairs;
        pairs.reset(s);
        float beta = 0.0f, objective = 0.0f;
        hierjoin::Fusion f;
        for (std::int32_t t = 1; t < n; ++t)
            hierjoin::fuseClosest(s, pairs, 4, 4, beta, objective, f);
        benchmark::DoNotOptimize(objective);
    }
}
BENCHMARK(BM_GroupAverageCached)->Arg(2000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_GroupAverageFullScan(benchmark::State& state) {
    const auto n = static_cast<std::int32_t>(state.range(0));
    hierjoin::ClusterState s;
    for (auto _ : state) {
        state.PauseTiming();
        fillState(s, n);
        state.ResumeTiming();
        float beta = 0.0f, objective = 0.0f;
        for (std::int32_t t = 1; t < n; ++t) {
            std::int32_t i = 0, j = 0, status = 0;
            float d = 0.0f;
            hierjoin::CLOSESTPAIR(s, i, j, d, status);
            objective += d / 2.0f;
            hierjoin::LINKUPDATE(i, j, s, 4, 4, beta, status);
            hierjoin::MERGEGROUPS(s, i, j);
        }
        benchmark::DoNotOptimize(objective);
    }
}
BENCHMARK(BM_GroupAverageFullScan)->Arg(2000)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
