// Descriptive statistics of one variable (VARSTATS): mean, standard
// deviation, skewness, median, extremes and the smallest positive value,
// sorting the vector ascending in place on the way.
#pragma once

#include "calc/TextFile.h"

#include <cstdint>

namespace freqcurves {

struct VarStatsResult {
    float mean = 0.0f;
    float sd = 0.0f;
    float skewness = 0.0f;
    float median = 0.0f;
    float minimum = 0.0f;
    float smallestPositive = 0.0f;
    float maximum = 0.0f;
    // False when only the extremes were set (fewer than 2 values, or the
    // "Variable is empty" case of an all-zero vector).
    bool complete = false;
    // True for the all-zero vector (sum 0 and minimum 0).
    bool empty = false;
};

// Statistics of x[0..n-1]; sorts x ascending. Fewer than 2 values set the
// extremes to the first value only. An all-zero vector writes "Variable is
// empty" to `out` (when given) and sets only the extremes; a failed write
// of that line is reported as error -4 with file code 16 and returned.
// Otherwise returns 0.
//
// Formulae: mean from a double-precision sum; variance sum((x - mean)^2) /
// (n - 1) accumulated in double over single-precision differences;
// skewness n / ((n-1)(n-2)) * sum((x - mean)^3) / sd^3 (adjusted
// Fisher-Pearson coefficient), 0 for n = 2 and for zero variance.
std::int32_t VARSTATS(float* x, std::int32_t n, VarStatsResult& r, calc::TextFile* out);

} // namespace freqcurves
