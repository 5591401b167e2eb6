// Pairwise contrasts of the permutational MANOVA: the test repeated on the
// rows of every pair of levels of a factor, reported as t = sqrt(pseudo-F)
// with its permutation p (Anderson 2001, Can. J. Fish. Aquat. Sci. 58:
// 626-639), preceded by the factor-level tables.
#pragma once

#include "distvariance7/ShuffConstr.h"

#include "calc/TextFile.h"

#include <cstdint>
#include <string>
#include <vector>

namespace distvariance {

struct Factor {
    std::string name = std::string(12, ' ');
    bool named = false;
    std::int32_t column = 0; // 1-based column of the second matrix
    bool categorical = false;
    std::int32_t levels = 0;
    std::vector<std::int32_t> rowLevel;    // 1-based level of every row
    std::vector<std::int32_t> identifiers; // per level
    std::vector<std::int32_t> sizes;       // per level
};

struct ContrastSetup {
    std::int32_t design = 1;
    std::int32_t n = 0;
    std::int32_t runs = 0;
    bool randomized = false;
    const float* triangle = nullptr; // packed squared distances of all rows
    const Factor* a = nullptr;
    const Factor* b = nullptr;
    float interactionP = 1.0f; // design 2, for the METHOD 1 advice
    int threads = 0;
};

// The factor-level tables.
void writeFactorLevelTables(const ContrastSetup& s, calc::TextFile& out);

// The level tables, then the contrasts the design calls for. Returns 0 or
// the code reported.
std::int32_t PAIRWISE(const ContrastSetup& s, RandStreams& rng, calc::TextFile& out);

} // namespace distvariance
