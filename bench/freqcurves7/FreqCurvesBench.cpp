#include "freqcurves7/KernelDensity.h"
#include "freqcurves7/VarStats.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

namespace {

using namespace freqcurves;

std::vector<float> lognormalData(std::size_t n) {
    std::mt19937 gen(42);
    std::lognormal_distribution<float> d(2.0f, 0.8f);
    std::vector<float> v(n);
    for (float& x : v)
        x = d(gen);
    return v;
}

// Sort (VARSTATS) and 101 grid rows x 4 widths, as the continuous path does
// after the widths are chosen (on as many threads as the machine offers, up
// to 8).
void BM_KernelCurves(benchmark::State& state) {
    const std::vector<float> data = lognormalData(static_cast<std::size_t>(state.range(0)));
    const std::int32_t n = static_cast<std::int32_t>(data.size());
    const std::int32_t steps = 100;
    for (auto _ : state) {
        std::vector<float> x = data;
        VarStatsResult s;
        VARSTATS(x.data(), n, s, nullptr);
        const float range = s.maximum - s.minimum;
        const float widths[4] = {0.05f * range, normalOptimalWidth(s.sd, n), 0.6f * s.sd / 0.6745f,
                                 0.15f * range};
        const KernelDensity kd(x.data(), n);
        const float step = range / steps;
        std::vector<float> grid(steps + 1), table(static_cast<std::size_t>(steps + 1) * 4u);
        float at = s.minimum;
        for (float& g : grid) {
            g = at;
            at += step;
        }
        kernelRows(kd, grid.data(), widths, 0, steps + 1, table.data(), 4);
        benchmark::DoNotOptimize(table.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_KernelCurves)->Arg(1000000)->Arg(2000000)->Unit(benchmark::kMillisecond);

// The 100 trial widths of the cross-validation over a 999-value variable
// (the largest one used whole).
void BM_CrossValidation(benchmark::State& state) {
    std::vector<float> x = lognormalData(999);
    VarStatsResult s;
    VARSTATS(x.data(), 999, s, nullptr);
    const float range = s.maximum - s.minimum;
    for (auto _ : state) {
        const CrossValidation cv(x.data(), 999);
        double best = 9.9e30;
        for (int a = 1; a <= 100; ++a)
            best = std::min(best, cv.score(static_cast<float>(a) * range / 100.0f));
        benchmark::DoNotOptimize(best);
    }
}
BENCHMARK(BM_CrossValidation)->Unit(benchmark::kMillisecond);

} // namespace

namespace {

// The sort of the statistics pass alone, for the share of the curves' time.
void BM_SortOnly(benchmark::State& state) {
    const std::vector<float> data = lognormalData(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        std::vector<float> x = data;
        freqcurves::VarStatsResult s;
        freqcurves::VARSTATS(x.data(), static_cast<std::int32_t>(x.size()), s, nullptr);
        benchmark::DoNotOptimize(s);
    }
}
BENCHMARK(BM_SortOnly)->Arg(1000000)->Unit(benchmark::kMillisecond);

} // namespace
