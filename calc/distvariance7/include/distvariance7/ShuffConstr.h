// Restricted permutations of the nested designs (Anderson & ter Braak 2003,
// J. Statist. Comput. Simul. 73: 85-113: the exchangeable units are the
// rows within each level of the higher factor for the nested factor, and
// whole cells of the nested factor for the higher factor).
#pragma once

#include "calc/TextFile.h"

#include <cstdint>

namespace distvariance {

// The generator streams of UNIFRAND, carried through every permutation.
struct RandStreams {
    std::int32_t s1 = 0, s2 = 0, s3 = 0;
};

// Work vectors of length n + 1.
struct ShuffleWork {
    std::int32_t* list = nullptr;
    std::int32_t* cells = nullptr;
    std::int32_t* labels = nullptr;
};

// mode 1: the groupShuff labels are permuted among the rows within each
// level of groupWithin (levels 1..nWithin; in contrast mode the two
// identifiers of groupWithin in order of appearance).
// Any other mode: whole cells (groupShuff level, groupWithin level) are
// moved: the list of cells, each represented by its first row, is permuted
// and each cell takes the groupShuff label of its drawn cell; every moved
// cell then receives a fresh groupWithin label, numbered within its new
// groupShuff level in the order of the cells, so cells never mix whatever
// the order of their rows. In contrast mode the groupShuff levels are its
// two identifiers.
// Returns 0, or -10 after its diagnostic lines (to `out`) and ERRREPORT.
std::int32_t SHUFFCONSTR(std::int32_t* groupShuff, std::int32_t nShuff, std::int32_t* groupWithin,
                         std::int32_t nWithin, std::int32_t mode, const ShuffleWork& work, std::int32_t n,
                         RandStreams& rng, std::int32_t contrast, calc::TextFile& out);

// The unrestricted permutation of the two-way design: rows keep their pair
// of labels (row i receives the A and B labels of row index(i)).
void SHUFFLEPAIRS(std::int32_t* a, std::int32_t* b, std::int32_t n, std::int32_t* index, std::int32_t* work,
                  RandStreams& rng);

} // namespace distvariance
