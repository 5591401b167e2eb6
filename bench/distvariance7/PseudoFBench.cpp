// The permutational MANOVA test on 2,000 rows: one factor of 4 levels and
// 999 permutations (the reference case of the speed target: under 2 s),
// with the default worker threads and on the calling thread alone; and the
// two-way design, which sums three groupings in the same sweep.
#include "distvariance7/PseudoF.h"

#include "calc/Random.h"
#include "calc/TextFile.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// Squared Euclidean distances among n rows of 10 smooth variables.
std::vector<float> triangle(int n) {
    std::vector<float> t;
    t.reserve(static_cast<std::size_t>(n) * static_cast<std::size_t>(n - 1) / 2);
    const auto value = [](int i, int k) { return std::sin(0.37 * i * (k + 1)) + 0.1 * (i % 4) * k; };
    for (int i = 1; i < n; ++i)
        for (int j = 0; j < i; ++j) {
            double s = 0;
            for (int k = 0; k < 10; ++k) {
                const double d = value(i, k) - value(j, k);
                s += d * d;
            }
            t.push_back(static_cast<float>(s));
        }
    return t;
}

void runTest(benchmark::State& state, int design, int threads) {
    const int n = 2000;
    static const std::vector<float> tri = triangle(n);
    std::vector<std::int32_t> a0(n), b0(n);
    for (int i = 0; i < n; ++i) {
        a0[static_cast<std::size_t>(i)] = 1 + i % 4;
        b0[static_cast<std::size_t>(i)] = 1 + (i / 4) % 5;
    }
    const std::string out =
        std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") + "/dvbench.txt";
    for (auto _ : state) {
        calc::RANDSTATE = calc::RandState{};
        distvariance::RandStreams rng;
        std::int32_t seed = -1234;
        calc::UNIFRAND(seed, rng.s1, rng.s2, rng.s3);
        std::vector<std::int32_t> a = a0, b = b0;
        distvariance::PseudoFInput in;
        in.n = n;
        in.design = design;
        in.triangle = tri.data();
        in.a = &a;
        in.b = design == 1 ? nullptr : &b;
        in.levelsA = 4;
        in.levelsB = design == 1 ? 0 : 5;
        in.runs = 999;
        in.threads = threads;
        calc::TextFile text;
        text.open(out, calc::TextFile::Mode::Write);
        distvariance::PseudoFResult r;
        if (distvariance::PSEUDOF(in, rng, text, r) != 0)
            state.SkipWithError("test failed");
        benchmark::DoNotOptimize(r.count[0]);
    }
    std::remove(out.c_str());
}

void BM_OneWay2000Rows999Runs(benchmark::State& state) {
    runTest(state, 1, 0);
}
void BM_OneWay2000Rows999RunsOneThread(benchmark::State& state) {
    runTest(state, 1, 1);
}
void BM_TwoWay2000Rows999Runs(benchmark::State& state) {
    runTest(state, 2, 0);
}

BENCHMARK(BM_OneWay2000Rows999Runs)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_OneWay2000Rows999RunsOneThread)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_TwoWay2000Rows999Runs)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

} // namespace
