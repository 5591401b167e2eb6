// Constrained ordination of a 2976 x 400 community (the size of a large
// regional survey) on three environmental variables: CCA alone, and CCA and
// RDA each with a 999-randomization test (1000 runs with the real data), on
// one thread and on the default threads. The table is reproducible: the
// same generator and seed every time.
#include "EngineBenchFolder.h"
#include "OptionsFileBuilder.h"

#include "constrord7/ConstrOrdRun.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

using tavrel::options::Item;

namespace {

constexpr int Rows = 2976;
constexpr int Cols = 400;
constexpr int Predictors = 3;

// Gaussian species responses to two gradients, rounded to counts, with a
// little noise so that every row and column has some abundance; the third
// variable follows the first loosely.
void writeMatrices() {
    std::vector<float> y(static_cast<std::size_t>(Rows) * Cols),
        z(static_cast<std::size_t>(Rows) * Predictors);
    std::uint32_t state = 2024;
    auto noise = [&] {
        state = state * 1664525u + 1013904223u;
        return static_cast<double>(state >> 8) / 16777216.0;
    };
    for (int i = 0; i < Rows; ++i) {
        const double g1 = noise(), g2 = noise();
        z[static_cast<std::size_t>(i)] = static_cast<float>(10.0 * g1);
        z[static_cast<std::size_t>(i) + Rows] = static_cast<float>(g2);
        z[static_cast<std::size_t>(i) + 2 * Rows] = static_cast<float>(5.0 + g1 + noise());
        for (int j = 0; j < Cols; ++j) {
            const double o1 = (j % 20) / 19.0, o2 = (j / 20) / 19.0;
            const double d2 = (g1 - o1) * (g1 - o1) + (g2 - o2) * (g2 - o2);
            y[static_cast<std::size_t>(i) + static_cast<std::size_t>(j) * Rows] =
                static_cast<float>(std::floor(30.0 * std::exp(-d2 / 0.08) + 2.0 * noise()));
        }
    }
    benchsupport::EngineBenchFolder::writeMatrix("WORK.QEL", Rows, Cols, y, "R", "sp", "Plot", "Species");
    benchsupport::EngineBenchFolder::writeMatrix("WORK2.QEL", Rows, Predictors, z, "R", "env", "Plot",
                                                 "Envt");
}

enum class Kind { Cca, CcaWith999, RdaWith999 };

void runOrdination(benchmark::State& state, Kind kind, int threads = 0) {
    benchsupport::EngineBenchFolder folder("ccabench");
    if (const char* problem = folder.problem()) {
        state.SkipWithError(problem);
        return;
    }
    writeMatrices();
    testsupport::OptionsFileBuilder b;
    b.set(Item::CcaScalingScores, {"2"});
    if (kind == Kind::RdaWith999)
        b.set(Item::CCA, {"1"})
            .set(Item::RdaRandomizationTest, {"2"})
            .set(Item::RdaRandomOption, {"2"})
            .set(Item::RdaRandomSeeds, {"11", "0"})
            .set(Item::RdaRandomizationRuns, {"1000"});
    if (kind == Kind::CcaWith999)
        b.set(Item::CcaRandomizationTest, {"2"})
            .set(Item::CcaHypothesis, {"1"})
            .set(Item::CcaRandomOption, {"2"})
            .set(Item::CcaRandomSeeds, {"23", "0"})
            .set(Item::CcaRandomizationRuns, {"1000"});
    folder.writeFile("TAVREL7.OPT", b.build());
    for (auto _ : state)
        constrord::runConstrOrd(threads);
    if (folder.runFailed())
        state.SkipWithError("the run failed");
}

void cca(benchmark::State& state) {
    runOrdination(state, Kind::Cca);
}
void ccaWith999RunsOneThread(benchmark::State& state) {
    runOrdination(state, Kind::CcaWith999, 1);
}
void ccaWith999Runs(benchmark::State& state) {
    runOrdination(state, Kind::CcaWith999);
}
void rdaWith999RunsOneThread(benchmark::State& state) {
    runOrdination(state, Kind::RdaWith999, 1);
}
void rdaWith999Runs(benchmark::State& state) {
    runOrdination(state, Kind::RdaWith999);
}

} // namespace

BENCHMARK(cca)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(ccaWith999RunsOneThread)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();
BENCHMARK(ccaWith999Runs)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();
BENCHMARK(rdaWith999RunsOneThread)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();
BENCHMARK(rdaWith999Runs)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();
