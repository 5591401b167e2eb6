// A whole nestedness test on 200 sample units by 100 species with 9,999
// null matrices: reading the work matrix, the packed outputs, every null
// matrix drawn and packed, DISCREPANCIES.TXT and the report. Target: under
// 10 s.
#include "packtest7/PackTestRun.h"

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

void wholeRun(benchmark::State& state) {
    const std::int32_t n = 200, p = 100;
    void* gauge = dlopen(TAVREL_FAKE_GAUGE, RTLD_NOW | RTLD_GLOBAL);
    if (!gauge) {
        state.SkipWithError("test gauge not built");
        return;
    }
    char pattern[] = "/tmp/nest-bench-XXXXXX";
    const char* dir = mkdtemp(pattern);
    const auto previous = std::filesystem::current_path();
    std::filesystem::current_path(dir);
    // Species j is present in a unit with probability falling along both
    // axes, so the matrix is nested with noise.
    std::mt19937 gen(20261213);
    std::uniform_real_distribution<double> u(0.0, 1.0);
    std::vector<float> x(static_cast<std::size_t>(n) * p);
    for (std::int32_t j = 0; j < p; ++j)
        for (std::int32_t i = 0; i < n; ++i)
            x[static_cast<std::size_t>(i + j * n)] =
                u(gen) < (1.0 - 0.8 * i / n) * (1.0 - 0.8 * j / p) ? 1.0f : 0.0f;
    std::vector<std::string> rows, cols;
    for (std::int32_t i = 0; i < n; ++i)
        rows.push_back(std::string("U").append(std::to_string(i + 1)));
    for (std::int32_t j = 0; j < p; ++j)
        cols.push_back(std::string("S").append(std::to_string(j + 1)));
    std::string types(static_cast<std::size_t>(p), 'Q'), re = "units", ce = "species";
    calc::cancelFlag() = 0;
    std::FILE* sheet = std::fopen("WORK.QEL", "wb");
    calc::WRITESHEET(sheet, n, p, x.data(), rows, cols, types, re, ce, 0, 1, 1);
    if (sheet)
        std::fclose(sheet);
    const std::string text = testsupport::OptionsFileBuilder().set(1, {"Nestedness benchmark"}).build();
    std::FILE* f = std::fopen("TAVREL7.OPT", "wb");
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
    for (auto _ : state) {
        std::remove("TAVREL.ERR");
        packtest::runPackTest();
    }
    if (std::FILE* e = std::fopen("TAVREL.ERR", "rb")) {
        std::fclose(e);
        state.SkipWithError("the run failed");
    }
    std::filesystem::current_path(previous);
    std::filesystem::remove_all(dir);
    dlclose(gauge);
}

BENCHMARK(wholeRun)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
