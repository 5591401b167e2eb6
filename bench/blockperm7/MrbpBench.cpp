// A whole MRBP run of 10 groups in 200 blocks (2,000 plots by 20
// variables): reading the work matrices, median alignment, commensuration,
// the distances between blocks, the exact moments (the block-triangle sum,
// O(b^3 g^3), is the long part) and the report.
#include "blockperm7/BlockPermRun.h"

#include "EngineBenchFolder.h"
#include "OptionsFileBuilder.h"

#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

using tavrel::options::Item;

namespace {

void wholeRun(benchmark::State& state) {
    // Rows are ordered block by block, with the group running fastest. Row 25 lies in block 2,
    // group 5 (both from 0), so its design values are 6 and 3.
    const std::int32_t groups = 10, blocks = 200, n = groups * blocks, p = 20;
    benchsupport::EngineBenchFolder folder("mrbp-bench");
    if (const char* problem = folder.problem()) {
        state.SkipWithError(problem);
        return;
    }
    std::mt19937 gen(20261214);
    std::normal_distribution<float> z(0.0f, 1.0f);
    std::vector<float> x(static_cast<std::size_t>(n) * p), second(static_cast<std::size_t>(n) * 2);
    for (std::int32_t i = 0; i < n; ++i) {
        const std::int32_t block = i / groups, group = i % groups;
        second[static_cast<std::size_t>(i)] = static_cast<float>(group + 1);
        second[static_cast<std::size_t>(n + i)] = static_cast<float>(block + 1);
        // Each group is raised by 0.2 in two of the 20 variables; group 0, for example, in
        // variables 0 and 10. The block adds 0.05 per step, up to 9.95 in the last one, a far
        // larger shift that median alignment has to take out.
        for (std::int32_t j = 0; j < p; ++j)
            x[static_cast<std::size_t>(j) * n + static_cast<std::size_t>(i)] =
                z(gen) + 0.2f * static_cast<float>(group == j % groups) + 0.05f * static_cast<float>(block);
    }
    folder.writeMatrix("WORK.QEL", n, p, x, "P", "V", "plots", "variables");
    folder.writeMatrix("WORK2.QEL", n, 2, second, "P", "D", "plots", "design");
    testsupport::OptionsFileBuilder b;
    // D1 and D2 are the two columns of the design matrix written above, group first and then
    // block.
    b.set(Item::MRPPVarName, {"D1"})
        .set(Item::BMRPPVarName, {"D2"})
        .set(Item::BMRPPDistance, {"4"})
        .set(Item::BMRPPAverage, {"2"})
        .set(Item::BMRPPMedian, {"2"});
    folder.writeFile("TAVREL7.OPT", b.build());
    for (auto _ : state) {
        // Cleared before the run, so that the check after the loop sees only an error of this run.
        folder.clearError();
        blockperm::runBlockPerm();
    }
    if (folder.runFailed())
        state.SkipWithError("the run failed");
}

BENCHMARK(wholeRun)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
