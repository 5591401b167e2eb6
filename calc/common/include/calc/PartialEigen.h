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

// The smallest eigenvalue of a symmetric operator on the centred vectors
// (those orthogonal to the vector of ones, which a double-centred matrix
// maps to 0) and its unit eigenvector, by the Lanczos method with full
// reorthogonalization (Golub & Van Loan 2013, sec. 10.1-10.3): one product
// a step, O(n^2) for a matrix, where a full eigenanalysis is O(n^3).
// product(x, y) sets y to the operator times the centred vector x (any part
// of y along the ones is removed). `vector` is the start (its centred part;
// a fixed pseudo-random vector when it is empty or has no centred part) and
// receives the unit centred Ritz vector. After each step
// `enough(value, residual, largest)` is asked with the smallest Ritz value,
// the norm of its Ritz vector's residual (some eigenvalue lies that near;
// the smallest Ritz value settles on the smallest eigenvalue first) and the
// largest Ritz value; true ends the run. `stop()`, called before every
// step, returns true to cancel. Restarted from its Ritz vector every `basis`
// steps; Unsettled after `maxSteps` steps in all, with the last Ritz vector
// in `vector`. May throw std::bad_alloc.
struct CentredEigenpair {
    double value = 0.0;    // the Rayleigh quotient of `vector`
    double residual = 0.0; // as given to `enough` at the last step
    double largest = 0.0;  // the largest Ritz value (at most the largest eigenvalue)
    std::int32_t steps = 0;
};
enum class SmallestEigenStatus { Settled, Unsettled, Cancelled };
SmallestEigenStatus smallestCentredEigenpair(const std::function<void(const double*, double*)>& product,
                                             std::int32_t n, std::vector<double>& vector, std::int32_t basis,
                                             std::int32_t maxSteps,
                                             const std::function<bool(double, double, double)>& enough,
                                             const std::function<bool()>& stop, CentredEigenpair& out);

} // namespace calc
