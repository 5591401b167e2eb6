// Functional diversity of 2,000 sample units x 500 species with 10 traits
// (8 quantitative, 2 categorical, so Gower distances): community-weighted
// means, Rao's Q for all traits and for each trait, FDis on principal
// coordinates with the Cailliez correction, and the diversity indices, on
// one thread and on as many as the library takes. Then many species and
// few units (3 x 1,000 and 3 x 2,000, the default choices: Gower, Q, FDis
// with Cailliez's correction, the basic indices), where the species-by-
// species principal coordinates are nearly all the work.
//
// Figures (8-core machine shared with other builds, load 11-14, medians of
// five rounds in the same minutes): manySpecies/2000 1.00 s beside
// bench_princoords7 rows:2000/runs:0/threads:0 1.12 s, where the search for
// Cailliez's constant by full eigenanalyses took 3.42 s; manySpecies/1000
// 0.28 s (0.69 s before).
#include "traitdiversity7/TraitDiversityRun.h"

#include "EngineBenchFolder.h"
#include "calc/SheetWriter.h"
#include "options/core/OptionValues.h"
#include "options/core/OptionsFileWriter.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr int Traits = 10;

std::uint32_t state = 777;
double uniform() {
    state = state * 1664525u + 1013904223u;
    return static_cast<double>(state >> 8) / 16777216.0;
}

void writeInputs(int units, int species) {
    std::vector<float> a(static_cast<std::size_t>(units) * species);
    for (int j = 0; j < species; ++j)
        for (int i = 0; i < units; ++i) {
            // Each species along part of a gradient: about a fifth of the cells occupied.
            const double centre = static_cast<double>(j) / species, x = static_cast<double>(i) / units;
            const double z = std::exp(-(x - centre) * (x - centre) / 0.004);
            a[static_cast<std::size_t>(i) + static_cast<std::size_t>(j) * units] =
                z > 0.02 && uniform() < 0.9 ? static_cast<float>(std::round(20 * z * uniform() + 1)) : 0.0f;
        }
    benchsupport::EngineBenchFolder::writeMatrix("WORK.QEL", units, species, a, "U", "S", "Plot", "Species");
    std::vector<float> t(static_cast<std::size_t>(species) * Traits);
    for (int k = 0; k < Traits; ++k)
        for (int j = 0; j < species; ++j)
            t[static_cast<std::size_t>(j) + static_cast<std::size_t>(k) * species] =
                k < 8 ? static_cast<float>(10 * uniform() + k)
                      : static_cast<float>(1 + static_cast<int>(3 * uniform()));
    std::vector<std::string> rn, cn;
    for (int j = 0; j < species; ++j)
        rn.push_back("S" + std::to_string(j + 1));
    for (int k = 0; k < Traits; ++k)
        cn.push_back("T" + std::to_string(k + 1));
    std::string types = "QQQQQQQQCC", re = "Species", ce = "Trait";
    std::FILE* f = std::fopen("WORK3.QEL", "wb");
    calc::WRITESHEET(f, species, Traits, t.data(), rn, cn, types, re, ce, 0, 1, 1);
    if (f)
        std::fclose(f);
}

void writeOptions(bool everything) {
    tavrel::app::OptionValues v = tavrel::app::OptionValues::initial();
    if (!everything) {
        std::ofstream("TAVREL7.OPT", std::ios::binary) << tavrel::app::formatOptionsFile(v, '.');
        return;
    }
    auto& o = v.FunctionalDiversityOptions;
    o.TraitsDMeas = 1;
    o.DoQ = 1;
    o.DoQseparate = 1;
    o.DoQseparateOutfile = "RaoQ.csv";
    o.DoBasicDiv = 1;
    o.DoFDis = 1;
    o.FDisPCoA = 1;
    o.ListCWM = 1;
    o.CWMOutfile = "Cwm.qel";
    o.NonEuclidAdj = 1;
    std::ofstream("TAVREL7.OPT", std::ios::binary) << tavrel::app::formatOptionsFile(v, '.');
}

void runDiversity(benchmark::State& s) {
    benchsupport::EngineBenchFolder folder("fdbench");
    if (const char* problem = folder.problem()) {
        s.SkipWithError(problem);
        return;
    }
    writeInputs(2000, 500);
    writeOptions(true);
    const int threads = static_cast<int>(s.range(0));
    for (auto _ : s)
        traitdiversity::runTraitDiversity(threads);
    if (folder.runFailed())
        s.SkipWithError("the run failed");
}

void manySpecies(benchmark::State& s) {
    benchsupport::EngineBenchFolder folder("fdwide");
    if (const char* problem = folder.problem()) {
        s.SkipWithError(problem);
        return;
    }
    writeInputs(3, static_cast<int>(s.range(0)));
    writeOptions(false);
    for (auto _ : s)
        traitdiversity::runTraitDiversity(0);
    if (folder.runFailed())
        s.SkipWithError("the run failed");
}

} // namespace

// Argument: threads (0: as the library chooses).
BENCHMARK(runDiversity)->Arg(1)->Arg(0)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();
// Argument: species, in 3 units.
BENCHMARK(manySpecies)->Arg(1000)->Arg(2000)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();
