// A whole run of distwriter7 on 5,000 rows by 60 columns of community data:
// Sorensen distances written as a full comma-separated matrix with the
// header rows (25 million values, about 200 MB of text). Counters: the peak
// resident size of the process (MB), and beside it the input matrix and one
// packed distance triangle (MB), the most the run should hold.
#include "distwriter7/DistWriterRun.h"

#include "EngineBenchFolder.h"
#include "OptionsFileBuilder.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <filesystem>
#include <random>
#include <vector>

using tavrel::options::Item;

namespace {

void BM_Write5000RowsAsCsv(benchmark::State& state) {
    constexpr std::int32_t n = 5000, p = 60;
    benchsupport::EngineBenchFolder folder("tavrel-bench-distwriter7");
    if (const char* problem = folder.problem()) {
        state.SkipWithError(problem);
        return;
    }
    std::mt19937 gen(20261214);
    std::uniform_real_distribution<float> u(0.0f, 1.0f);
    {
        std::vector<float> x(static_cast<std::size_t>(n) * p);
        for (float& v : x)
            v = u(gen) < 0.3f ? 1.0f + 9.0f * u(gen) : 0.0f;
        // No empty row: Sorensen is undefined for two of them.
        for (std::int32_t i = 0; i < n; ++i)
            x[static_cast<std::size_t>(i)] += 1.0f;
        folder.writeMatrix("WORK.QEL", n, p, x, "P", "S", "plots", "species");
    }
    testsupport::OptionsFileBuilder b;
    b.set(Item::MatrixOption, {"1"})
        .set(Item::WriteTo, {"2"})
        .set(Item::IncludeTavrelHeader, {"2"})
        .set(Item::SpreadsheetFileType, {"2"})
        .set(Item::WriteSpreadsheetFile, {"dist.csv"})
        .set(Item::DistanceMatrixFormat, {"1"})
        .set(Item::DistanceCorrelation, {"1"})
        .set(Item::Main185, {"1"});
    folder.writeFile("TAVREL7.OPT", b.build());
    for (auto _ : state) {
        folder.clearError();
        distwriter::runDistWriter();
    }
    if (folder.runFailed()) {
        state.SkipWithError("the run failed");
        return;
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_MB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
    state.counters["input_MB"] = static_cast<double>(n) * p * 4.0 / 1048576.0;
    state.counters["triangle_MB"] = static_cast<double>(n) * (n - 1) / 2.0 * 4.0 / 1048576.0;
    state.counters["csv_MB"] = static_cast<double>(std::filesystem::file_size("dist.csv")) / 1048576.0;
}

BENCHMARK(BM_Write5000RowsAsCsv)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

} // namespace
