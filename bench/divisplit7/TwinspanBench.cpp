// A whole two-way indicator species analysis of 1,000 plots by 300 species
// with the default options (default cut levels, 6 levels of division, 5
// indicators): reading the work matrix, the pseudospecies, both
// classifications, the orders and the two-way table. The species respond
// to one gradient (Gaussian responses) with random noise, about a quarter
// of the cells non-zero.
#include "divisplit7/TwinspanRun.h"

#include "OptionsFileBuilder.h"
#include "calc/EntryFrame.h"
#include "calc/SheetWriter.h"

#include <benchmark/benchmark.h>
#include <dlfcn.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

namespace {

void wholeRun(benchmark::State& state) {
    const std::int32_t n = static_cast<std::int32_t>(state.range(0)),
                       p = static_cast<std::int32_t>(state.range(1));
    void* gauge = dlopen(TAVREL_FAKE_GAUGE, RTLD_NOW | RTLD_GLOBAL);
    if (!gauge) {
        state.SkipWithError("test gauge not built");
        return;
    }
    char pattern[] = "/tmp/twinspan-bench-XXXXXX";
    const char* dir = mkdtemp(pattern);
    const auto previous = std::filesystem::current_path();
    std::filesystem::current_path(dir);
    std::mt19937 gen(20261213);
    std::uniform_real_distribution<float> u(0.0f, 1.0f);
    std::vector<float> x(static_cast<std::size_t>(n) * static_cast<std::size_t>(p), 0.0f);
    std::vector<float> optimum(static_cast<std::size_t>(p));
    for (float& o : optimum)
        o = u(gen);
    for (std::int32_t j = 0; j < p; ++j)
        for (std::int32_t i = 0; i < n; ++i) {
            const float d =
                (static_cast<float>(i) / static_cast<float>(n) - optimum[static_cast<std::size_t>(j)]) /
                0.12f;
            float v = 30.0f * std::exp(-d * d) * u(gen);
            if (u(gen) < 0.03f)
                v += 5.0f * u(gen);
            x[static_cast<std::size_t>(i) + static_cast<std::size_t>(j) * static_cast<std::size_t>(n)] =
                v < 0.5f ? 0.0f : v;
        }
    for (std::int32_t i = 0; i < n; ++i)
        x[static_cast<std::size_t>(i) + static_cast<std::size_t>(i % p) * static_cast<std::size_t>(n)] +=
            1.0f;
    std::vector<std::string> rows, cols;
    for (std::int32_t i = 0; i < n; ++i)
        rows.push_back("P" + std::to_string(i + 1));
    for (std::int32_t j = 0; j < p; ++j)
        cols.push_back("S" + std::to_string(j + 1));
    std::string types(static_cast<std::size_t>(p), 'Q'), re = "plots", ce = "species";
    calc::cancelFlag() = 0;
    std::FILE* sheet = std::fopen("WORK.QEL", "wb");
    calc::WRITESHEET(sheet, n, p, x.data(), rows, cols, types, re, ce, 0, 1, 1); // closes the file
    if (sheet)
        std::fclose(sheet);
    testsupport::OptionsFileBuilder b;
    b.set(81, {"1"}).set(83, {"5"}).set(84, {"5"}).set(85, {"200"}).set(86, {"6"});
    std::FILE* f = std::fopen("TAVREL7.OPT", "wb");
    const std::string text = b.build();
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
    for (auto _ : state) {
        std::remove("TAVREL.ERR");
        divisplit::runTwinspan();
    }
    if (std::FILE* e = std::fopen("TAVREL.ERR", "rb")) {
        std::fclose(e);
        state.SkipWithError("the run failed");
    }
    std::filesystem::current_path(previous);
    std::filesystem::remove_all(dir);
    dlclose(gauge);
}

BENCHMARK(wholeRun)->Args({1000, 300})->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
