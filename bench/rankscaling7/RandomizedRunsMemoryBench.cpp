// Peak memory of a scaling analysis with a randomization test: real-data
// runs and many randomized runs against the same analysis with few, on a
// 2,976 x 400 community table and a 2,000 x 150 one generated alike, and on
// a 10,000 x 300 table with 3 % of its cells non-zero (Sorensen, 2 axes
// without step down). The runs are cut short, as the memory of a run does
// not depend on its iterations: 10 iterations a run on the surveys, 2 on the
// large table, where most of the 50 million pairs share no species and
// every iteration sorts that tie block again (a run of two iterations, its
// ranking included, takes about 45 s there on one thread). Each case runs
// in a child process of its own, as the program runs the library, whose
// high-water mark (ru_maxrss from wait4) is the figure: the randomized
// runs' storage must be bounded by the threads that make runs at once, and
// what a finished run held must go back to the system, so the peak stays
// flat with the runs (50 within 15 % of 5, 48 within 15 % of 12).
//
//   build/bench/bench_rankscaling7_memory
//
// Figures: see the closing tables of bench/rankscaling7/FIGURES.md.
#include "EngineBenchFolder.h"
#include "OptionsFileBuilder.h"
#include "SparseCounts.h"

#include "rankscaling7/ScalingRun.h"
#include "rankscaling7/SideBySideRuns.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

using tavrel::options::Item;

namespace {

using rankscalingbench::nextState;
using rankscalingbench::uniform;

// Counts along two latent gradients (species' optima at random), as a
// survey of many plots gives them; every row holds the first species.
std::vector<float> surveyTable(int n, int m) {
    std::uint32_t s = 2976;
    std::vector<float> pos(static_cast<std::size_t>(n) * 2), x(static_cast<std::size_t>(n) * m);
    for (float& v : pos)
        v = uniform(s);
    for (int j = 0; j < m; ++j) {
        const float c1 = uniform(s), c2 = uniform(s);
        for (int i = 0; i < n; ++i) {
            const float d1 = pos[static_cast<std::size_t>(i)] - c1,
                        d2 = pos[static_cast<std::size_t>(n + i)] - c2;
            const float expected = 20.0f * std::exp(-(d1 * d1 + d2 * d2) / 0.05f);
            x[static_cast<std::size_t>(i) + static_cast<std::size_t>(j) * n] =
                std::floor(expected * uniform(s) * 2.0f);
        }
    }
    for (int i = 0; i < n; ++i)
        x[static_cast<std::size_t>(i)] += 1.0f;
    return x;
}

struct ChildFigures {
    double wall = 0.0;
    double peakMiB = 0.0;
    bool failed = true;
};

// The analysis in a child process: its wall time and high-water mark.
ChildFigures runInChild() {
    ChildFigures f;
    std::fflush(nullptr);
    const auto begin = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        rankscaling::runRankScaling(rankscaling::SideBySideRuns::defaultWorkers());
        _exit(benchsupport::EngineBenchFolder::runFailed() ? 1 : 0);
    }
    if (pid < 0)
        return f;
    int status = 0;
    rusage use{};
    if (wait4(pid, &status, 0, &use) != pid)
        return f;
    f.wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    f.peakMiB = static_cast<double>(use.ru_maxrss) / 1024.0;
    f.failed = !WIFEXITED(status) || WEXITSTATUS(status) != 0;
    return f;
}

void BM_RandomizedRunsPeakMemory(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0)), m = static_cast<int>(state.range(1));
    const int randomRuns = static_cast<int>(state.range(2)), realRuns = static_cast<int>(state.range(3));
    benchsupport::EngineBenchFolder folder("bench_nms_memory");
    if (const char* problem = folder.problem()) {
        state.SkipWithError(problem);
        return;
    }
    folder.writeMatrix("WORK.QEL", n, m, n < 10000 ? surveyTable(n, m) : rankscalingbench::sparseCounts(n, m),
                       "P", "S", "Plot", "Species");
    testsupport::OptionsFileBuilder b;
    b.set(Item::Description, {"memory"})
        .set(Item::NmsDistance, {"1"})
        .set(Item::Coordinates, {"1"})
        .set(Item::Axes60, {"2"})
        .set(Item::MaxIterations, {n < 10000 ? "10" : "2"})
        .set(Item::Reduction, {"2"});
    b.set(Item::StepLength, {"0.2"})
        .set(Item::WriteConfiguration, {"1"})
        .set(Item::Rotation, {"1"})
        .set(Item::NMSRandomOption, {"2"})
        .set(Item::NMSRandomSeeds, {"4321", "0"})
        .set(Item::NmsRandomizationTest, {"2"});
    b.set(Item::NmsRandomizationRuns, {std::to_string(randomRuns)})
        .set(Item::NMSRealRuns, {std::to_string(realRuns)})
        .set(Item::NMSStable, {"0.00001"})
        .set(Item::NMSLastN, {"10"})
        .set(Item::NMSStepDown, {"1"})
        .set(Item::NMSLogList, {"1"});
    b.set(Item::NMSStress, {"1"}).set(Item::NMSAutopilot, {"1"}).set(Item::NmsTieHandling, {"1"});
    folder.writeFile("TAVREL7.OPT", b.build(331));
    ChildFigures f;
    for (auto _ : state) {
        f = runInChild();
        state.SetIterationTime(f.wall);
    }
    if (f.failed)
        state.SkipWithError("the run failed");
    state.counters["peak_MiB"] = f.peakMiB;
}

} // namespace

// Arguments: rows, columns, randomized runs, real-data runs.
BENCHMARK(BM_RandomizedRunsPeakMemory)
    ->ArgNames({"rows", "cols", "randomized", "real"})
    ->Args({2000, 150, 12, 4})
    ->Args({2000, 150, 48, 4})
    ->Args({2976, 400, 5, 10})
    ->Args({2976, 400, 50, 10})
    ->Args({10000, 300, 5, 10})
    ->Args({10000, 300, 50, 10})
    ->Unit(benchmark::kSecond)
    ->Iterations(1)
    ->UseManualTime();
