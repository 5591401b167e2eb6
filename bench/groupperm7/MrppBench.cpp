// A whole MRPP run on 2,000 plots by 100 species in 4 groups: reading the
// work matrices, the Sorensen distances, the exact moments of delta (the
// triangle sum is the O(n^3) part) and the report; with and without the
// six pairwise tests.
#include "groupperm7/GroupPermRun.h"

#include "EngineBenchFolder.h"
#include "OptionsFileBuilder.h"

#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

using tavrel::options::Item;

namespace {

void wholeRun(benchmark::State& state) {
    const std::int32_t n = 2000, p = 100;
    benchsupport::EngineBenchFolder folder("mrpp-bench");
    if (const char* problem = folder.problem()) {
        state.SkipWithError(problem);
        return;
    }
    std::mt19937 gen(20261214);
    std::uniform_real_distribution<float> u(0.0f, 1.0f);
    std::vector<float> x(static_cast<std::size_t>(n) * p), g(static_cast<std::size_t>(n));
    for (std::int32_t i = 0; i < n; ++i)
        g[static_cast<std::size_t>(i)] = static_cast<float>(1 + i % 4);
    for (std::int32_t j = 0; j < p; ++j)
        for (std::int32_t i = 0; i < n; ++i)
            x[static_cast<std::size_t>(j) * n + static_cast<std::size_t>(i)] =
                u(gen) < 0.3f ? 1.0f + 9.0f * u(gen) + (j % 4 == i % 4 ? 2.0f : 0.0f) : 0.0f;
    folder.writeMatrix("WORK.QEL", n, p, x, "P", "S", "plots", "species");
    folder.writeMatrix("WORK2.QEL", n, 1, g, "P", "G", "plots", "species");
    testsupport::OptionsFileBuilder b;
    b.set(Item::MRPPGroupingMatrix, {"2"})
        .set(Item::MRPPVarName, {"G1"})
        .set(Item::MRPPDistance, {"1"})
        .set(Item::MRPPPairwise, {state.range(0) ? "2" : "1"});
    folder.writeFile("TAVREL7.OPT", b.build());
    for (auto _ : state) {
        folder.clearError();
        groupperm::runGroupPerm();
    }
    if (folder.runFailed())
        state.SkipWithError("the run failed");
}

BENCHMARK(wholeRun)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
