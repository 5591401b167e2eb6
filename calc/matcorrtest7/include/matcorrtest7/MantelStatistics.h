// The statistics of the Mantel test on distance matrices: the permutational
// moments of the cross-product statistic, the Pearson correlation of two
// distance matrices, the partial correlation with a third held constant,
// and the random relabelling of the units for the randomization test.
//
// A distance matrix here is a full n x n single-precision array stored
// column by column (element (i, j) at i + j*n, 0-based). Sums are
// accumulated in double precision from single-precision elements.
#pragma once

#include <cstdint>
#include <vector>

namespace calc {
class TextFile;
}

namespace matcorrtest {

// The sums of one matrix M from which the moments of the Mantel statistic
// under permutation are formed, over all n x n elements (diagonal included):
// S sum of M(i,j); Q sum of squares; P sum of M(i,j) M(j,i); RR sum of the
// squared row sums; CC sum of the squared column sums; RC sum over i of row
// sum i times column sum i; and the derived S2 = S^2, RRmQ = RR - Q,
// CCmQ = CC - Q, RCmP = RC - P, W = S^2 + Q + P - RR - CC - 2 RC.
struct MantelSums {
    double S = 0, Q = 0, P = 0, RR = 0, CC = 0, RC = 0;
    double S2 = 0, RRmQ = 0, CCmQ = 0, RCmP = 0, W = 0;
};

// MANTELSTAT. With standardize 1 first replaces every element (diagonal
// included) by (M(i,j) - mean) / sd in single precision, mean and sd
// (divisor h - 1, h = n(n-1)/2) over the lower triangle; the mean is rounded
// to single precision before the deviations are formed in single precision.
// Then fills sums, rowSums and colSums (resized to n). n below 1 gives all
// zeros. A lower triangle without variation cannot be standardized: error 26
// is reported (file code 0) and returned; 9 when the work vectors cannot be
// had. Otherwise 0.
std::int32_t MANTELSTAT(std::int32_t n, float* matrix, MantelSums& sums, std::vector<double>& rowSums,
                        std::vector<double>& colSums, std::int32_t standardize, std::int32_t& status);

// Expectation and variance of Z = sum over the lower triangle of A(i,j) B(i,j)
// under random relabelling of the units of one matrix, from the sums of two
// symmetric matrices with zero diagonals (Mantel 1967, eq. for the moments
// of the full-matrix sum; a quarter of its variance and half its mean
// because Z covers one triangle). Exact, not asymptotic: the moments of the
// full enumeration. An asymmetric matrix or one with a nonzero diagonal goes
// through the same expressions, which then describe Z only approximately.
// Needs n >= 4. Cancellation: the variance is a difference
// of terms of the size of E(Z)^2, so for matrices with a large mean and
// little spread it loses relative accuracy; double precision keeps it usable.
void MANTELMOMENTS(const MantelSums& a, const MantelSums& b, std::int32_t n, double& expected,
                   double& variance);

// DISTPEARSON: Pearson's r of the off-diagonal elements of two n x n
// matrices (both halves; means over the n(n-1) elements, rounded to single
// precision; deviations in single precision; sums of products and squares
// in double). Errors, reported with file code 0 and r set to 0: 63 n below
// 2; 26 a zero product of the sums of squares; 37 a negative one.
std::int32_t DISTPEARSON(const float* x, const float* y, float& r, std::int32_t n, std::int32_t& status);

// PARTIALR: the partial correlation of A and B with C held constant,
// (rAB - rAC rBC) / (sqrt(1 - rAC^2) sqrt(1 - rBC^2)), single precision.
// Any |r| above 1.0001: error 257. Any |r| above 0.9999: two empty lines,
// "Two matrices are essentially identical." and "Check selection of file
// names." go to the result file and error 258 is reported; a zero
// denominator is also 258. The output is set only on success.
std::int32_t PARTIALR(float rAB, float rAC, float rBC, float& rABC, calc::TextFile& result,
                      std::int32_t& status);

// PERMUTEDIST: a uniform random relabelling of n units, returned as an index
// vector perm (unit i of the permuted matrix is unit perm[i] of the original,
// 0-based). Every one of the n! orders is equally likely (drawing without
// replacement from UNIFRAND). The matrix itself is never moved: the caller
// reads X(perm[i], perm[j]) in its sums. work holds at least n entries.
void PERMUTEDIST(std::int32_t* perm, std::int32_t* work, std::int32_t n, std::int32_t& s1, std::int32_t& s2,
                 std::int32_t& s3);

// The lower triangle of a full matrix, row by row: pair (i, j), 0-based with
// j < i, at i(i-1)/2 + j. packed holds n(n-1)/2 values.
void packLowerTriangle(const float* full, std::int32_t n, float* packed);

// Sum over the lower triangle of a(i,j) b(i,j) for two packed triangles,
// accumulated in double.
double packedDot(const float* a, const float* b, std::int64_t pairs);

// Sum over i > j of X(perm[i], perm[j]) Y(i,j), X full and stored row by
// row (element (i, j) at j + i*n: the transpose of the column-by-column
// layout, which a symmetric X shares), Y a packed lower triangle;
// single-precision products accumulated in double. With c
// not null also the same sum against the packed triangle c, in the same
// sweep. A null perm stands for the identity.
void permutedCrossSums(const float* x, std::int32_t n, const std::int32_t* perm, const float* y,
                       const float* c, double& sumY, double& sumC);

// The same sums for count relabellings at once (perms[k] the k-th index
// vector), four at a time over one sweep of the triangles. Each sum equals
// the one permutedCrossSums gives for that relabelling alone. sumC may be
// null when c is.
void permutedCrossSumsBlock(const float* x, std::int32_t n, const std::int32_t* const* perms, int count,
                            const float* y, const float* c, double* sumY, double* sumC);

} // namespace matcorrtest
