// Eigenanalysis of a real symmetric matrix in double precision.
#pragma once

#include <cstdint>

namespace calc {

// What EIGENSYM computes. ValuesOnly skips the accumulation of the
// transformations and the rotation of the eigenvectors (about a sixth of
// the work) and gives bit-for-bit the same eigenvalues; A is then left
// holding intermediate values.
enum class EigenMode { ValuesAndVectors, ValuesOnly };

// The error code EIGENSYM reports (with the 1-based index of the eigenvalue
// as the row) when an eigenvalue has not settled after 30 QL iterations:
// "Eigenanalysis failed -- program terminated.". It never collides with the
// cancel code 50 or the storage codes 9 and 12, whatever n is.
inline constexpr std::int32_t EigenNoConvergence = 30;

// All eigenvalues and eigenvectors of the symmetric n x n matrix a (column
// by column, leading dimension n, 64-bit). Only the lower triangle (row i,
// columns 1..i) is read.
// On return:
//   - eigenvalues[0..n-1] holds the eigenvalues in descending order, rounded
//     to 32 bits (position 1 the largest);
//   - a holds the orthonormal eigenvectors as columns in ascending order of
//     eigenvalue, so eigenvalue k (1-based) belongs to column n+1-k; equal
//     eigenvalues keep the order the QL phase produced them in; signs are
//     whatever the rotations give.
// progress 1 shows "Performing eigenanalysis..." and drives the gauge
// (steps 2..4n over reduction, accumulation, QL and ordering); any other
// value runs silently.
// Status (also returned): 0; 50 cancel; 9 work storage; EigenNoConvergence.
// Failures are reported through ERRREPORT with file code 0 and a blank name.
std::int32_t EIGENSYM(std::int32_t n, std::int32_t& status, double* a, float* eigenvalues,
                      std::int32_t progress, EigenMode mode = EigenMode::ValuesAndVectors);

// EIGENSYM for a worker thread: silent, and a failure is not reported but
// left to the caller, who reports it (ERRREPORT(status, 0, row)) on its own
// thread and in its own order. Status (also returned): 0; 9 work storage;
// EigenNoConvergence with `row` the 1-based eigenvalue that did not settle.
// The same arithmetic as EIGENSYM, so the same eigenvalues bit for bit.
std::int32_t EIGENSYMUNREPORTED(std::int32_t n, std::int32_t& status, std::int32_t& row, double* a,
                                float* eigenvalues, EigenMode mode);

// EIGENSYM and EIGENSYMUNREPORTED with the eigenvalues left in double
// precision (descending), for results compared beyond single precision.
std::int32_t EIGENSYMDOUBLE(std::int32_t n, std::int32_t& status, double* a, double* eigenvalues,
                            std::int32_t progress, EigenMode mode = EigenMode::ValuesAndVectors);
std::int32_t EIGENSYMDOUBLEUNREPORTED(std::int32_t n, std::int32_t& status, std::int32_t& row, double* a,
                                      double* eigenvalues, EigenMode mode);

// The eigenvalues of a (descending, as EIGENSYMDOUBLE gives them, to the
// bit) and the last `tail` components of their eigenvectors: tail row by
// row, eigenvalue k's at k * tail. For the error bounds of a Lanczos run,
// which need no more of the vectors: a few columns of the transformation
// instead of all of them. a (n x n, symmetric) is overwritten. Returns 0, or
// the status of an eigenvalue that did not settle (nothing reported).
std::int32_t eigenSymLastComponents(std::int32_t n, std::int32_t tail, double* a, double* eigenvalues,
                                    double* components);

// An eigenvalue that is zero in exact arithmetic (an axis that a
// cross-products matrix of rank below its order lacks) comes out of the
// rotations as rounding noise of either sign, some 1E-16 of the trace
// (".55531084E-13" per cent of the variance, "-.3354503E-03" beside 1E+12).
// Sets every eigenvalue within EigenRounding times the sum of their
// magnitudes to zero (positive zero), so that reports, tables and the
// tests on the axes read it as the zero it is.
inline constexpr double EigenRounding = 1e-12;
void zeroRoundingEigenvalues(float* eigenvalues, std::int32_t n);
void zeroRoundingEigenvalues(double* eigenvalues, std::int32_t n);

// Scores of `axes` axes (n each, column by column) with their eigenvalues
// (nullptr where the scores are not the axis' variance, such as unit
// eigenvectors): every score of an axis whose eigenvalue is zero is zero
// (the variance along it is), and a score within EigenRounding of its
// axis' largest magnitude is zero (an item at the origin of an axis, 1E-17
// beside 2.2).
void zeroRoundingScores(float* scores, std::int32_t n, std::int32_t axes, const float* eigenvalues);

} // namespace calc
