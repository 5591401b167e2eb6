// The randomization test of the Mantel statistic on 2,000 units with 999
// randomized runs: every relabelling drawn from the run's generator and its
// cross-product sum gathered against the packed triangle, in the batches the
// library uses. Target: under 1 s (R vegan's mantel takes about 106 s for the
// same size on this class of machine). The partial test's double sweep is
// measured too.
#include "matcorrtest7/MantelStatistics.h"
#include "matcorrtest7/PermutationSweep.h"

#include "calc/Random.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <vector>

namespace {

struct Inputs {
    std::int32_t n;
    std::vector<float> x;    // full, symmetric
    std::vector<float> y, c; // packed lower triangles

    explicit Inputs(std::int32_t units) : n(units) {
        std::mt19937 gen(20261213);
        std::uniform_real_distribution<float> u(0.0f, 1.0f);
        const std::size_t pairs = static_cast<std::size_t>(n) * (n - 1) / 2;
        x.assign(static_cast<std::size_t>(n) * n, 0.0f);
        for (std::int32_t j = 0; j < n; ++j)
            for (std::int32_t i = j + 1; i < n; ++i)
                x[i + static_cast<std::size_t>(j) * n] = x[j + static_cast<std::size_t>(i) * n] = u(gen);
        y.resize(pairs);
        c.resize(pairs);
        for (float& v : y)
            v = u(gen);
        for (float& v : c)
            v = u(gen);
    }
};

void randomizedRuns(benchmark::State& state, bool partial) {
    const std::int32_t n = static_cast<std::int32_t>(state.range(0));
    const std::int32_t runs = 999, batch = 64;
    static const Inputs in(2000);
    const Inputs& data = n == 2000 ? in : Inputs(n);
    matcorrtest::PermutationSweep sweep(data.x.data(), n, data.y.data(), partial ? data.c.data() : nullptr);
    std::vector<std::int32_t> perms(static_cast<std::size_t>(batch) * n), work(n);
    std::vector<double> sy(batch), sc(batch);
    for (auto _ : state) {
        calc::RANDSTATE = calc::RandState{};
        std::int32_t seed = -4321, s1 = 0, s2 = 0, s3 = 0;
        calc::UNIFRAND(seed, s1, s2, s3);
        double total = 0;
        for (std::int32_t first = 0; first < runs; first += batch) {
            const std::int32_t count = std::min(batch, runs - first);
            for (std::int32_t k = 0; k < count; ++k)
                matcorrtest::PERMUTEDIST(perms.data() + static_cast<std::size_t>(k) * n, work.data(), n, s1,
                                         s2, s3);
            sweep.evaluate(perms.data(), count, sy.data(), partial ? sc.data() : nullptr);
            for (std::int32_t k = 0; k < count; ++k)
                total += sy[k];
        }
        benchmark::DoNotOptimize(total);
    }
}

void BM_MantelRandomization(benchmark::State& state) {
    randomizedRuns(state, false);
}
void BM_PartialMantelRandomization(benchmark::State& state) {
    randomizedRuns(state, true);
}

BENCHMARK(BM_MantelRandomization)->Arg(2000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PartialMantelRandomization)->Arg(2000)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

namespace {

// One relabelling's sum on one thread: the cost per randomized run.
void BM_OnePermutedSum(benchmark::State& state) {
    static const Inputs in(2000);
    std::vector<std::int32_t> perm(2000);
    for (std::int32_t i = 0; i < 2000; ++i)
        perm[i] = i;
    std::shuffle(perm.begin(), perm.end(), std::mt19937(7));
    for (auto _ : state) {
        double sy = 0, sc = 0;
        matcorrtest::permutedCrossSums(in.x.data(), 2000, perm.data(), in.y.data(), nullptr, sy, sc);
        benchmark::DoNotOptimize(sy);
    }
}
BENCHMARK(BM_OnePermutedSum)->Unit(benchmark::kMillisecond);

} // namespace

namespace {

// Four relabellings sharing one sweep, on one thread.
void BM_FourPermutedSums(benchmark::State& state) {
    static const Inputs in(2000);
    std::vector<std::vector<std::int32_t>> perms(4, std::vector<std::int32_t>(2000));
    std::mt19937 gen(7);
    for (auto& p : perms) {
        for (std::int32_t i = 0; i < 2000; ++i)
            p[i] = i;
        std::shuffle(p.begin(), p.end(), gen);
    }
    const std::int32_t* ptr[4] = {perms[0].data(), perms[1].data(), perms[2].data(), perms[3].data()};
    for (auto _ : state) {
        double sy[4];
        matcorrtest::permutedCrossSumsBlock(in.x.data(), 2000, ptr, 4, in.y.data(), nullptr, sy, nullptr);
        benchmark::DoNotOptimize(sy);
    }
}
BENCHMARK(BM_FourPermutedSums)->Unit(benchmark::kMillisecond);

} // namespace
