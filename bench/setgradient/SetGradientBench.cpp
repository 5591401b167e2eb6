// Fuzzy set ordination of 1000 sample units (the distances of a simulated
// community along one gradient) on 3 variables of the second matrix, each
// screened with 999 randomizations, then the 3-axis ordination; on one
// thread and on as many as the library takes.
#include "setgradient/SetGradientRun.h"

#include "EngineBenchFolder.h"
#include "options/core/OptionValues.h"
#include "options/core/OptionsFileWriter.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Writes a complete set of work files for a fuzzy set ordination and times the library's run on
// them. A position along one gradient is drawn for each unit, and the species, the variables and
// the distance matrix are all derived from those positions. The files have to be in the folder
// before the run starts, and they are written outside the timed loop.
constexpr int Units = 1000, Variables = 3;

std::uint32_t state = 4242;
double uniform() {
    // Unsigned arithmetic wraps modulo 2^32, which the generator relies on. The upper 24 bits are
    // then scaled to 0 up to but not including 1: a state of 2147483648 gives 8388608 / 16777216 =
    // 0.5.
    state = state * 1664525u + 1013904223u;
    return static_cast<double>(state >> 8) / 16777216.0;
}

void writeInputs() {
    using F = benchsupport::EngineBenchFolder;
    std::ofstream("TAVREL7.OPT", std::ios::binary)
        << tavrel::app::formatOptionsFile(tavrel::app::OptionValues::initial(), '.');
    std::vector<double> position(Units);
    // Even steps plus a jitter below 0.1, so every position is at least 0 and below 1.1.
    for (int i = 0; i < Units; ++i)
        position[static_cast<std::size_t>(i)] = static_cast<double>(i) / Units + 0.1 * uniform();
    std::string main = std::to_string(Units) + ",Plot\r\n2,Species\r\n,Q,Q\r\n,S1,S2\r\n";
    std::string second = std::to_string(Units) + ",Plot\r\n3,Variable\r\n,Q,Q,Q\r\n,E1,E2,E3\r\n";
    for (int i = 0; i < Units; ++i) {
        const double x = position[static_cast<std::size_t>(i)];
        // Both species stay positive because x is below 1.1; x = 0.25 gives 1.25 and 1.75.
        main +=
            "U" + std::to_string(i + 1) + "," + std::to_string(1 + x) + "," + std::to_string(2 - x) + "\r\n";
        // E1 follows the gradient closely, E2 is pure noise and E3 follows its square under noise.
        second += "U" + std::to_string(i + 1) + "," + std::to_string(100 * x + 10 * uniform()) + "," +
                  std::to_string(uniform()) + "," + std::to_string(x * x + uniform()) + "\r\n";
    }
    F::writeFile("WORK.CSV", main);
    F::writeFile("WORK2.CSV", second);
    std::string dis = std::to_string(Units) + ",Plot\r\n" + std::to_string(Units) + ",Plot\r\n";
    for (int j = 0; j < Units; ++j)
        dis += ",Q";
    dis += "\r\n";
    for (int j = 0; j < Units; ++j)
        dis += ",U" + std::to_string(j + 1);
    dis += "\r\n";
    char number[32];
    for (int i = 0; i < Units; ++i) {
        dis += "U" + std::to_string(i + 1);
        for (int j = 0; j < Units; ++j) {
            // Dividing by 1.1 keeps each distance below 1, with 0 on the diagonal: positions 0.05
            // and 0.6 give 0.500000.
            std::snprintf(
                number, sizeof number, ",%.6f",
                std::fabs(position[static_cast<std::size_t>(i)] - position[static_cast<std::size_t>(j)]) /
                    1.1);
            dis += number;
        }
        dis += "\r\n";
    }
    F::writeFile("DIS.csv", dis);
    F::writeFile("Setgradient.opt", "SetgradientDistanceMeasure\r\nSorensen (Bray-Curtis)\r\n"
                                    "SetgradientRandomSource 1 = time, 2 = seed; 1\r\n2\r\n"
                                    "SetgradientRandomSeeds 1, 9999\r\n99\r\n"
                                    "SetgradientRandomizationRuns 11, 15999; 99\r\n999\r\n"
                                    "Randomization Test 0 = no, 1 = yes; 0\r\n1\r\n");
    F::writeFile("FuzzyOrder.txt", "3\r\n0\tE1\r\n1\tE2\r\n2\tE3\r\n");
    F::writeFile("FuzzyKeep.txt", "1\tE1\r\n1\tE2\r\n1\tE3\r\n");
}

void runFuzzySetOrdination(benchmark::State& s) {
    // The folder comes before the inputs because they are written under relative names.
    benchsupport::EngineBenchFolder folder("fsobench");
    if (const char* problem = folder.problem()) {
        s.SkipWithError(problem);
        return;
    }
    writeInputs();
    const int threads = static_cast<int>(s.range(0));
    for (auto _ : s)
        setgradient::runSetGradient(threads);
    if (folder.runFailed())
        s.SkipWithError("the run failed");
}

} // namespace

// Argument: threads (0: as the library chooses).
BENCHMARK(runFuzzySetOrdination)->Arg(1)->Arg(0)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();
