// The statistics of the ordination graph window at n = 5,000 rows: Kendall's
// tau by the merge count (no ties in the sorted array) and by the exchange
// sort (ties), and percent of variance (Sorensen, 40 columns, three axes) on
// one thread and on every hardware thread.
#include "graphs/ordination/core/GraphCorrelations.h"
#include "graphs/ordination/core/PercentOfVariance.h"

#include <benchmark/benchmark.h>
#include <random>

namespace {

constexpr int kRows = 5000;
constexpr int kColumns = 40;

// Returns kRows values in shuffled order. A positive distinct draws integers from 0 to distinct -
// 1, which must repeat once distinct is below kRows. Zero gives row i a value from i to i +
// 0.4995, so no two rows can be equal: row 7 stays within 7 to 7.4995 and row 8 starts at 8.
std::vector<float> values(unsigned seed, int distinct) {
    std::mt19937 random(seed);
    std::vector<float> v(kRows);
    for (int i = 0; i < kRows; ++i)
        v[static_cast<size_t>(i)] =
            distinct > 0 ? static_cast<float>(random() % static_cast<unsigned>(distinct))
                         : static_cast<float>(i) + static_cast<float>(random() % 1000) / 2000.0f;
    std::shuffle(v.begin(), v.end(), random);
    return v;
}

void BM_KendallNoTies(benchmark::State& state) {
    // Different seeds shuffle the two variables differently, so neither is in the order of the
    // other.
    const std::vector<float> x = values(1, 0), y = values(2, 0);
    for (auto _ : state) {
        // Fresh copies make each iteration start from the same shuffled order, whatever the call
        // does to its arguments. Their cost is part of the measured time.
        std::vector<float> a = x, b = y;
        float tau = 0;
        std::string error;
        benchmark::DoNotOptimize(graphs::KendallTau(a, b, tau, error));
    }
}
BENCHMARK(BM_KendallNoTies)->Unit(benchmark::kMillisecond);

void BM_KendallWithTies(benchmark::State& state) {
    // With 5,000 rows this means about 100 rows for each value of x and 125 for each value of y.
    const std::vector<float> x = values(1, 50), y = values(2, 40);
    for (auto _ : state) {
        std::vector<float> a = x, b = y;
        float tau = 0;
        std::string error;
        benchmark::DoNotOptimize(graphs::KendallTau(a, b, tau, error));
    }
}
BENCHMARK(BM_KendallWithTies)->Unit(benchmark::kMillisecond);

void BM_PercentOfVariance(benchmark::State& state) {
    std::mt19937 random(5);
    std::vector<std::vector<float>> rows(kRows, std::vector<float>(kColumns));
    graphs::PercentOfVarianceInput in;
    for (auto& r : rows) {
        for (float& v : r)
            v = static_cast<float>(random() % 20);
        // The input is handed the address of each row's data, so rows must outlive in and must not
        // be resized; it is given its full size before this loop.
        in.rows.push_back(r.data());
        in.coordinates.push_back({static_cast<float>(random() % 1000) / 100,
                                  static_cast<float>(random() % 1000) / 100,
                                  static_cast<float>(random() % 1000) / 100});
    }
    in.columns = kColumns;
    in.categorical.assign(kColumns, false);
    in.measure = graphs::VarSorensen;
    in.axisCount = 3;
    for (auto _ : state)
        benchmark::DoNotOptimize(graphs::PercentOfVariance::run(in, {}, static_cast<int>(state.range(0))));
}
// Wall-clock time is the basis here, because the CPU time of the calling thread would leave out
// work done on other threads.
BENCHMARK(BM_PercentOfVariance)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
