// A whole indicator species run on 2,000 plots by 300 species in 4 groups
// with 4,999 randomized arrangements (R = 5,000): reading the work
// matrices, the observed tables and the Monte Carlo test. Target: under 5 s.
// Two densities: 30 % non-zero cells (typical community data) and a full
// matrix, the worst case of the non-zero lists.
#include "fidelval7/FidelValRun.h"

#include "EngineBenchFolder.h"
#include "OptionsFileBuilder.h"

#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

using tavrel::options::Item;

namespace {

void wholeRun(benchmark::State& state) {
    const double density = static_cast<double>(state.range(0)) / 100.0;
    const std::int32_t n = 2000, p = 300;
    benchsupport::EngineBenchFolder folder("isa-bench");
    if (const char* problem = folder.problem()) {
        state.SkipWithError(problem);
        return;
    }
    std::mt19937 gen(20261213);
    std::uniform_real_distribution<float> u(0.0f, 1.0f);
    std::vector<float> x(static_cast<std::size_t>(n) * p), g(static_cast<std::size_t>(n));
    for (float& v : x)
        v = u(gen) < density ? 1.0f + 9.0f * u(gen) : 0.0f;
    for (float& v : g)
        v = static_cast<float>(1 + static_cast<int>(u(gen) * 4.0f) % 4);
    folder.writeMatrix("WORK.QEL", n, p, x, "P", "S", "plots", "species");
    folder.writeMatrix("WORK2.QEL", n, 1, g, "P", "G", "plots", "species");
    testsupport::OptionsFileBuilder b;
    b.set(Item::MRPPGroupingMatrix, {"2"})
        .set(Item::MRPPVarName, {"G1"})
        .set(Item::IndicatorRandomOption, {"2"})
        .set(Item::IndicatorRandomSeeds, {"1234", "0"})
        .set(Item::IndicatorRandomizationTest, {"2"})
        .set(Item::IndicatorRandomizationRuns, {"5000"});
    folder.writeFile("TAVREL7.OPT", b.build());
    for (auto _ : state) {
        folder.clearError();
        fidelval::runFidelVal();
    }
    if (folder.runFailed())
        state.SkipWithError("the run failed");
}

BENCHMARK(wholeRun)->Arg(30)->Arg(100)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
