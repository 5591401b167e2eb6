// Gower's (1971) general coefficient of dissimilarity for objects described
// by a mix of quantitative and categorical variables:
//   d(i,j) = (1/m) sum_k d_k(i,j),
//   d_k(i,j) = |x_ik - x_jk| / R_k  for a quantitative variable of range R_k
//              (0 when the variable is constant),
//   d_k(i,j) = 0 when the categories agree, 1 when they differ,
// every variable weighing the same (Gower 1971, Biometrics 27: 857-871, eq.
// 2 with all weights 1 and no missing values). The values lie in [0, 1].
// The eleven measures of the distance menu stay in Distances.h; this one is
// needed where categorical descriptors are allowed.
#pragma once

#include <cstdint>
#include <string>

namespace calc {

// x: n objects by m variables, column by column (x[i + k*n]); types: one
// letter a variable, 'C' or 'c' categorical, anything else quantitative.
// out: the full n x n matrix, column by column (symmetric, zero diagonal).
void gowerDistances(const double* x, std::int32_t n, std::int32_t m, const std::string& types, double* out);

// The contribution d_k(i,j) of variable k alone, as a full n x n matrix:
// the dissimilarity Gower's coefficient averages.
void gowerVariableDistances(const double* x, std::int32_t n, std::int32_t k, const std::string& types,
                            double* out);

} // namespace calc
