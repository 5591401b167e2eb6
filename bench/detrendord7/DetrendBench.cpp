// DCA and RA of a 2000 x 300 community with unimodal species along two
// gradients (45 % of the cells non-zero): whole runs of the library, each
// reading WORK.QEL and writing its condensed copy, report and graph files,
// with the machine's cores (second argument 0) or one thread (1).
// runRandomized: DCA of a survey-sized community (2,976 x 400, narrower
// species, about a sixth of the cells non-zero) with its randomization
// test of 999 runs from a fixed seed, on 8 threads or one.
// Counters: the peak resident size of the process (peak_MB) and the share
// of non-zero cells. decorana.R beside this file builds the same matrix in
// R and times decorana() of R's vegan on it; FIGURES.md gives both side by
// side and how to repeat them.
#include "detrendord7/DetrendRun.h"

#include "EngineBenchFolder.h"
#include "OptionsFileBuilder.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <fstream>
#include <map>
#include <string>
#include <vector>

using tavrel::options::Item;

namespace {

constexpr int Rows = 2000;
constexpr int Cols = 300;

double nonZeroShare = 0.0;

// Unimodal species along two gradients of lengths `span` and 3, peaks up to
// `peak`, every row and column occupied.
void writeMatrix(int Rows = ::Rows, int Cols = ::Cols, double span = 8.0, double peak = 50.0) {
    std::vector<float> x(static_cast<std::size_t>(Rows) * static_cast<std::size_t>(Cols));
    std::uint32_t state = 2024;
    auto uniform = [&] {
        state = state * 1664525u + 1013904223u;
        return static_cast<double>(state >> 8) / 16777216.0;
    };
    std::vector<double> g1(static_cast<std::size_t>(Rows)), g2(static_cast<std::size_t>(Rows));
    for (int i = 0; i < Rows; ++i) {
        g1[static_cast<std::size_t>(i)] = span * uniform();
        g2[static_cast<std::size_t>(i)] = 3.0 * uniform();
    }
    for (int j = 0; j < Cols; ++j) {
        const double u1 = -1.0 + (span + 2.0) * uniform(), u2 = 3.0 * uniform();
        for (int i = 0; i < Rows; ++i) {
            const double d1 = g1[static_cast<std::size_t>(i)] - u1, d2 = g2[static_cast<std::size_t>(i)] - u2;
            const double mean = peak * std::exp(-0.5 * (d1 * d1 + d2 * d2));
            const double v = mean * uniform() * 2.0;
            x[static_cast<std::size_t>(i) + static_cast<std::size_t>(j) * static_cast<std::size_t>(Rows)] =
                v < 0.5 ? 0.0f : std::floor(v);
        }
    }
    // Every row and column occupied.
    for (int i = 0; i < Rows; ++i)
        x[static_cast<std::size_t>(i) +
          static_cast<std::size_t>(i % Cols) * static_cast<std::size_t>(Rows)] += 1.0f;
    std::size_t nonZero = 0;
    for (float v : x)
        nonZero += v != 0.0f ? 1 : 0;
    nonZeroShare = static_cast<double>(nonZero) / static_cast<double>(x.size());
    benchsupport::EngineBenchFolder::writeMatrix("WORK.QEL", Rows, Cols, x, "R", "S", "Plot", "Species");
}

void runDetrended(benchmark::State& state) {
    benchsupport::EngineBenchFolder folder("dcabench");
    if (const char* problem = folder.problem()) {
        state.SkipWithError(problem);
        return;
    }
    writeMatrix();
    testsupport::OptionsFileBuilder b;
    b.set(Item::DCARA, {state.range(0) == 1 ? "1" : "2"})
        .set(Item::ImportExportOption, {"2"})
        .set(Item::FileType, {"3"})
        .set(Item::ExportName, {"DECO.FIL"})
        .set(Item::DcaRaRandomizationTest, {"1"});
    folder.writeFile("TAVREL7.OPT", b.build());
    const int threads = static_cast<int>(state.range(1));
    for (auto _ : state)
        detrendord::runDetrend(threads);
    if (folder.runFailed())
        state.SkipWithError("the run failed");
    rusage use{};
    getrusage(RUSAGE_SELF, &use);
    state.counters["peak_MB"] = static_cast<double>(use.ru_maxrss) / 1024.0;
    state.counters["nonzero"] = nonZeroShare;
}

// DCA (downweighted, rescaled, 26 segments) of 2,976 x 400 with 999
// randomization runs from seed 17; the argument is the number of threads.
void runRandomized(benchmark::State& state) {
    benchsupport::EngineBenchFolder folder("dcarandbench");
    if (const char* problem = folder.problem()) {
        state.SkipWithError(problem);
        return;
    }
    writeMatrix(2976, 400, 20.0, 20.0);
    testsupport::OptionsFileBuilder b;
    b.set(Item::DCARA, {"1"})
        .set(Item::DcaDownWeight, {"2"})
        .set(Item::DcaRescale, {"2"})
        .set(Item::DcaRaRandomizationTest, {"2"})
        .set(Item::DcaRandomizationRuns, {"999"})
        .set(Item::DcaRandomOption, {"2"})
        .set(Item::DcaRandomSeeds, {"17", "0"});
    folder.writeFile("TAVREL7.OPT", b.build());
    const int threads = static_cast<int>(state.range(0));
    // The processor time of all the run's threads beside the elapsed time:
    // on a loaded machine it tells what the run costs.
    const auto processorSeconds = [] {
        rusage use{};
        getrusage(RUSAGE_SELF, &use);
        return static_cast<double>(use.ru_utime.tv_sec + use.ru_stime.tv_sec) +
               static_cast<double>(use.ru_utime.tv_usec + use.ru_stime.tv_usec) / 1e6;
    };
    const double before = processorSeconds();
    for (auto _ : state)
        detrendord::runDetrend(threads);
    state.counters["processor_s"] = processorSeconds() - before;
    if (folder.runFailed())
        state.SkipWithError("the run failed");
    state.counters["nonzero"] = nonZeroShare;
    // TAVREL_BENCH_REPORT names a file to keep the report in, to set the
    // figures of two builds or of two numbers of threads side by side.
    if (const char* keep = std::getenv("TAVREL_BENCH_REPORT")) {
        std::error_code ec;
        std::filesystem::copy_file("RESULT.TXT", keep, std::filesystem::copy_options::overwrite_existing, ec);
    }
}

} // namespace

// Arguments: 1 DCA, 2 RA; threads (0 the machine's cores).
BENCHMARK(runDetrended)
    ->Args({1, 0})
    ->Args({1, 1})
    ->Args({2, 0})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseRealTime();

BENCHMARK(runRandomized)->Arg(8)->Arg(1)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();
