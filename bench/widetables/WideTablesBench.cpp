// Covariance PCA and RDA (on three random predictors) of generated wide
// count tables: 100 x 2,000 and 200 x 3,000 with 20 % of the cells
// non-zero, 200 x 20,000 with 5 %. Both analyses take their eigenvalues
// from the rows' side, so the work grows with n^2 m rather than m^3.
//
// Figures, 17 Dec 2026, 8-core AMD EPYC shared with other builds (load
// average 20-43), whole library runs beside R 4 on the same shapes and
// densities (counts 1 + Poisson(4) in the non-zero cells; prcomp(Y) and
// vegan 2.6-4 rda(Y ~ ., X) with three uniform predictors), R's elapsed
// system.time, median of three, in the same minutes:
//
//   table          PCA here   prcomp    RDA here   vegan rda
//   100 x  2,000   0.024 s    0.12 s    0.013 s    0.40 s
//   200 x  3,000   0.068 s    0.61 s    0.041 s    1.18 s
//   200 x 20,000   0.415 s    4.12 s    0.515 s    8.57 s
//
// Before, the library formed and analysed the m x m matrix: 18.3 s for PCA
// and 19.2 s for RDA at 100 x 2,000 on an 8-core AVX2 machine.
#include "EngineBenchFolder.h"
#include "OptionsFileBuilder.h"

#include "constrord7/ConstrOrdRun.h"
#include "princaxes7/PrincAxesRun.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

using tavrel::options::Item;

namespace {

constexpr int Predictors = 3;

void writeTables(int rows, int cols, int percent) {
    std::vector<float> y(static_cast<std::size_t>(rows) * static_cast<std::size_t>(cols)),
        z(static_cast<std::size_t>(rows) * Predictors);
    std::uint32_t state = 139;
    auto uniform = [&] {
        state = state * 1664525u + 1013904223u;
        return static_cast<double>(state >> 8) / 16777216.0;
    };
    for (float& v : y)
        if (uniform() * 100.0 < percent)
            v = static_cast<float>(1.0 + std::floor(-4.0 * std::log(1.0 - uniform())));
    for (float& v : z)
        v = static_cast<float>(10.0 * uniform());
    // Every row and column needs some abundance.
    for (int i = 0; i < rows; ++i)
        y[static_cast<std::size_t>(i) +
          static_cast<std::size_t>(i % cols) * static_cast<std::size_t>(rows)] += 1.0f;
    for (int j = 0; j < cols; ++j)
        y[static_cast<std::size_t>(j % rows) +
          static_cast<std::size_t>(j) * static_cast<std::size_t>(rows)] += 1.0f;
    benchsupport::EngineBenchFolder::writeMatrix("WORK.QEL", rows, cols, y, "R", "sp", "Plot", "Species");
    benchsupport::EngineBenchFolder::writeMatrix("WORK2.QEL", rows, Predictors, z, "R", "env", "Plot",
                                                 "Envt");
}

enum class Kind { Pca, Rda };

void runWide(benchmark::State& state, Kind kind) {
    benchsupport::EngineBenchFolder folder("widebench");
    if (const char* problem = folder.problem()) {
        state.SkipWithError(problem);
        return;
    }
    writeTables(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)),
                static_cast<int>(state.range(2)));
    testsupport::OptionsFileBuilder b;
    if (kind == Kind::Pca)
        b.set(Item::PCAOption, {"2"}).set(Item::PCARandomizationTest, {"1"}).set(Item::PCAGraphCol, {"1"});
    else
        b.set(Item::CCA, {"1"}).set(Item::RdaRandomizationTest, {"1"});
    folder.writeFile("TAVREL7.OPT", b.build());
    for (auto _ : state) {
        if (kind == Kind::Pca)
            princaxes::runPrincAxes(0);
        else
            constrord::runConstrOrd(0);
    }
    if (folder.runFailed())
        state.SkipWithError("the run failed");
}

void pca(benchmark::State& state) {
    runWide(state, Kind::Pca);
}
void rda(benchmark::State& state) {
    runWide(state, Kind::Rda);
}

} // namespace

// Arguments: rows, columns, percent of non-zero cells.
BENCHMARK(pca)
    ->Args({100, 2000, 20})
    ->Args({200, 3000, 20})
    ->Args({200, 20000, 5})
    ->Unit(benchmark::kSecond)
    ->Iterations(1)
    ->UseRealTime();
BENCHMARK(rda)
    ->Args({100, 2000, 20})
    ->Args({200, 3000, 20})
    ->Args({200, 20000, 5})
    ->Unit(benchmark::kSecond)
    ->Iterations(1)
    ->UseRealTime();
