// The largest eigenvalues of a symmetric matrix by the Lanczos method with
// full reorthogonalization (Golub & Van Loan 2013, sec. 10.1-10.3), for the
// randomization passes, which need only the first few eigenvalues of an
// n x n matrix: O(n^2) a step instead of the O(n^3) of a full
// eigenanalysis. Deterministic: the start vector is fixed and the sums run
// in a fixed order, so a matrix gives the same values on any thread.
#pragma once

#include <cstdint>
#include <vector>

namespace princoords {

// The k largest eigenvalues (descending) of the symmetric n x n matrix g,
// of which only the lower triangle (row i, column j <= i at i + j n) is
// read; g is left unchanged. Converged when every one of the k Ritz values
// has a residual below 1e-12 of the largest Ritz value's magnitude (its
// error is then of the order of the residual squared over the gap).
// Returns false, leaving `values` undefined, when that is not reached within
// `maxSteps` steps; the caller then takes a full eigenanalysis. work is
// scratch kept from call to call. vectors, when given, receives the unit
// Ritz vectors of the k values (n x k, column by column). May throw
// std::bad_alloc.
bool topEigenvalues(const double* g, std::int32_t n, std::int32_t k, double* values,
                    std::vector<double>& work, std::int32_t maxSteps = 300, double* vectors = nullptr);

// The same for Gower's centred matrix -1/2 J D^2 J of the packed distances
// d (pair (i, j), j < i, at i(i-1)/2 + j), applied as J, D^2, J in turn
// without forming the n x n matrix, by the block Lanczos method (Golub &
// Underwood 1977; Golub & Van Loan 2013, sec. 10.3.6) with blocks of four
// vectors from fixed pseudo-random starts, fully reorthogonalized (against
// the last two blocks, then once against all, again where that took out
// much): the distances, which a pass streams from memory for every product,
// are read once for four vectors. Converged when the bound
// on the error of each of the k Ritz values, its residual squared over its
// gap to the other Ritz values (less their residuals), or the residual
// itself where that gap is small, is below 1e-12 of the largest Ritz
// value's magnitude: the values are then as exact as with the residuals
// below that, long before the vectors are. Up to 2 maxSteps vectors; false for fewer than 32
// rows (the full analysis is cheaper) or when the Krylov space is used up
// before convergence.
bool topCentredEigenvalues(const float* d, std::int32_t n, std::int32_t k, double* values,
                           std::vector<double>& work, std::int32_t maxSteps = 300);

} // namespace princoords
