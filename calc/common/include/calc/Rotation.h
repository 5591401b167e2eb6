// Rotations of a finished scaling configuration: principal axes and
// simultaneous varimax. Matrices are single precision, column by column.
#pragma once

#include <cstdint>

namespace calc {

class TextFile;

// Principal-axes rotation: X (n x k) is centred in place and projected on
// the eigenvectors of X'X, largest first, into rotated (n x k; at most six
// output axes are formed). Writes its heading to out.
// Status (also returned, reported here): 0; 9; 26 a dimension without
// variance (row = axis, name "RawScore"); 30 the eigenanalysis failed (with
// lines in out); 50 cancel.
std::int32_t ROTATECONFIG(float* x, float* rotated, std::int32_t n, std::int32_t k, std::int32_t& status,
                          TextFile& out);

// Simultaneous varimax rotation (Kaiser 1958 criterion): each iteration
// replaces the rotation by the orthogonal polar factor T = M (M'M)^-1/2 of
// M = X'Z, Z = B^3 - B diag(mean B^2), B = X T. rotated (n x k) receives B;
// work (k x k) holds (M'M)^-1/2 of the last iteration. The loop stops when
// the criterion (the sum of the eigenvalues of M'M) has grown by no more
// than threshold four times running; limit receives the iteration it
// stopped at (limit + 1 when it never settled). k is not changed. The
// configuration is single precision; the k x k algebra of each iteration
// (M, M'M, its eigen-decomposition by the HTDQL procedure, the polar
// factor) is double, so that the polar factor is orthogonal to working
// precision and the criterion can settle.
// Status (also returned): 0; 9 (reported); 1 when HTDQL did not converge
// (warning lines in out, nothing reported, limit unchanged, rotated then
// holds the Z values of the failed iteration).
std::int32_t VARIMAXROT(const float* x, float* rotated, float* work, std::int32_t n, std::int32_t k,
                        std::int32_t& limit, float threshold, std::int32_t& status, TextFile& out);

// Eigenvalues (ascending) and eigenvectors (columns of vectors, k x k) of
// the symmetric k x k matrix w (lower triangle read) in single precision:
// Householder reduction without row scaling (a row whose sum of squares
// before the subdiagonal is at most tol is left as it is) and QL with the
// deflation test |e| <= eps (|d| + |e|). Status (also returned): 0; 1 when
// an eigenvalue has not converged after 30 iterations, and k is then set to
// 0 (pass a copy). Reports nothing.
std::int32_t HTDQL(std::int32_t& k, const float* w, float* eigenvalues, float* vectors, float eps, float tol,
                   std::int32_t& status);

} // namespace calc
