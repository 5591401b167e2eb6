// Packing of a presence-absence matrix and its discrepancy (Brualdi &
// Sanderson 1999, Oecologia 121: 345-353), and the null matrices of the
// nestedness test, each cell present with its column's observed frequency
// (Jonsson 2001, Oecologia 127: 309-313).
#pragma once

#include <cstdint>
#include <vector>

namespace packtest {

// The arrays PACKDISCREP fills, sized once for an n x p matrix so that the
// thousands of packings of a test allocate nothing.
struct Packing {
    Packing(std::int32_t rows, std::int32_t columns);
    std::int32_t n;
    std::int32_t p;
    std::vector<float> rowTotals;          // r(i), presences of row i (input order)
    std::vector<float> columnKeys;         // c(j) + mean presence row / (n + 1); 0 for an empty column
    std::vector<std::int32_t> rowOrder;    // input row (0-based) at each packed position
    std::vector<std::int32_t> columnOrder; // input column (0-based) at each packed position
    std::vector<std::int32_t> packedRowTotals;
    std::vector<std::int32_t> packedColumnTotals;
    std::vector<std::int32_t> rowCounts; // r(i) as whole numbers (input order), for the count of d
    float discrepancy = 0.0f;
    std::vector<std::int32_t> sortIndex; // work
};

// PACKDISCREP: packs x (n x p, column by column; above 0 = presence), rows by
// decreasing presences and columns by decreasing presences, ties among
// columns broken by the mean row of their presences (lower rows first), and
// counts the discrepancy d: for every packed row the absences among its
// first t(k) packed cells, t(k) its number of presences. packed (optional)
// receives x(rowOrder(k), columnOrder(m)) at (k, m). Returns 0, or 5 when
// fewer than two rows or fewer than two columns hold a presence (then only
// the totals are set).
std::int32_t PACKDISCREP(const float* x, float* packed, Packing& w);

// NULLMATRIX: overwrites x (n x p) with 0/1 cells, column j present in each
// row with probability totals[j] / n, drawn column by column and down the
// rows from UNIFRAND (already seeded by the caller).
void NULLMATRIX(float* x, std::int32_t n, std::int32_t p, const std::int32_t* totals, std::int32_t& seed,
                std::int32_t& s1, std::int32_t& s2, std::int32_t& s3);

} // namespace packtest
