// PSEUDOF: the test engine. For one design it computes the observed
// statistic of every term (pseudo-F from squared distances, or SumF from
// the data), then repeats it on permuted labels, each term with the
// permutation scheme its design calls for, and counts the runs whose
// statistic is at least the observed one.
//
//   design  first loop permutes                 counts    second loop permutes            counts
//   1       A labels of all rows                A         -                               -
//   2       whole rows (A and B together)       A,B,AxB   -                               -
//   3, 4    B within each level of A            B(A)      whole A-B cells among A levels  A
//   5       B (groups) within each block        B         A (blocks) within each group    A
//                                                         (not in contrast mode)
//
// Permutations are drawn on the calling thread in run order and accumulate
// from run to run; the passes of a batch of runs are then evaluated on
// worker threads, and the calling thread takes up the results in run order
// (gauge, counters, messages), so the outcome equals a sequential run.
#pragma once

#include "distvariance7/DesignSizes.h"
#include "distvariance7/ShuffConstr.h"

#include "calc/TextFile.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace distvariance {

struct PseudoFInput {
    std::int32_t n = 0;
    bool contrast = false;
    std::int32_t design = 1;
    std::int32_t kind = 0; // 0 permutational MANOVA, 1 SumF
    // MANOVA: packed lower triangle of squared distances (n(n-1)/2).
    const float* triangle = nullptr;
    // SumF: the data, n x m column by column, and the variable names.
    const float* data = nullptr;
    std::int32_t m = 0;
    const std::vector<std::string>* variableNames = nullptr;
    std::int32_t printFlag = 0;           // SumF: write the observed F-ratio table
    std::array<std::string, 3> termNames; // SumF table headings (12 characters)
    // Level labels (permuted in place); b unused by design 1.
    std::vector<std::int32_t>* a = nullptr;
    std::vector<std::int32_t>* b = nullptr;
    std::int32_t levelsA = 0, levelsB = 0;
    std::int32_t runs = 0;
    // Worker threads for the randomized passes: 0 chooses from the machine.
    int threads = 0;
};

struct PseudoFResult {
    DesignSizes sizes;
    double ss[3] = {0, 0, 0};
    double ms[3] = {0, 0, 0};
    double stat[3] = {0, 0, 0};
    double ssResidual = 0, msResidual = 0, ssTotal = 0;
    // Per term: the statistic of the observed data (index 0) and of run k.
    std::array<std::vector<double>, 3> byRun;
    std::int32_t count[3] = {0, 0, 0};
};

// Returns 0, or the code it has reported through ERRREPORT (9, 26, 50, 60,
// 68, 245, -10). Free-form diagnostics go to `out`.
std::int32_t PSEUDOF(const PseudoFInput& in, RandStreams& rng, calc::TextFile& out, PseudoFResult& result);

} // namespace distvariance
