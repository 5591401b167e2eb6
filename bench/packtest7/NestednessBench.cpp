// A whole nestedness test on 200 sample units by 100 species with 9,999
// null matrices: reading the work matrix, the packed outputs, every null
// matrix drawn and packed, DISCREPANCIES.TXT and the report. Target: under
// 10 s.
#include "packtest7/PackTestRun.h"

#include "EngineBenchFolder.h"
#include "OptionsFileBuilder.h"

#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

using tavrel::options::Item;

namespace {

void wholeRun(benchmark::State& state) {
    const std::int32_t n = 200, p = 100;
    benchsupport::EngineBenchFolder folder("nest-bench");
    if (const char* problem = folder.problem()) {
        state.SkipWithError(problem);
        return;
    }
    // Species j is present in a unit with probability falling along both
    // axes, so the matrix is nested with noise.
    std::mt19937 gen(20261213);
    std::uniform_real_distribution<double> u(0.0, 1.0);
    std::vector<float> x(static_cast<std::size_t>(n) * p);
    for (std::int32_t j = 0; j < p; ++j)
        for (std::int32_t i = 0; i < n; ++i)
            x[static_cast<std::size_t>(i + j * n)] =
                u(gen) < (1.0 - 0.8 * i / n) * (1.0 - 0.8 * j / p) ? 1.0f : 0.0f;
    folder.writeMatrix("WORK.QEL", n, p, x, "U", "S", "units", "species");
    folder.writeFile(
        "TAVREL7.OPT",
        testsupport::OptionsFileBuilder().set(Item::Description, {"Nestedness benchmark"}).build());
    for (auto _ : state) {
        folder.clearError();
        packtest::runPackTest();
    }
    if (folder.runFailed())
        state.SkipWithError("the run failed");
}

BENCHMARK(wholeRun)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
