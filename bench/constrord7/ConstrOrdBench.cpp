// Constrained ordination of a 2000 x 300 community along two gradients with
// two predictors: CCA, and RDA with a 199-permutation test (200 runs).
#include "OptionsFileBuilder.h"

#include "calc/SheetWriter.h"
#include "constrord7/ConstrOrdRun.h"

#include <benchmark/benchmark.h>

#include <dlfcn.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr int Rows = 2000;
constexpr int Cols = 300;

void writeSheet(const char* file, int cols, const std::vector<float>& x, const std::string& prefix,
                const std::string& entity) {
    std::vector<std::string> rn, cn;
    for (int i = 0; i < Rows; ++i)
        rn.push_back("R" + std::to_string(i + 1));
    for (int j = 0; j < cols; ++j)
        cn.push_back(prefix + std::to_string(j + 1));
    std::string types(static_cast<std::size_t>(cols), 'Q'), re = "Plot", ce = entity;
    std::FILE* f = std::fopen(file, "wb");
    calc::WRITESHEET(f, Rows, cols, x.data(), rn, cn, types, re, ce, 0, 1, 1);
    if (f)
        std::fclose(f);
}

// Gaussian species responses on two gradients, rounded to counts, with a
// little noise so every row and column has some abundance.
void writeMatrices() {
    std::vector<float> y(static_cast<std::size_t>(Rows) * Cols), z(static_cast<std::size_t>(Rows) * 2);
    std::uint32_t state = 2024;
    auto noise = [&] {
        state = state * 1664525u + 1013904223u;
        return static_cast<double>(state >> 8) / 16777216.0;
    };
    for (int i = 0; i < Rows; ++i) {
        const double g1 = noise(), g2 = noise();
        z[static_cast<std::size_t>(i)] = static_cast<float>(10.0 * g1);
        z[static_cast<std::size_t>(i) + Rows] = static_cast<float>(g2);
        for (int j = 0; j < Cols; ++j) {
            const double o1 = (j % 20) / 19.0, o2 = (j / 20) / 14.0;
            const double d2 = (g1 - o1) * (g1 - o1) + (g2 - o2) * (g2 - o2);
            y[static_cast<std::size_t>(i) + static_cast<std::size_t>(j) * Rows] =
                static_cast<float>(std::floor(30.0 * std::exp(-d2 / 0.08) + 2.0 * noise()));
        }
    }
    writeSheet("WORK.QEL", Cols, y, "sp", "Species");
    writeSheet("WORK2.QEL", 2, z, "env", "Envt");
}

struct WorkFolder {
    std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::path dir;
    void* gauge = nullptr;
    WorkFolder() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "ccabenchXXXXXX").string();
        dir = mkdtemp(tmpl.data());
        std::filesystem::current_path(dir);
        gauge = dlopen(TAVREL_FAKE_GAUGE, RTLD_NOW | RTLD_GLOBAL);
    }
    ~WorkFolder() {
        std::filesystem::current_path(previous);
        std::filesystem::remove_all(dir);
        if (gauge)
            dlclose(gauge);
    }
};

void runOrdination(benchmark::State& state, bool rdaWithTest) {
    WorkFolder folder;
    if (!folder.gauge) {
        state.SkipWithError("test gauge not loaded");
        return;
    }
    writeMatrices();
    testsupport::OptionsFileBuilder b;
    b.set(106, {"2"});
    if (rdaWithTest)
        b.set(269, {"1"}).set(284, {"2"}).set(282, {"2"}).set(283, {"11", "0"}).set(285, {"200"});
    std::ofstream("TAVREL7.OPT", std::ios::binary) << b.build();
    for (auto _ : state)
        constrord::runConstrOrd();
    if (std::filesystem::exists("TAVREL.ERR"))
        state.SkipWithError("the run failed");
}

void cca(benchmark::State& state) {
    runOrdination(state, false);
}
void rdaWith199Permutations(benchmark::State& state) {
    runOrdination(state, true);
}

} // namespace

BENCHMARK(cca)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(rdaWith199Permutations)->Unit(benchmark::kSecond)->Iterations(1);
