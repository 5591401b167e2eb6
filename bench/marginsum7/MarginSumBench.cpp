// Whole runs of the summary module, reading WORK.QEL and writing
// RESULT.TXT: the row and column summary (both, no breakdown) of 10,000
// plots by 1,000 species at 30 % non-zero cells, and the outlier analysis
// (Sorensen, all outputs) of 5,000 plots by 200 species. Each benchmark is
// selected on its own with --benchmark_filter so that /usr/bin/time gives
// its peak memory.
#include "marginsum7/MarginSumRun.h"

#include "EngineBenchFolder.h"
#include "OptionsFileBuilder.h"

#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

using tavrel::options::Item;

namespace {

void prepare(benchsupport::EngineBenchFolder& folder, std::int32_t n, std::int32_t p) {
    std::mt19937 gen(20261214);
    std::uniform_real_distribution<float> u(0.0f, 1.0f);
    std::vector<float> x(static_cast<std::size_t>(n) * static_cast<std::size_t>(p));
    for (float& v : x)
        v = u(gen) < 0.3f ? 1.0f + 9.0f * u(gen) : 0.0f;
    // No empty plot, so every measure applies.
    for (std::int32_t i = 0; i < n; ++i)
        x[static_cast<std::size_t>(i)] += 1.0f;
    folder.writeMatrix("WORK.QEL", n, p, x, "P", "S", "plots", "species");
}

void summaryRun(benchmark::State& state) {
    benchsupport::EngineBenchFolder folder("marginsum-bench");
    if (const char* problem = folder.problem()) {
        state.SkipWithError(problem);
        return;
    }
    prepare(folder, 10000, 1000);
    testsupport::OptionsFileBuilder b;
    b.set(Item::RowColOutliersOption, {"1"})
        .set(Item::RowColOption, {"3"})
        .set(Item::SummaryBreakDown, {"1"});
    folder.writeFile("TAVREL7.OPT", b.build());
    for (auto _ : state) {
        folder.clearError();
        marginsum::runMarginSum();
    }
    if (folder.runFailed())
        state.SkipWithError("the run failed");
}
BENCHMARK(summaryRun)->Unit(benchmark::kMillisecond)->Iterations(1);

void outlierRun(benchmark::State& state) {
    benchsupport::EngineBenchFolder folder("outlier-bench");
    if (const char* problem = folder.problem()) {
        state.SkipWithError(problem);
        return;
    }
    prepare(folder, 5000, 200);
    testsupport::OptionsFileBuilder b;
    b.set(Item::RowColOutliersOption, {"2"})
        .set(Item::OutliersOption, {"4"})
        .set(Item::Outlier, {"4"})
        .set(Item::OutlierDistance, {"1"})
        .set(Item::Cutoff, {"2.0"});
    folder.writeFile("TAVREL7.OPT", b.build());
    for (auto _ : state) {
        folder.clearError();
        marginsum::runMarginSum();
    }
    if (folder.runFailed())
        state.SkipWithError("the run failed");
}
BENCHMARK(outlierRun)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
