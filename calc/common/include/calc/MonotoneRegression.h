// The monotone-regression kernel of non-metric multidimensional scaling:
// an index Shell sort and Kruskal's (1964) up-and-down blocks isotonic
// regression of the ordination distances on the order of the
// dissimilarities, with the primary and secondary treatments of ties.
//
// Vectors are 0-based arrays of n elements; the values the routines store
// that name positions (the index of NEGINDEX, the block markers) are 1-based
// position numbers.
#pragma once

#include <cstdint>

namespace calc {

class TextFile;

// Index sort of values[0..n-1]. direction >= 1 ascending, <= 0 descending.
// On return values holds the values in the requested order and index[i] is
// the 1-based input position of the value now at i; sorted holds the key
// actually sorted in ascending order (the values, or their negatives for a
// descending sort). Equal values are never exchanged; the sort is
// deterministic but not stable.
void NEGINDEX(float* values, std::int32_t* index, float* sorted, std::int32_t n, std::int32_t direction);

// Tie treatments of MONOT.
inline constexpr std::int32_t MonotPrimaryTies = 1;
inline constexpr std::int32_t MonotSecondaryTies = 2;

// Isotonic least-squares fit of the distances, taken in the order of the
// (ascending) dissimilarities; disparities receive the fit. tieMode 1
// (primary) reorders the distances and identifiers of each tie block in
// ascending order of distance before fitting; 2 (secondary) makes each tie
// block one block of the fit; other values give ties no treatment.
// tieBlocks and tiedElements count the tie blocks and their positions in
// every mode. markers describe the final blocks (size at a block's first
// position, 1-based start at its last, 0 for a one-position block).
// blockDistances, blockIdentifiers, sortScratch and sortIndex are work
// vectors of n (primary treatment only). The routine allocates nothing.
// Status: 0; 174 after writing a line to out (a zero block size, which the
// bookkeeping never produces; the caller reports 174); 116, reported here,
// for a negative block marker.
std::int32_t MONOT(std::int32_t* markers, float* distances, float* disparities, const float* dissimilarities,
                   std::int32_t n, float* blockDistances, std::int32_t* blockIdentifiers, float* sortScratch,
                   std::int32_t* sortIndex, std::int32_t* identifiers, std::int32_t tieMode,
                   std::int32_t& tieBlocks, std::int32_t& tiedElements, std::int32_t& status, TextFile& out);

// The two merge steps of MONOT; k is the 1-based first position of the
// current block (DNSAT1 moves it to the start of the merged block).
std::int32_t UPSAT1(float* disparities, std::int32_t& k, bool& upSatisfied, bool& downSatisfied,
                    std::int32_t* markers, std::int32_t n, std::int32_t& status, TextFile& out);
std::int32_t DNSAT1(float* disparities, std::int32_t& k, bool& upSatisfied, bool& downSatisfied,
                    std::int32_t* markers, std::int32_t n, std::int32_t& status, TextFile& out);

} // namespace calc
