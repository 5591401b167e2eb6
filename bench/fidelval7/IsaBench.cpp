// A whole indicator species run on 2,000 plots by 300 species in 4 groups
// with 4,999 randomized arrangements (R = 5,000): reading the work
// matrices, the observed tables and the Monte Carlo test. Target: under 5 s.
// Two densities: 30 % non-zero cells (typical community data) and a full
// matrix, the worst case of the non-zero lists.
#include "fidelval7/FidelValRun.h"

#include "OptionsFileBuilder.h"
#include "calc/EntryFrame.h"
#include "calc/SheetWriter.h"

#include <benchmark/benchmark.h>
#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

namespace {

void writeSheet(const char* file, std::int32_t n, std::int32_t p, const std::vector<float>& values,
                const std::string& colPrefix) {
    std::vector<std::string> rows, cols;
    for (std::int32_t i = 0; i < n; ++i)
        rows.push_back(std::string("P").append(std::to_string(i + 1)));
    for (std::int32_t j = 0; j < p; ++j)
        cols.push_back(colPrefix + std::to_string(j + 1));
    std::string types(static_cast<std::size_t>(p), 'Q'), re = "plots", ce = "species";
    std::FILE* f = std::fopen(file, "wb");
    calc::WRITESHEET(f, n, p, values.data(), rows, cols, types, re, ce, 0, 1, 1);
    if (f)
        std::fclose(f);
}

void wholeRun(benchmark::State& state) {
    const double density = static_cast<double>(state.range(0)) / 100.0;
    const std::int32_t n = 2000, p = 300;
    void* gauge = dlopen(TAVREL_FAKE_GAUGE, RTLD_NOW | RTLD_GLOBAL);
    if (!gauge) {
        state.SkipWithError("test gauge not built");
        return;
    }
    char pattern[] = "/tmp/isa-bench-XXXXXX";
    const char* dir = mkdtemp(pattern);
    const auto previous = std::filesystem::current_path();
    std::filesystem::current_path(dir);
    std::mt19937 gen(20261213);
    std::uniform_real_distribution<float> u(0.0f, 1.0f);
    std::vector<float> x(static_cast<std::size_t>(n) * p), g(static_cast<std::size_t>(n));
    for (float& v : x)
        v = u(gen) < density ? 1.0f + 9.0f * u(gen) : 0.0f;
    for (float& v : g)
        v = static_cast<float>(1 + static_cast<int>(u(gen) * 4.0f) % 4);
    calc::cancelFlag() = 0;
    writeSheet("WORK.QEL", n, p, x, "S");
    writeSheet("WORK2.QEL", n, 1, g, "G");
    testsupport::OptionsFileBuilder b;
    b.set(75, {"2"})
        .set(76, {"G1"})
        .set(123, {"2"})
        .set(124, {"1234", "0"})
        .set(125, {"2"})
        .set(126, {"5000"});
    std::FILE* f = std::fopen("TAVREL7.OPT", "wb");
    const std::string text = b.build();
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
    for (auto _ : state) {
        std::remove("TAVREL.ERR");
        fidelval::runFidelVal();
    }
    if (std::FILE* e = std::fopen("TAVREL.ERR", "rb")) {
        std::fclose(e);
        state.SkipWithError("the run failed");
    }
    std::filesystem::current_path(previous);
    std::filesystem::remove_all(dir);
    dlclose(gauge);
}

BENCHMARK(wholeRun)->Arg(30)->Arg(100)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
