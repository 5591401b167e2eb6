// Matrix inversion by LU decomposition, weighted and unweighted multiple
// regression on it, and Kendall's rank correlation, for constrained
// ordination. Matrices are stored column by column with a leading dimension
// (element (i, j) at i + j*ld, 0-based).
#pragma once

#include <cstdint>

namespace calc {

class TextFile;

// Singular normal equations: "Cannot solve weighted least squares (singular
// matrix). Please check contents of matrices.".
inline constexpr std::int32_t SingularMatrix = 102;

// Collinearity threshold of the regressions: after the normal equations are
// scaled to a unit diagonal, a pivot of at most this size means a predictor
// is, within single precision, a linear combination of the others (its
// squared multiple correlation with them exceeds 1 - 1e-6).
inline constexpr double RegressionPivotTolerance = 1.0e-6;

// LU decomposition in place (Crout's method with implicit partial pivoting,
// Press et al., Numerical Recipes, 1986, section 2.3). index[j] receives the
// 1-based row exchanged with row j+1; sign the parity of the exchanges.
// A pivot column whose best scaled candidate (candidate divided by the
// largest element of its row) is at most pivotTolerance fails with 102, so
// an exactly zero pivot never goes on as a tiny number.
// Status (also returned): 0; 9 work storage; 102 a row of zeros or a
// (near-)zero pivot. Reports nothing.
std::int32_t LUDECOMP(double* a, std::int32_t ld, std::int32_t n, std::int32_t* index, std::int32_t& sign,
                      std::int32_t& status, double pivotTolerance = 0.0);

// Inverse of the n x n matrix a in place. Status (also returned): 0; 9 work
// storage; the status of LUDECOMP. Reports nothing.
std::int32_t MATINVERSE(double* a, std::int32_t n, std::int32_t ld, std::int32_t& status,
                        double pivotTolerance = 0.0);

// Weighted least squares b = (X'WX)^-1 X'Wy of y (n) on the k columns of X
// (n x k, leading dimension n) with row weights w. sst = sum w y^2,
// ssr = sum y yhat (unweighted), q = (sst - ssr)/sst (0 when sst <= 0).
// Status (also returned): 0; 9 (reported with file code 1); 102 for
// singular or collinear normal equations (reported with file code 0).
std::int32_t WREGRESS(const float* y, const float* x, std::int32_t n, std::int32_t k, const float* w,
                      float* b, float& sst, float& ssr, float& q, std::int32_t& status);

// The same without weights; its last output is r2 = ssr/sst (0 when
// sst <= 0).
std::int32_t WREGRESS2(const float* y, const float* x, std::int32_t n, std::int32_t k, float* b, float& sst,
                       float& ssr, float& r2, std::int32_t& status);

// Kendall's rank correlation of x and y (n values each), as
// (4h - N)/sqrt((N - Tx)(N - Ty)) with N = n(n-1) and Tx, Ty the tie sums
// sum t(t-1): Kendall's tau-b whenever the vector with fewer ties has none.
// Both vectors are reordered and may be exchanged: pass copies. A zero or
// negative denominator gives tau 0 and a note in out, status 0.
// Status (also returned): 0; 9 work storage (reported, file code 0).
std::int32_t KENDALL(float* x, float* y, float& tau, std::int32_t n, std::int32_t& status, TextFile& out);

} // namespace calc
