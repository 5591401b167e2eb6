// A whole two-way indicator species analysis of 1,000 plots by 300 species
// with the default options (default cut levels, 6 levels of division, 5
// indicators): reading the work matrix, the pseudospecies, both
// classifications, the orders and the two-way table. The species respond
// to one gradient (Gaussian responses) with random noise, about a quarter
// of the cells non-zero.
#include "divisplit7/TwinspanRun.h"

#include "EngineBenchFolder.h"
#include "OptionsFileBuilder.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

using tavrel::options::Item;

namespace {

void wholeRun(benchmark::State& state) {
    const std::int32_t n = static_cast<std::int32_t>(state.range(0)),
                       p = static_cast<std::int32_t>(state.range(1));
    benchsupport::EngineBenchFolder folder("twinspan-bench");
    if (const char* problem = folder.problem()) {
        state.SkipWithError(problem);
        return;
    }
    std::mt19937 gen(20261213);
    std::uniform_real_distribution<float> u(0.0f, 1.0f);
    std::vector<float> x(static_cast<std::size_t>(n) * static_cast<std::size_t>(p), 0.0f);
    std::vector<float> optimum(static_cast<std::size_t>(p));
    for (float& o : optimum)
        o = u(gen);
    for (std::int32_t j = 0; j < p; ++j)
        for (std::int32_t i = 0; i < n; ++i) {
            const float d =
                (static_cast<float>(i) / static_cast<float>(n) - optimum[static_cast<std::size_t>(j)]) /
                0.12f;
            float v = 30.0f * std::exp(-d * d) * u(gen);
            if (u(gen) < 0.03f)
                v += 5.0f * u(gen);
            x[static_cast<std::size_t>(i) + static_cast<std::size_t>(j) * static_cast<std::size_t>(n)] =
                v < 0.5f ? 0.0f : v;
        }
    for (std::int32_t i = 0; i < n; ++i)
        x[static_cast<std::size_t>(i) + static_cast<std::size_t>(i % p) * static_cast<std::size_t>(n)] +=
            1.0f;
    folder.writeMatrix("WORK.QEL", n, p, x, "P", "S", "plots", "species");
    testsupport::OptionsFileBuilder b;
    b.set(Item::TwinSpanCutLevel, {"1"})
        .set(Item::GroupSize, {"5"})
        .set(Item::Indicators, {"5"})
        .set(Item::Species, {"200"})
        .set(Item::Divisions, {"6"});
    folder.writeFile("TAVREL7.OPT", b.build());
    for (auto _ : state) {
        folder.clearError();
        divisplit::runTwinspan();
    }
    if (folder.runFailed())
        state.SkipWithError("the run failed");
}

BENCHMARK(wholeRun)->Args({1000, 300})->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
