// The fourth-corner test of 500 sample units x 200 species with 10
// environmental variables and 10 traits (one of each categorical), 999
// permutations, under the row model, the within-columns model and the
// combined model, on one thread and on as many as the library takes.
#include "traitenvlink/TraitEnvLinkRun.h"

#include "EngineBenchFolder.h"
#include "options/core/OptionValues.h"
#include "options/core/OptionsFileWriter.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <fstream>
#include <string>

namespace {

constexpr int Units = 500, Species = 200, Env = 10, Traits = 10;

// The sequence runs on from table to table and from benchmark to benchmark, so the data depend on
// which benchmarks ran earlier in the process.
std::uint32_t state = 4242;
double uniform() {
    state = state * 1664525u + 1013904223u;
    // Keeps the upper 24 bits and divides by 2^24, so the result can be 0 but stays below 1; the
    // integer ranges of the tables rest on that.
    return static_cast<double>(state >> 8) / 16777216.0;
}

// Builds two size lines, a type line, a name line and then the rows; type and name lines begin
// with an empty field above the row names. A categorical of -1 matches no column, so all become Q.
// Cells are asked for row by row, which fixes the order of the random draws.
std::string csv(int rows, int cols, const std::string& rowEntity, const std::string& colEntity,
                const std::string& rowPrefix, const std::string& colPrefix, int categorical,
                const auto& value) {
    std::string out =
        std::to_string(rows) + "," + rowEntity + "\r\n" + std::to_string(cols) + "," + colEntity + "\r\n";
    for (int c = 0; c < cols; ++c)
        out += c == categorical ? ",C" : ",Q";
    out += "\r\n";
    for (int c = 0; c < cols; ++c)
        out += "," + colPrefix + std::to_string(c + 1);
    out += "\r\n";
    for (int r = 0; r < rows; ++r) {
        out += rowPrefix + std::to_string(r + 1);
        for (int c = 0; c < cols; ++c)
            out += "," + std::to_string(value(r, c));
        out += "\r\n";
    }
    return out;
}

void writeInputs(int model) {
    using F = benchsupport::EngineBenchFolder;
    std::ofstream("TAVREL7.OPT", std::ios::binary)
        << tavrel::app::formatOptionsFile(tavrel::app::OptionValues::initial(), '.');
    F::writeFile("WORK.CSV", csv(Units, Species, "Plot", "Species", "U", "S", -1, [](int i, int j) {
                     // x compares relative positions: unit 250 and species 100 give x = 0, z = 1
                     // and, four times in five, a count of 1 to 10; unit 0 and species 40 give x =
                     // -0.2, z = 0.018 and so 0.
                     const double x = static_cast<double>(i) / Units - static_cast<double>(j) / Species;
                     const double z = std::exp(-x * x / 0.01);
                     return z > 0.05 && uniform() < 0.8 ? static_cast<int>(10 * z * uniform() + 1) : 0;
                 }));
    F::writeFile("WORK2.CSV", csv(Units, Env, "Plot", "Variable", "U", "E", Env - 1, [](int i, int k) {
                     // Integer division makes i / 5 climb from 0 to 99, so columns with k % 3 = 0
                     // are pure noise and the others follow the unit order.
                     return k == Env - 1 ? 1 + i % 4 : static_cast<int>(100 * uniform() + i / 5 * (k % 3));
                 }));
    F::writeFile("WORK3.CSV",
                 csv(Species, Traits, "Species", "Trait", "S", "T", Traits - 1, [](int j, int k) {
                     return k == Traits - 1 ? 1 + j % 3 : static_cast<int>(50 * uniform() + j / 4 * (k % 2));
                 }));
    // Value 2 selects the seed, 99, instead of the time.
    F::writeFile("Traitenvlink.opt",
                 "/bench/Traits.qel\r\nWORK3.CSV\r\nForthCornerRandomSource 1 = time, 2 = "
                 "seed; 1\r\n2\r\nForthCornerRandomSeeds 1, 9999\r\n99\r\n"
                 "ForthCornerRandomizationRuns 11, 15999; 999\r\n999\r\n"
                 "ForthCornerRandomModel 1, 2, 3, 4, 5, 6; 3\r\n" +
                     std::to_string(model) + "\r\nPAdjustmentTypeofProblem 1, 2, 3; 3\r\n3\r\n");
}

void runFourthCorner(benchmark::State& s) {
    benchsupport::EngineBenchFolder folder("fcbench");
    if (const char* problem = folder.problem()) {
        s.SkipWithError(problem);
        return;
    }
    // The files have relative names, so the folder must already be current.
    writeInputs(static_cast<int>(s.range(0)));
    const int threads = static_cast<int>(s.range(1));
    for (auto _ : s)
        traitenvlink::runTraitEnvLink(threads);
    if (folder.runFailed())
        s.SkipWithError("the run failed");
}

} // namespace

// Arguments: model as in the settings file (1 Row, 3 Within Columns, 6
// Combined), threads (0: as the library chooses).
BENCHMARK(runFourthCorner)
    ->Args({1, 1})
    ->Args({1, 0})
    ->Args({3, 0})
    ->Args({6, 0})
    ->Unit(benchmark::kSecond)
    ->Iterations(1)
    ->UseRealTime();
