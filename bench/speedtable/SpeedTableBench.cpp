// The speed table: every calculation library run once, whole, through its
// exported entry as the program runs it, on a simulated community (Gaussian
// responses along two gradients, Poisson counts). Each run goes in a child
// process of its own, so that its peak memory (the resident high-water mark
// from the moment the inputs are written to the end of the run), its CPU
// time (all threads) and the most threads it ran at once (sampled every
// few milliseconds from outside) are its alone. The table goes to standard output after
// the benchmark lines; wall time is also the benchmark's own figure.
#include "EngineBenchFolder.h"
#include "OptionsFileBuilder.h"
#include "calc/GraphFile.h"

#include <benchmark/benchmark.h>

#include <dlfcn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <thread>
#include <vector>
#include "BuildPaths.h"

using tavrel::options::Item;

namespace {

using benchsupport::EngineBenchFolder;
using testsupport::OptionsFileBuilder;

// n x p counts, column by column: species j peaks at a random point of two
// gradients with a Gaussian response; the count is Poisson around it.
std::vector<float> community(int n, int p, unsigned seed) {
    // One generator serves the whole table, so the seed, n and p together fix the draws. Adding a
    // draw anywhere changes everything after it.
    std::mt19937 gen(seed);
    std::uniform_real_distribution<double> u(0.0, 1.0);
    std::vector<double> g1(static_cast<std::size_t>(n)), g2(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        // Every row gets its place on both gradients before any species is drawn, so all species
        // respond to the same places.
        g1[static_cast<std::size_t>(i)] = u(gen);
        g2[static_cast<std::size_t>(i)] = u(gen);
    }
    std::vector<float> x(static_cast<std::size_t>(n) * static_cast<std::size_t>(p));
    for (int j = 0; j < p; ++j) {
        // The declarators are initialized from left to right, so the four draws keep their order.
        // Height lies from 2 to 20 and width from 0.1 to 0.35, on gradients that run from 0 to 1.
        const double c1 = u(gen), c2 = u(gen), height = 2.0 + 18.0 * u(gen), width = 0.1 + 0.25 * u(gen);
        for (int i = 0; i < n; ++i) {
            // Distance from the peak in units of the species' width. With c1 = 0.5, width = 0.2
            // and a row at 0.9, d1 is 2; if d2 is 0 and the height 10, the mean count is 10 *
            // exp(-2), about 1.35.
            const double d1 = (g1[static_cast<std::size_t>(i)] - c1) / width;
            const double d2 = (g2[static_cast<std::size_t>(i)] - c2) / width;
            // The distribution is built per cell because the mean differs in each. It requires a
            // mean above 0, and far from the peak the response all but vanishes (10 widths away on
            // both gradients gives exp(-100)), so 1e-9 is added as a floor.
            std::poisson_distribution<int> count(height * std::exp(-0.5 * (d1 * d1 + d2 * d2)) + 1e-9);
            // Rows run fastest: with n = 2000, row 5 of column 2 is element 5 + 2 * 2000 = 4005.
            // The other generators here use the same layout.
            x[static_cast<std::size_t>(i) + static_cast<std::size_t>(j) * static_cast<std::size_t>(n)] =
                static_cast<float>(count(gen));
        }
    }
    return x;
}

// n x k smooth environmental variables.
std::vector<float> environment(int n, int k) {
    std::vector<float> z(static_cast<std::size_t>(n) * static_cast<std::size_t>(k));
    // No random numbers are used, so the same n and k give the same table. Column j has its own
    // sine frequency, while the cosine term is common to all columns; row 0 is 0.3, 0.31, 0.32 and
    // so on.
    for (int j = 0; j < k; ++j)
        for (int i = 0; i < n; ++i)
            z[static_cast<std::size_t>(i) + static_cast<std::size_t>(j) * static_cast<std::size_t>(n)] =
                static_cast<float>(std::sin(0.013 * i * (j + 1)) + 0.3 * std::cos(0.071 * i) + 0.01 * j);
    return z;
}

// Group codes 1..levels in turn.
std::vector<float> groups(int n, int levels) {
    std::vector<float> g(static_cast<std::size_t>(n));
    // With 4 levels the rows get 1, 2, 3, 4, 1, ..., so 2000 rows make four groups of 500 each.
    for (int i = 0; i < n; ++i)
        g[static_cast<std::size_t>(i)] = static_cast<float>(1 + i % levels);
    return g;
}

// One line of the speed table. The lists in cases() fill it by position, so the order of the
// fields matters, and inputValues stands last so that a case can leave it out.
struct Case {
    const char* library;
    const char* analysis;
    // These numbers only describe the case, in its name, its input size and the printed table. The
    // work itself is set by the files that inputs writes, so a change of size or of randomizations
    // has to be made in both places.
    int rows, columns, randomizations;
    std::function<void()> inputs; // writes the work files into the current folder
    // The input matrices in memory, single precision, for comparison with
    // the peak: rows x columns plus any second matrix.
    double inputValues = 0;
};

void writeOptions(const OptionsFileBuilder& b, int last = 0) {
    // A last of 0 means that no limit was given and build() is called without an argument; the NMS
    // cases pass one.
    EngineBenchFolder::writeFile("TAVREL7.OPT", last > 0 ? b.build(last) : b.build());
}

// Twenty real runs from random starts in 2 axes only (no step down, no
// randomized runs), Sorensen, the primary treatment of ties, at most 200
// iterations: the counterpart of 20 random starts of a metaMDS fit.
void twentyStarts(int n, int p) {
    // The seed is fixed at 14, so the 500 x 150 and 2000 x 300 cases are each repeatable, but the
    // smaller table is not a corner of the larger: the row places are drawn first and their number
    // shifts all later draws.
    EngineBenchFolder::writeMatrix("WORK.QEL", n, p, community(n, p, 14), "S", "sp", "Plot", "Species");
    OptionsFileBuilder b;
    b.set(Item::Description, {"benchmark"})
        .set(Item::NmsDistance, {"1"})
        .set(Item::Coordinates, {"1"})
        .set(Item::Axes60, {"2"})
        .set(Item::MaxIterations, {"200"})
        .set(Item::Reduction, {"1"});
    b.set(Item::StepLength, {"0.2"})
        .set(Item::WriteConfiguration, {"1"})
        .set(Item::Rotation, {"1"})
        .set(Item::NMSRandomOption, {"2"})
        .set(Item::NMSRandomSeeds, {"4321", "0"})
        .set(Item::NmsRandomizationTest, {"1"});
    b.set(Item::NmsRandomizationRuns, {"0"})
        .set(Item::NMSRealRuns, {"20"})
        .set(Item::NMSStable, {"0.00001"})
        .set(Item::NMSLastN, {"10"})
        .set(Item::NMSStepDown, {"1"})
        .set(Item::NMSLogList, {"1"});
    b.set(Item::NMSStress, {"1"}).set(Item::NMSAutopilot, {"1"}).set(Item::NmsTieHandling, {"1"});
    writeOptions(b, 331);
}

// The clustering of a sparse community of n rows and 20 columns, with the
// distances computed by the library itself.
std::function<void()> clusteringInputs(int n) {
    // The size is captured by value because the returned function runs much later, in the child
    // process, when the argument n is gone.
    return [n] {
        EngineBenchFolder::writeMatrix("WORK.QEL", n, 20, community(n, 20, 6), "R", "sp", "Plot", "Species");
        OptionsFileBuilder b;
        b.set(Item::Description, {"Cluster speed"})
            .set(Item::ClustrDistance, {"2"})
            .set(Item::ClustrMethod, {"6"})
            .set(Item::DendrogramWidth, {"1"})
            .set(Item::DendrogramSpacing, {"1"});
        b.set(Item::ClustrInfo, {"2"})
            .set(Item::DendrogramLog, {"1"})
            .set(Item::PrintDistanceMatrix, {"1"})
            .set(Item::AddGroup, {"1"})
            .set(Item::GroupLevel, {"2"})
            .set(Item::GroupName, {"Clus"});
        b.set(Item::LevelCheck, {"1"})
            .set(Item::ClustrBetaValue, {"-0.25"})
            .set(Item::ClusterTwoWay, {"1"})
            .set(Item::CrudeDen, {"1"})
            .set(Item::ColumnRel, {"5"});
        b.set(Item::MainDistanceMatrix, {"1"}).set(Item::MainDistancesSquared, {"1"});
        writeOptions(b);
    };
}

// Lists the cases in the order in which they are registered. Building the list writes no file and
// draws no table: each lambda does so only when runHere calls it, inside the child and its own
// folder. A new library with a second matrix also needs an entry in completeInputSizes.
std::vector<Case> cases() {
    // Being compile-time constants, N and P can be used in the lambdas without a capture.
    constexpr int N = 2000, P = 300;
    return {
        {"princaxes7", "PCA, correlation, randomization test", N, P, 999,
         [] {
             EngineBenchFolder::writeMatrix("WORK.QEL", N, P, community(N, P, 1), "R", "sp", "Plot",
                                            "Species");
             OptionsFileBuilder b;
             // The 999 runs set here are what the library reads; the 999 in the case's opening
             // line is only for display.
             b.set(Item::PCAOption, {"1"})
                 .set(Item::PCAGraphCol, {"1"})
                 .set(Item::PCARandomizationTest, {"2"})
                 .set(Item::PcaRandomOption, {"2"})
                 .set(Item::PcaRandomSeeds, {"17", "0"})
                 .set(Item::PcaRandomizationRuns, {"999"});
             writeOptions(b);
         }},
        {"constrord7", "CCA, 2 environmental variables", N, P, 0,
         [] {
             EngineBenchFolder::writeMatrix("WORK.QEL", N, P, community(N, P, 2), "R", "sp", "Plot",
                                            "Species");
             EngineBenchFolder::writeMatrix("WORK2.QEL", N, 2, environment(N, 2), "R", "env", "Plot", "Envt");
             OptionsFileBuilder b;
             b.set(Item::CcaScalingScores, {"2"});
             writeOptions(b);
         }},
        {"constrord7", "CCA, Monte Carlo test", N, P, 99,
         [] {
             // The seed and the environment are those of the CCA case above, so the two differ
             // only in the options for the test, and their times can be set against each other.
             EngineBenchFolder::writeMatrix("WORK.QEL", N, P, community(N, P, 2), "R", "sp", "Plot",
                                            "Species");
             EngineBenchFolder::writeMatrix("WORK2.QEL", N, 2, environment(N, 2), "R", "env", "Plot", "Envt");
             OptionsFileBuilder b;
             b.set(Item::CcaScalingScores, {"2"})
                 .set(Item::CcaRandomOption, {"2"})
                 .set(Item::CcaRandomSeeds, {"23", "0"})
                 .set(Item::CcaRandomizationTest, {"2"})
                 .set(Item::CcaRandomizationRuns, {"100"});
             writeOptions(b);
         }},
        {"constrord7", "RDA, permutation test", N, P, 200,
         [] {
             EngineBenchFolder::writeMatrix("WORK.QEL", N, P, community(N, P, 3), "R", "sp", "Plot",
                                            "Species");
             EngineBenchFolder::writeMatrix("WORK2.QEL", N, 2, environment(N, 2), "R", "env", "Plot", "Envt");
             OptionsFileBuilder b;
             b.set(Item::CcaScalingScores, {"2"})
                 .set(Item::CCA, {"1"})
                 .set(Item::RdaRandomizationTest, {"2"})
                 .set(Item::RdaRandomOption, {"2"})
                 .set(Item::RdaRandomSeeds, {"11", "0"})
                 .set(Item::RdaRandomizationRuns, {"200"});
             writeOptions(b);
         }},
        {"distvariance7", "PerMANOVA, one factor of 4 levels", N, P, 999,
         [] {
             EngineBenchFolder::writeMatrix("WORK.QEL", N, P, community(N, P, 4), "R", "sp", "Plot",
                                            "Species");
             EngineBenchFolder::writeMatrix("WORK2.QEL", N, 1, groups(N, 4), "R", "Grp", "Plot", "Factors");
             OptionsFileBuilder b;
             // The factor is chosen by name: Grp1 is the prefix Grp given to writeMatrix and the
             // number of its single column. Renaming the column means changing both.
             b.set(Item::PerMANOVADesign, {"1"})
                 .set(Item::PerMANOVADistance, {"4"})
                 .set(Item::PerMANOVAPairwise, {"1"})
                 .set(Item::PerMANOVAFactor1, {"Grp1"})
                 .set(Item::PerMANOVARandomOption, {"2"})
                 .set(Item::PerMANOVARandomSeeds, {"57", "0"});
             b.set(Item::PerMANOVARandomizationTest, {"2"})
                 .set(Item::PerMANOVARandomizationRuns, {"999"})
                 .set(Item::PerMANOVAWriteFStatistics, {"1"})
                 .set(Item::PerMANOVACountUniqueValues, {"1"})
                 .set(Item::PerMANOVASumF, {"0"});
             writeOptions(b);
         }},
        {"matcorrtest7", "Mantel test, Euclidean", N, P, 999,
         [] {
             EngineBenchFolder::writeMatrix("WORK.QEL", N, P, community(N, P, 5), "R", "sp", "Plot",
                                            "Species");
             EngineBenchFolder::writeMatrix("WORK2.QEL", N, 4, environment(N, 4), "R", "env", "Plot", "Envt");
             OptionsFileBuilder b;
             b.set(Item::Description, {"Mantel speed"})
                 .set(Item::MainMantelDistance, {"4"})
                 .set(Item::SecondMantelDistance, {"4"})
                 .set(Item::MantelRandomizationTest, {"2"})
                 .set(Item::MantelRandomizationRuns, {"999"});
             b.set(Item::MantelRandomOption, {"2"}).set(Item::MantelRandomSeeds, {"4321", "0"});
             writeOptions(b);
         }},
        {"hierjoin7", "hierarchical clustering with its distances", 10000, 20, 0, clusteringInputs(10000)},
        {"hierjoin7", "hierarchical clustering with its distances", 20000, 20, 0, clusteringInputs(20000)},
        {"hierjoin7", "Bray-Curtis distances, group average", N, P, 0,
         [] {
             // Seed 14 is also the one twentyStarts uses, so at 2000 x 300 both analyses work on
             // the same counts.
             EngineBenchFolder::writeMatrix("WORK.QEL", N, P, community(N, P, 14), "R", "sp", "Plot",
                                            "Species");
             OptionsFileBuilder b;
             b.set(Item::Description, {"Cluster speed"})
                 .set(Item::ClustrDistance, {"1"})
                 .set(Item::ClustrMethod, {"4"})
                 .set(Item::DendrogramWidth, {"1"})
                 .set(Item::DendrogramSpacing, {"1"});
             b.set(Item::ClustrInfo, {"2"})
                 .set(Item::DendrogramLog, {"1"})
                 .set(Item::PrintDistanceMatrix, {"1"})
                 .set(Item::AddGroup, {"1"})
                 .set(Item::GroupLevel, {"2"})
                 .set(Item::GroupName, {"Clus"});
             b.set(Item::LevelCheck, {"1"})
                 .set(Item::ClustrBetaValue, {"-0.25"})
                 .set(Item::ClusterTwoWay, {"1"})
                 .set(Item::CrudeDen, {"1"})
                 .set(Item::ColumnRel, {"5"});
             b.set(Item::MainDistanceMatrix, {"1"}).set(Item::MainDistancesSquared, {"1"});
             writeOptions(b);
         }},
        // The counterpart of cmdscale(vegdist(x), k = 3, eig = TRUE): no
        // column scores.
        {"princoords7", "PCoA, Sorensen, scores on 3 axes", N, P, 0,
         [] {
             EngineBenchFolder::writeMatrix("WORK.QEL", N, P, community(N, P, 15), "R", "sp", "Plot",
                                            "Species");
             OptionsFileBuilder b;
             b.set(Item::Description, {"PCoA speed"})
                 .set(Item::PCoADistance, {"1"})
                 .set(Item::PCoACalculateScoresFor, {"1"})
                 .set(Item::PCoARandomizationTest, {"1"});
             writeOptions(b);
         }},
        {"rankscaling7", "NMS, medium autopilot", 500, 150, 0,
         [] {
             EngineBenchFolder::writeMatrix("WORK.QEL", 500, 150, community(500, 150, 7), "S", "sp", "Plot",
                                            "Species");
             OptionsFileBuilder b;
             b.set(Item::Description, {"benchmark"})
                 .set(Item::NmsDistance, {"1"})
                 .set(Item::NMSAutopilot, {"2"})
                 .set(Item::NMSSpeed, {"2"})
                 .set(Item::NmsTieHandling, {"1"});
             writeOptions(b, 331);
         }},
        {"rankscaling7", "NMS, 20 random starts in 2 axes", 500, 150, 0, [] { twentyStarts(500, 150); }},
        {"rankscaling7", "NMS, 20 random starts in 2 axes", N, P, 0, [] { twentyStarts(N, P); }},
        {"fidelval7", "indicator species, 4 groups", N, P, 999,
         [] {
             EngineBenchFolder::writeMatrix("WORK.QEL", N, P, community(N, P, 8), "P", "S", "plots",
                                            "species");
             EngineBenchFolder::writeMatrix("WORK2.QEL", N, 1, groups(N, 4), "P", "G", "plots", "species");
             OptionsFileBuilder b;
             b.set(Item::MRPPGroupingMatrix, {"2"})
                 .set(Item::MRPPVarName, {"G1"})
                 .set(Item::IndicatorRandomOption, {"2"})
                 .set(Item::IndicatorRandomSeeds, {"1234", "0"})
                 .set(Item::IndicatorRandomizationTest, {"2"})
                 .set(Item::IndicatorRandomizationRuns, {"999"});
             writeOptions(b);
         }},
        {"packtest7", "nestedness, 9999 null matrices", N, P, 9999,
         [] {
             std::vector<float> x = community(N, P, 9);
             // Reduces the counts to presence and absence: 0, 3, 1 becomes 0, 1, 1. The table is a
             // local copy, so no other case is affected.
             for (float& v : x)
                 v = v > 0.0f ? 1.0f : 0.0f;
             EngineBenchFolder::writeMatrix("WORK.QEL", N, P, x, "U", "S", "units", "species");
             writeOptions(OptionsFileBuilder().set(Item::Description, {"Nestedness speed"}));
         }},
        {"divisplit7", "TWINSPAN", N, P, 0,
         [] {
             EngineBenchFolder::writeMatrix("WORK.QEL", N, P, community(N, P, 10), "P", "S", "plots",
                                            "species");
             writeOptions(OptionsFileBuilder().set(Item::Description, {"TWINSPAN speed"}));
         }},
        {"placerows7", "placing new rows, one axis at a time", 20, 40, 0,
         [] {
             // The known rows that the 20 new ones are placed among. The literals after this
             // lambda, 1000 * 40 + 1000 * 3 = 43000 values, repeat this size and have to follow
             // any change of it.
             const int calibration = 1000;
             EngineBenchFolder::writeMatrix("CALIB.QEL", calibration, 40, community(calibration, 40, 12), "R",
                                            "S", "Plot", "Species");
             EngineBenchFolder::writeMatrix("WORK.QEL", 20, 40, community(20, 40, 13), "N", "S", "Plot",
                                            "Species");
             // Smooth made-up curves serve as the scores on 3 axes; no ordination is run to obtain
             // them.
             std::vector<float> scores = environment(calibration, 3);
             std::vector<std::string> names;
             // R1 to R1000, built from the same prefix R that CALIB.QEL was given for its rows, so
             // that scores and data carry matching names.
             for (int i = 0; i < calibration; ++i)
                 names.push_back("R" + std::to_string(i + 1));
             std::int32_t status = 0;
             calc::WRITEGRAPH("CALIB.GPH", "calibration", 3, 3, calibration, scores.data(), names, 0, status);
             OptionsFileBuilder b;
             b.set(Item::NmsDistance, {"1"})
                 .set(Item::CalibrationDataFile, {"CALIB.QEL"})
                 .set(Item::CalibrationScoresFile, {"CALIB.GPH"})
                 .set(Item::Method, {"2"});
             b.set(Item::Flag, {"1"})
                 .set(Item::Limit, {"5."})
                 .set(Item::Intermediate, {"1"})
                 .set(Item::NmsTieHandling, {"1"});
             writeOptions(b);
         },
         1000.0 * 40 + 1000.0 * 3},
        {"freqcurves7", "distribution of one variable, continuous", N, P, 0,
         [] {
             EngineBenchFolder::writeMatrix("WORK.QEL", N, P, community(N, P, 11), "R", "sp", "Plot",
                                            "Species");
             OptionsFileBuilder b;
             b.set(Item::Description, {"Distribution speed"})
                 .set(Item::DistributionVariable, {"sp1"})
                 .set(Item::DistributionType, {"1"});
             writeOptions(b);
         }},
    };
}

// Cases that leave inputValues 0 hold their main matrix and, for these
// libraries, a second matrix of the same rows.
void completeInputSizes(std::vector<Case>& all) {
    for (Case& c : all) {
        // A case that states its own size keeps it. This also makes a second call harmless, since
        // by then every case has a size above 0.
        if (c.inputValues > 0)
            continue;
        const std::string lib = c.library;
        // The column counts have to agree with the second matrices written in cases(). A
        // constrord7 case has 2000 * (300 + 2) = 604000 values, while a library not named here
        // counts its main matrix alone.
        const int second = lib == "constrord7"                            ? 2
                           : lib == "matcorrtest7"                        ? 4
                           : lib == "distvariance7" || lib == "fidelval7" ? 1
                                                                          : 0;
        c.inputValues += static_cast<double>(c.rows) * (c.columns + second);
    }
}

// What a child reports back.
struct Figures {
    double wall = 0, cpu = 0;
    long peakKiB = 0;
    int threads = 0;
    int failed = 0;
    char error[200] = {};
};

double seconds(const timeval& t) {
    // Joins whole seconds and microseconds: 2 s and 500000 us give 2.5.
    return static_cast<double>(t.tv_sec) + 1e-6 * static_cast<double>(t.tv_usec);
}

long highWaterKiB() {
    std::ifstream status("/proc/self/status");
    std::string line;
    // The kernel writes this line as the label, blanks, a number and kB. Six characters of label
    // are cut off, and stol skips the blanks and stops at the unit. If no such line is found the
    // result is 0.
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stol(line.substr(6));
    return 0;
}

// Runs one case in this (child) process.
Figures runHere(const Case& c) {
    Figures f;
    // The folder has to be in place before inputs() writes its files, and it has to last until the
    // error file has been read, so it lives as long as this function.
    EngineBenchFolder folder("speedtable");
    if (const char* problem = folder.problem()) {
        std::snprintf(f.error, sizeof f.error, "%s", problem);
        f.failed = 1;
        return f;
    }
    const std::string path = std::string(TAVREL_PROGRAM_DIR) + "/" + c.library + ".so";
    // RTLD_NOW resolves the library's functions while loading, so that this work does not fall
    // into the timed run.
    void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    // The entry bears the library's name in capitals: princaxes7.so exports PRINCAXES7. The cast
    // to unsigned char is there because toupper is undefined for negative values.
    std::string entryName = c.library;
    for (char& ch : entryName)
        ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    auto entry = module ? reinterpret_cast<void (*)()>(dlsym(module, entryName.c_str())) : nullptr;
    // Reached both when the library does not load and when it lacks the entry; the message is the
    // same for the two.
    if (!entry) {
        std::snprintf(f.error, sizeof f.error, "cannot load %s", path.c_str());
        f.failed = 1;
        return f;
    }
    // Writing the inputs comes before the clock, the CPU figures and the memory mark are started,
    // so its cost is in none of the times.
    c.inputs();
    // The high-water mark from here on: what the run itself holds.
    { std::ofstream("/proc/self/clear_refs") << "5"; }
    rusage before{}, after{};
    getrusage(RUSAGE_SELF, &before);
    const auto start = std::chrono::steady_clock::now();
    entry();
    f.wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    getrusage(RUSAGE_SELF, &after);
    // User plus system time of all threads of the process, less what was used before the run. Four
    // threads busy for 2 s give about 8 s, so this can be well above the wall time.
    f.cpu = seconds(after.ru_utime) + seconds(after.ru_stime) - seconds(before.ru_utime) -
            seconds(before.ru_stime);
    // Read straight after the run, before handling an error can add memory of its own.
    f.peakKiB = highWaterKiB();
    if (folder.runFailed()) {
        f.failed = 1;
        // Only the first line of the error file is kept, cut to 199 characters. If the file cannot
        // be read the message is empty, but the case still counts as failed.
        std::ifstream err("TAVREL.ERR");
        std::string line;
        std::getline(err, line);
        std::snprintf(f.error, sizeof f.error, "%s", line.c_str());
    }
    return f;
}

// The number of threads of a process, 0 once it is gone.
int threadsOf(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    // Same form as in highWaterKiB, with a label of eight characters. A process that has gone has
    // no status file, so the loop does not run.
    while (std::getline(status, line))
        if (line.rfind("Threads:", 0) == 0)
            return std::stoi(line.substr(8));
    return 0;
}

// Runs one case in a child process and collects its figures.
Figures runInChild(const Case& c) {
    Figures f;
    int fds[2];
    if (pipe(fds) != 0) {
        std::snprintf(f.error, sizeof f.error, "no pipe");
        f.failed = 1;
        return f;
    }
    // Output still in the buffers would be copied into the child by fork and could then appear
    // twice.
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        // The child's part. runHere returns before _exit, so its locals, the folder among them,
        // are destroyed normally. _exit then skips the exit handlers and static destructors
        // inherited from the parent, which belong to the benchmark program.
        const Figures mine = runHere(c);
        const ssize_t written = write(fds[1], &mine, sizeof mine);
        _exit(written == static_cast<ssize_t>(sizeof mine) ? 0 : 1);
    }
    // The parent must give up its writing end. Otherwise a child that dies without reporting would
    // leave the pipe open, and the read below would wait for ever.
    close(fds[1]);
    std::atomic<bool> ended{false};
    std::atomic<int> mostThreads{0};
    // Started after the fork, so the child does not inherit it. Only this thread writes
    // mostThreads, so loading and storing it in two steps loses nothing. Peaks shorter than the 2
    // ms between samples can be missed.
    std::thread watcher([&] {
        while (pid > 0 && !ended.load()) {
            mostThreads = std::max(mostThreads.load(), threadsOf(pid));
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    });
    // Blocks until the child reports or its end of the pipe closes. After a failed fork pid is -1:
    // nothing is read, the watcher's loop never starts, and the case ends as failed below.
    const bool reported = pid >= 0 && read(fds[0], &f, sizeof f) == static_cast<ssize_t>(sizeof f);
    ended = true;
    // The watcher is joined before waitpid reaps the child. Until then the process number cannot
    // be given to another process, so the watcher never counts a stranger's threads.
    watcher.join();
    // Set after the read, which overwrites all of f with the child's copy, where threads is still
    // 0.
    f.threads = mostThreads.load();
    if (!reported) {
        // Drops whatever a partial read may have left, so a crashed run shows no figures.
        f = Figures{};
        f.failed = 1;
        std::snprintf(f.error, sizeof f.error, "the run ended abnormally");
    }
    close(fds[0]);
    if (pid > 0)
        waitpid(pid, nullptr, 0);
    return f;
}

// The rows gathered by runCase, in the order of running, for printTable to read at the end. Cases
// left out by a benchmark filter never get here and so are missing from the table.
std::vector<std::pair<Case, Figures>>& table() {
    static std::vector<std::pair<Case, Figures>> rows;
    return rows;
}

void runCase(benchmark::State& state, const Case& c) {
    Figures f;
    for (auto _ : state) {
        f = runInChild(c);
        // The benchmark is registered with manual time, so the reported figure is the wall time
        // measured in the child, without the fork, the loading and the writing of inputs.
        state.SetIterationTime(f.wall);
    }
    state.counters["cpu_s"] = f.cpu;
    state.counters["peak_MiB"] = static_cast<double>(f.peakKiB) / 1024.0;
    state.counters["threads"] = f.threads;
    if (f.failed)
        state.SkipWithError(f.error);
    // Failed cases are added as well, so that the table shows their message in place of figures.
    table().emplace_back(c, f);
}

void printTable() {
    std::printf("\n%-14s %-44s %13s %6s %9s %9s %10s %10s %7s %7s\n", "library", "analysis", "rows x cols",
                "rand", "wall s", "CPU s", "peak MiB", "input MiB", "ratio", "threads");
    for (const auto& [c, f] : table()) {
        char size[32];
        std::snprintf(size, sizeof size, "%d x %d", c.rows, c.columns);
        if (f.failed) {
            std::printf("%-14s %-44s %13s %6d  failed: %s\n", c.library, c.analysis, size, c.randomizations,
                        f.error);
            continue;
        }
        const double peak = static_cast<double>(f.peakKiB) / 1024.0;
        // Four bytes for each single-precision value: 2000 x 300 gives 600000 * 4 / 1048576, about
        // 2.3 MiB. The ratio printed below is the peak over this size.
        const double input = c.inputValues * 4.0 / (1024.0 * 1024.0);
        std::printf("%-14s %-44s %13s %6d %9.2f %9.2f %10.1f %10.1f %7.1f %7d\n", c.library, c.analysis, size,
                    c.randomizations, f.wall, f.cpu, peak, input, peak / input, f.threads);
    }
}

} // namespace

int main(int argc, char** argv) {
    // The registered functions keep references to the elements, so the vector is static and must
    // not grow or shrink once registration has begun. The sizes are completed first.
    static std::vector<Case> all = cases();
    completeInputSizes(all);
    for (const Case& c : all) {
        // The size is part of the name: the same analysis runs at several sizes.
        const std::string name = std::string(c.library) + "/" + c.analysis + "/" + std::to_string(c.rows) +
                                 "x" + std::to_string(c.columns);
        // c is itself a reference, so the capture refers to the element in the vector and stays
        // valid after the loop has moved on.
        benchmark::RegisterBenchmark(name.c_str(), [&c](benchmark::State& s) { runCase(s, c); })
            ->Iterations(1)
            ->UseManualTime()
            ->Unit(benchmark::kSecond);
    }
    benchmark::Initialize(&argc, argv);
    // Initialize has already removed the arguments it knows; anything left over ends the program
    // before a case is run.
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    printTable();
    return 0;
}
