// The rows' side of an eigenanalysis of cross-products, for tables with
// fewer rows than columns.
#pragma once

#include <cstdint>
#include <vector>

namespace calc {

// G = X X' / divisor (n x n, column by column) of x (n x m, single
// precision, column by column), summed in double: the lower triangle with
// the diagonal; the upper triangle is 0. Zero cells cost nothing.
void rowGram(const float* x, std::int64_t n, std::int32_t m, double divisor, double* g);
void rowGram(const double* x, std::int64_t n, std::int32_t m, double divisor, double* g);

// Unit eigenvectors of C = Z'Z (up to a constant factor), with z(i,j) =
// a(i,j) scale(j) (scale null: 1), from the eigenvectors w of Z Z'
// (column by column, leading dimension n, min(axes, n) of them, largest
// eigenvalue first): v = Z'w / |Z'w| into v (m x axes). An axis whose
// eigenvalue is nil next to the first's (lambda_k <= 1e-12 lambda_1 for
// single-precision a, 1e-28 lambda_1 for double, where Z'w is only rounding) takes a unit vector orthogonal
// to the axes before it instead, as any vector of C's null space is an eigenvector of that eigenvalue; every
// vector is orthogonalized against those before it.
void rowSideEigenvectors(const float* a, std::int64_t n, std::int32_t m, const double* scale, const double* w,
                         std::int32_t axes, double* v);
void rowSideEigenvectors(const double* a, std::int64_t n, std::int32_t m, const double* scale,
                         const double* w, std::int32_t axes, double* v);

} // namespace calc
