// Cost of judging a randomized run's configuration for degeneracy (the
// minimum spanning tree of its points, O(n^2 k)), made once per dimension
// run of each randomized run: 500 to 4,000 points in 3 dimensions, against
// the 2-dimensional run on 500 rows of bench_rankscaling7
// (BM_OneRun500Rows2D), whose every iteration alone visits all n^2/2 pairs.
#include "rankscaling7/DegenerateSolution.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

namespace {

void BM_FusedClumps3D(benchmark::State& state) {
    const auto n = static_cast<std::int32_t>(state.range(0));
    constexpr std::int32_t k = 3;
    std::uint32_t s = 12345u;
    std::vector<float> x(static_cast<std::size_t>(n) * k);
    for (float& v : x) {
        s = s * 1664525u + 1013904223u;
        v = static_cast<float>(s >> 8) / static_cast<float>(1u << 24);
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(rankscaling::fusedClumps(x.data(), n, k));
}
BENCHMARK(BM_FusedClumps3D)->Arg(500)->Arg(2000)->Arg(4000)->Unit(benchmark::kMillisecond);

} // namespace
