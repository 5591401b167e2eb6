// Bray-Curtis distances of a 2,000 x 300 community matrix into the packed
// triangle (the target: well under 0.1 s, against about 0.8 s for R vegan's
// vegdist on the same data), and the full square version for comparison.
#include "calc/Distances.h"

#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

namespace {

struct Community {
    int32_t n, m;
    std::vector<float> x; // column by column
    std::string types;
    std::vector<std::string> names;

    Community(int32_t rows, int32_t cols) : n(rows), m(cols), types(cols, 'Q') {
        // Sparse abundances, as community data are: about 60% zeros.
        std::mt19937 gen(20261213);
        std::uniform_real_distribution<float> u(0.0f, 1.0f);
        x.resize(static_cast<size_t>(n) * m);
        for (auto& v : x)
            v = u(gen) < 0.6f ? 0.0f : static_cast<float>(static_cast<int>(u(gen) * 50.0f) + 1);
        // No empty row, which the relative measures refuse (only narrow
        // matrices have any).
        for (int32_t i = 0; i < n; ++i) {
            bool empty = true;
            for (int32_t k = 0; k < m && empty; ++k)
                empty = x[static_cast<size_t>(k) * n + i] == 0.0f;
            if (empty)
                x[static_cast<size_t>(i % m) * n + i] = 1.0f;
        }
        for (int32_t k = 0; k < m; ++k)
            names.push_back("Sp" + std::to_string(k + 1));
    }
};

void BM_BrayCurtisPacked(benchmark::State& state) {
    Community c(static_cast<int32_t>(state.range(0)), static_cast<int32_t>(state.range(1)));
    std::vector<float> out(static_cast<size_t>(c.n) * (c.n - 1) / 2);
    std::vector<double> stats(c.m);
    std::string name;
    for (auto _ : state) {
        int32_t request = 0;
        const int32_t status = calc::DISTMATRIX(1, c.x.data(), c.n, c.m, out.data(), 0, c.names, name,
                                                c.types, request, stats.data());
        if (status != 0)
            state.SkipWithError("DISTMATRIX failed");
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(out.size()));
}

void BM_BrayCurtisFull(benchmark::State& state) {
    Community c(static_cast<int32_t>(state.range(0)), static_cast<int32_t>(state.range(1)));
    std::vector<float> out(static_cast<size_t>(c.n) * c.n);
    std::vector<double> stats(c.m);
    std::string name;
    for (auto _ : state) {
        int32_t request = 0;
        const int32_t status = calc::DISTMATRIX(1, c.x.data(), c.n, c.m, out.data(), 0, c.names, name, 0, 0,
                                                c.types, request, stats.data(), 1);
        if (status != 0)
            state.SkipWithError("DISTMATRIX failed");
        benchmark::DoNotOptimize(out.data());
    }
}

// The lower triangle column by column, as the clustering library asks for it
// (no gauge): measure code, rows, columns. Bray-Curtis at 2,000 x 300; the
// relative measures, whose quotients are taken once, and Euclidean at the
// clustering size of 10,000 x 20.
void BM_LowerByColumn(benchmark::State& state) {
    const auto code = static_cast<int32_t>(state.range(0));
    Community c(static_cast<int32_t>(state.range(1)), static_cast<int32_t>(state.range(2)));
    std::vector<float> out(static_cast<size_t>(c.n) * (c.n - 1) / 2);
    std::vector<double> stats(c.m);
    std::string name;
    for (auto _ : state) {
        int32_t request = code == 7 ? 1 : 0;
        const int32_t status =
            calc::DISTMATRIX(code, c.x.data(), c.n, c.m, out.data(), 1, c.names, name, 0, 0, c.types, request,
                             stats.data(), 1, calc::DistLayout::LowerByColumn);
        if (status != 0)
            state.SkipWithError("DISTMATRIX failed");
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(out.size()));
}

// Bray-Curtis at 2,000 x 300 into the lower triangle, as the clustering asks
// for it, with the kernels limited to a width: 0 portable, 1 AVX2, 2
// AVX-512 (a level the processor lacks runs the widest it has).
void BM_BrayCurtisKernels(benchmark::State& state) {
    calc::limitDistanceKernels(static_cast<calc::DistKernels>(state.range(0)));
    Community c(2000, 300);
    std::vector<float> out(static_cast<size_t>(c.n) * (c.n - 1) / 2);
    std::vector<double> stats(c.m);
    std::string name;
    for (auto _ : state) {
        int32_t request = 0;
        const int32_t status =
            calc::DISTMATRIX(1, c.x.data(), c.n, c.m, out.data(), 1, c.names, name, 0, 0, c.types, request,
                             stats.data(), 1, calc::DistLayout::LowerByColumn);
        if (status != 0)
            state.SkipWithError("DISTMATRIX failed");
        benchmark::DoNotOptimize(out.data());
    }
    calc::limitDistanceKernels(calc::DistKernels::Avx512);
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(out.size()));
}

} // namespace

BENCHMARK(BM_BrayCurtisKernels)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LowerByColumn)
    ->Args({1, 2000, 300})
    ->Args({2, 10000, 20})
    ->Args({4, 10000, 20})
    ->Args({7, 2000, 300})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_BrayCurtisPacked)->Args({2000, 300})->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BrayCurtisFull)->Args({2000, 300})->Unit(benchmark::kMillisecond)->UseRealTime();
