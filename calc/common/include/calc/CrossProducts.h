// Cross-products matrix (raw, covariance or correlation) of a data matrix,
// ready for the eigenanalysis of constrained ordination.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace calc {

class TextFile;

// Cross-products types.
inline constexpr std::int32_t CrossProductsRaw = 0;
inline constexpr std::int32_t CrossProductsCovariance = 1;
inline constexpr std::int32_t CrossProductsCorrelation = 2;

// x (n x m, single precision, column by column) is centred (type >= 1) and
// scaled to unit standard deviation (type 2) in place. c (m x m, double,
// column by column) receives sum_i x(i,c) x(i,r) / (n - 1) in its lower
// triangle with the diagonal; everything above the diagonal is set to 0.
// means and sds (m each) receive the column means and standard deviations,
// trace the sum of the diagonal. print 1 lists the matrix in out and is then
// reset to 0; quiet 1 suppresses the gauge texts.
// Status (also returned, reported here): 0; 9 work storage; 26 a column
// without variance (row = the column, name = its name; lines in out);
// 50 cancel.
std::int32_t MATMULTIPLYMAT(float* x, std::int32_t n, std::int32_t m, const std::vector<std::string>& names,
                            double* c, float* means, float* sds, std::int32_t type, std::int32_t& print,
                            std::int32_t quiet, TextFile& out, double& trace, std::int32_t& status);

// MATMULTIPLYMAT from the rows' side, for fewer rows than columns: the
// columns are centred and scaled the same way, and g (n x n) receives
// X X' / (n - 1) in the same triangle, which has the nonzero eigenvalues and
// the trace of MATMULTIPLYMAT's matrix. No listing. Status as there.
std::int32_t MATMULTIPLYROWS(float* x, std::int32_t n, std::int32_t m, const std::vector<std::string>& names,
                             double* g, float* means, float* sds, std::int32_t type, std::int32_t quiet,
                             TextFile& out, double& trace, std::int32_t& status);

} // namespace calc
