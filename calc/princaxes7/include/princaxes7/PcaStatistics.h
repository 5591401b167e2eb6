// The numerical pieces of a principal components pass that do not touch
// files: the cross-products matrix in its three forms, the per-axis
// quantities, the broken-stick eigenvalues and the stopping rules.
#pragma once

#include <cstdint>
#include <vector>

namespace princaxes {

// Forms of the cross-products matrix (options item 17).
inline constexpr int FormCorrelation = 1;
inline constexpr int FormCovariance = 2;
inline constexpr int FormNoncentered = 3;

// Cross-products of the columns of a (n x m, single precision, column by
// column; already centred for forms 1 and 2):
//   s(a,b) = sum_i a(i,a) a(i,b), accumulated in double,
//   form 1: C(a,b) = s / sqrt(SS(a) SS(b)) (ss: the column sums of squared
//           deviations), i.e. Pearson's r;
//   forms 2, 3: C(a,b) = s / (n - 1), n - 1 rounded to single precision, so
//           the noncentred form divides the raw cross-products by n - 1 too.
// c (m x m, column by column) receives the lower triangle with the
// diagonal; the upper triangle is set to 0. Returns the trace. When
// perColumn is given it is called after each column a (0-based) and may
// return false to stop early (the function then returns NaN). work is
// scratch that keeps its storage from call to call (crossProductsWork(m)
// doubles); it may throw std::bad_alloc when it has to grow.
std::size_t crossProductsWork(std::int32_t m);
template <typename F>
double crossProducts(const float* a, std::int64_t n, std::int32_t m, int form, const double* ss, double* c,
                     std::vector<double>& work, F&& perColumn);
double crossProducts(const float* a, std::int64_t n, std::int32_t m, int form, const double* ss, double* c);

// The same analysis from the rows' side, for tables with fewer rows than
// columns: G = Z Z' (n x n) with z(i,j) = a(i,j) / sqrt(SS(j)) for form 1
// and a(i,j) otherwise, divided by n - 1 (rounded to single precision)
// for forms 2 and 3. G and the m x m matrix of crossProducts share their
// nonzero eigenvalues and their trace, and G w = lambda w gives C's
// eigenvector Z'w / |Z'w|; forming G costs n^2 m / 2 products where C
// costs n m^2 / 2, and its eigenanalysis n^3 instead of m^3. g (n x n,
// column by column) receives the lower triangle with the diagonal, the
// upper triangle 0. perColumn is called as the sums pass columns of a
// (0-based, the last of a band) and may return false to stop early (NaN
// returned). work: rowCrossProductsWork(n) doubles, kept between calls.
std::size_t rowCrossProductsWork(std::int64_t n);
template <typename F>
double rowCrossProducts(const float* a, std::int64_t n, std::int32_t m, int form, const double* ss, double* g,
                        std::vector<double>& work, F&& perColumn);

namespace detail {
// Adds to row0[k] and row1[k] (k < width = r + 2 rounded up to 4) the
// products of columns r and r+1 with column k of the padded double copy
// (leading dimension ld, a multiple of 4, columns beyond the matrix zero)
// over the data rows begin..end-1 (both multiples of 4).
void rowPairProducts(const double* a, std::size_t ld, std::int32_t r, std::int32_t width, std::size_t begin,
                     std::size_t end, double* row0, double* row1);
} // namespace detail

// Per-axis quantities of one pass, from the m eigenvalues (descending):
// total T = sum of all eigenvalues added in single precision in axis
// order; for k < ke: percent = lambda_k / T * 100; pseudo-F = lambda_k /
// R_k with R_k = T - lambda_1 - ... - lambda_k formed by single-precision
// subtraction. pct and pseudoF may be null.
float axisQuantities(const float* eig, std::int32_t m, std::int32_t ke, float* pct, float* pseudoF);

// Broken-stick eigenvalues b(j) = (T/p) sum_{i=j..p} 1/i (Frontier 1976;
// Jackson 1993), the sum taken from i = p down in single precision, for
// j = 1..count (count <= p).
std::vector<float> brokenStick(float total, std::int32_t p, std::int32_t count);

// A stopping rule scans the axes in order and stops at the first that fails
// it: the last useful axis is that axis minus 1, or the number of axes when
// none fails.
struct StoppingResult {
    std::int32_t lastUseful = 0;
    bool anyFailed = false;
};
StoppingResult applyStoppingRule(const std::vector<bool>& passes);

} // namespace princaxes

#include "princaxes7/PcaStatistics.inl"
