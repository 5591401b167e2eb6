#include "accumcurves7/SpeciesAccumulation.h"

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

namespace {

using namespace accumcurves;

// Units x species, column-major, species of graded frequency (about 1 to
// 30 percent of the units), every unit holding at least one species.
std::vector<float> community(int n, int s) {
    std::mt19937 gen(42);
    std::uniform_real_distribution<float> u(0.0f, 1.0f);
    std::vector<float> v(static_cast<std::size_t>(n) * s, 0.0f);
    for (int j = 0; j < s; ++j) {
        const float p = 0.01f + 0.29f * static_cast<float>(j) / static_cast<float>(s);
        for (int i = 0; i < n; ++i)
            if (u(gen) < p)
                v[static_cast<std::size_t>(j) * n + i] = 1.0f + 9.0f * u(gen);
    }
    for (int i = 0; i < n; ++i)
        v[static_cast<std::size_t>(s - 1) * n + i] += 1.0f;
    return v;
}

void BM_SpeciesCurve(benchmark::State& state) {
    const int n = 2000, s = 300, reps = 500;
    const std::vector<float> v = community(n, s);
    const SpeciesAccumulation engine(v.data(), n, s);
    const bool withDistance = state.range(0) != 0;
    std::optional<ProfileDistance> d;
    if (withDistance)
        d.emplace(1, engine.columnMeans(), engine.columnRanges());
    for (auto _ : state) {
        AccumulationResult r;
        engine.run(static_cast<Resampling>(state.range(1)), reps, d, 7, r);
        benchmark::DoNotOptimize(r.speciesMean.data());
    }
}
// Arguments: distance curve (0 no, 1 Sorensen); 0 without, 1 with replacement.
BENCHMARK(BM_SpeciesCurve)->Args({0, 0})->Args({0, 1})->Args({1, 0})->Unit(benchmark::kMillisecond);

} // namespace
