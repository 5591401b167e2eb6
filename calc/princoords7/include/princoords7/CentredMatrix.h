// Gower's centred matrix of principal coordinates analysis.
#pragma once

#include <cstdint>

namespace princoords {

// From the packed distances d (pair (i, j), 0-based with j < i, at
// i(i-1)/2 + j): A = -1/2 d^2, double-centred, G = (I - 11'/n) A (I - 11'/n)
// (Gower 1966, Biometrika 53: 325-338), into the lower triangle of g (n x n,
// column by column: row i, column j <= i at i + j n; the upper triangle is
// set to 0). Sums in double; the distances are single precision.
// Returns the trace of G, the sum of all its eigenvalues. Runs on `threads`
// threads (0: the machine's cores, at most 8), with the same figures for
// any number.
double centredMatrix(const float* d, std::int32_t n, double* g, int threads = 1);

} // namespace princoords
