// Principal components of a 2000 x 300 matrix: the analysis alone, and with
// a 999-run randomization test (eigenvalues only in the randomized passes)
// on one thread and on as many as the library takes.
#include "princaxes7/PrincAxesRun.h"

#include "EngineBenchFolder.h"
#include "options/core/OptionValues.h"
#include "options/core/OptionsFileWriter.h"
#include "tavrel/OptionItems.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr int Rows = 2000;
constexpr int Cols = 300;

void writeOptions(int runs) {
    tavrel::app::OptionValues v = tavrel::app::OptionValues::initial();
    auto setChoice = [&](int item, int fileValue) {
        *v.itemSlots(item).current.u16 = static_cast<std::uint16_t>(fileValue - 1);
    };
    setChoice(17, 1);
    setChoice(149, 1);
    setChoice(187, runs > 0 ? 2 : 1);
    setChoice(188, 2);
    *v.itemSlots(tavrel::options::Item::PcaRandomSeeds).current.text = "17";
    *v.itemSlots(tavrel::options::Item::PcaRandomizationRuns).current.text =
        std::to_string(runs > 0 ? runs : 1);
    std::ofstream("TAVREL7.OPT", std::ios::binary) << tavrel::app::formatOptionsFile(v, '.');
}

void writeMatrix() {
    // Correlated columns: a few latent gradients plus noise.
    std::vector<float> x(static_cast<std::size_t>(Rows) * Cols);
    std::uint32_t state = 12345;
    auto noise = [&] {
        state = state * 1664525u + 1013904223u;
        return static_cast<double>(state >> 8) / 16777216.0 - 0.5;
    };
    for (int j = 0; j < Cols; ++j)
        for (int i = 0; i < Rows; ++i)
            x[i + static_cast<std::size_t>(j) * Rows] = static_cast<float>(
                std::sin(0.01 * i * (1 + j % 7)) + 0.5 * std::cos(0.003 * i * (j % 5)) + noise());
    benchsupport::EngineBenchFolder::writeMatrix("WORK.QEL", Rows, Cols, x, "R", "C", "Plot", "Species");
}

void runPca(benchmark::State& state) {
    benchsupport::EngineBenchFolder folder("pcabench");
    if (const char* problem = folder.problem()) {
        state.SkipWithError(problem);
        return;
    }
    writeMatrix();
    writeOptions(static_cast<int>(state.range(0)));
    const int threads = static_cast<int>(state.range(1));
    for (auto _ : state)
        princaxes::runPrincAxes(threads);
    if (folder.runFailed())
        state.SkipWithError("the run failed");
}

} // namespace

// Arguments: randomizations, threads (0: as the library chooses).
BENCHMARK(runPca)
    ->Args({0, 0})
    ->Args({999, 1})
    ->Args({999, 2})
    ->Args({999, 4})
    ->Args({999, 0})
    ->Unit(benchmark::kSecond)
    ->Iterations(1)
    ->UseRealTime();
