// The distance (or correlation) triangle that every output of distwriter7 is
// written from: pair (i, j), 0-based with j < i, at i(i-1)/2 + j.
#pragma once

#include "calc/MatrixReader.h"

#include <cstdint>
#include <string>
#include <vector>

namespace distwriter {

inline std::size_t pairIndex(std::int32_t i, std::int32_t j) {
    return static_cast<std::size_t>(i) * static_cast<std::size_t>(i - 1) / 2 + static_cast<std::size_t>(j);
}

// The value at (i, j) of the square matrix the triangle stands for.
inline float valueAt(const std::vector<float>& triangle, std::int32_t i, std::int32_t j, float diagonal) {
    if (i == j)
        return diagonal;
    return i > j ? triangle[pairIndex(i, j)] : triangle[pairIndex(j, i)];
}

// Weighted Gower distance (codes 10, 11) of every pair of rows of m with one
// weight per column, column ranges from ROWTOTALS; categorical columns
// count 0 when equal, 1 when not. Returns 0, 63 (a zero range, reported)
// or 50 (cancelled, reported).
std::int32_t weightedGower(const calc::CalcMatrix& m, bool ignoreDoubleZeros,
                           const std::vector<double>& weights, std::vector<float>& triangle);

// Fills `triangle` with the distance of `code` (1..11) between the rows of m,
// or with Pearson's r when `correlation`; `weights` (one per column, or
// null) weight the Gower measures. m's values may change (code 9 divides
// rows by their totals). `name` receives the measure's name as the report
// prints it. Returns the status (reported where it arose).
std::int32_t distanceTriangle(calc::CalcMatrix& m, std::int32_t code, bool correlation,
                              const std::vector<double>* weights, std::vector<float>& triangle,
                              std::string& name);

} // namespace distwriter
