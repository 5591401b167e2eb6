// All eigenvalues of a symmetric matrix and the eigenvectors of its largest
// few, for principal coordinates, which reports every eigenvalue but the
// coordinates of only the first axes (and for the principal coordinates of
// functional diversity).
//
// Householder reduction to tridiagonal form (the reflections of TRED2,
// Wilkinson & Reinsch 1971, taken from the first column on) in panels of
// steps: each step reads the remaining lower triangle once for its product,
// and a panel's rank-2 updates are made together in one pass, both spread
// over fixed blocks of rows, each block kept by one thread of a team
// started for the reduction (threaded when that is faster); the
// eigenvalues of the tridiagonal matrix by the root-free QL iteration (the
// shared routine's iteration with rotations where that one fails); the
// vectors of the largest ones by inverse iteration on the tridiagonal
// matrix (Wilkinson 1965, ch. 9; Peters & Wilkinson 1971), orthogonalized
// within clusters of close eigenvalues, then carried back through the
// reflections.
//
// Reproducible: the blocks of rows and the order of every sum are fixed by
// n alone, so any number of threads gives the same figures to the bit.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace calc {

enum class PartialEigenStatus {
    Done,
    Cancelled,
    // The QL iteration did not settle an eigenvalue (failedRow, 1-based).
    NoConvergence,
    // Inverse iteration did not settle a vector; the eigenvalues are good.
    VectorsUnsettled,
};

// The eigenvalues (descending, all n into `values`) of the symmetric n x n
// matrix a (column by column; only the lower triangle, row i >= column j at
// i + j n, is read; a is overwritten) and the unit eigenvectors of the k
// largest, k = howMany(values) once the eigenvalues are known (at most n;
// n x k column by column into `vectors`, resized to fit). Each vector's sign
// makes its component of largest magnitude positive (the first such row when
// several share it). Eigenvectors of equal eigenvalues are an orthonormal
// basis of their space. The reduction runs on `threads` threads (0: the
// machine's cores, at most 8), with the same figures for any number; `step(s)`, called on the calling thread
// with s = 1..n over the reduction, returns true to stop. May throw std::bad_alloc.
PartialEigenStatus partialEigen(double* a, std::int32_t n, double* values,
                                const std::function<std::int32_t(const double* values)>& howMany,
                                std::vector<double>& vectors, int threads,
                                const std::function<bool(std::int32_t)>& step, std::int32_t& failedRow);

// The sign rule of partialEigen on one vector of length n: its component
// of largest magnitude (the first such row) becomes positive.
void orientVector(double* x, std::int32_t n);

} // namespace calc
