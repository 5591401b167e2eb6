// The MRPP statistic and its exact permutation moments (Mielke 1984;
// Mielke & Berry 2001, ch. 2).
//
// delta = sum_i C_i xi_i, xi_i the mean distance within group i. Under all
// assignments of the rows to groups of the observed sizes, delta is a
// quadratic assignment statistic sum_{I<J} d_IJ b_{pi(I) pi(J)} with b the
// block-diagonal design matrix (C_i / (n_i choose 2) within group i). Its
// first three moments follow from the sums of products of d and of b over
// the patterns that two or three pairs of objects can form (one pair; two
// pairs sharing two, one or no object; three pairs: the same pair thrice, a
// pair twice with a pair touching it or apart, a triangle, a star, a path
// of three, a path of two with a pair apart, three pairs apart), each
// pattern's sum over the distances times its sum over the design divided by
// the falling factorial of the objects it uses. The distances are centred
// on their mean first, which takes the mean out of every sum and keeps the
// differences that the variance and the third moment are made of.
// Time O(n^3) for the triangle sum (blocked dot products of rows of the
// triangle, spread over the worker threads), O(n^2) for the rest; memory
// O(n) besides the caller's triangle.
#pragma once

#include "calc/DeltaTest.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace calc {
class WorkerPool;
}

namespace groupperm {

using calc::DeltaMoments;

// Group weights C_i of option 1 n/sum(n), 2 (n-1)/sum(n-1), 3 1/g,
// 4 n(n-1)/sum(n(n-1)); they sum to 1.
std::vector<double> groupWeights(const std::vector<std::int32_t>& sizes, std::int32_t option);

// Position of pair (i, j), 0-based, i > j, in the packed lower triangle.
inline std::size_t packedIndex(std::int32_t i, std::int32_t j) {
    return static_cast<std::size_t>(i) * static_cast<std::size_t>(i - 1) / 2 + static_cast<std::size_t>(j);
}

// Mean distance within each group (0 for a group of fewer than two rows).
std::vector<double> withinGroupMeans(const float* triangle, std::int32_t n, const std::int32_t* group,
                                     const std::vector<std::int32_t>& sizes);

// The statistic and its moments. triangle: n(n-1)/2 distances, packed;
// group[i] in 0..g-1, sizes[k] the rows of group k (each at least 2).
// progress(fraction) is called on the calling thread during the long part
// and returns false to stop; the result is then empty (nullopt-like: false).
bool mrppMoments(const float* triangle, std::int32_t n, const std::int32_t* group,
                 const std::vector<std::int32_t>& sizes, const std::vector<double>& weights,
                 calc::WorkerPool* pool, const std::function<bool(double)>& progress, DeltaMoments& out);

// The sums of a symmetric zero-diagonal matrix from which every pattern sum
// of up to three pairs follows (ordered sums over distinct objects):
// s1 = sum d, s2 = sum d^2, s3 = sum d^3, with r the row sums and q2 the
// row sums of squares: r2 = sum r^2, r3 = sum r^3, rq = sum r q2,
// rdr = r'Dr, tri = sum over distinct a, b, c of d_ab d_bc d_ca.
struct PowerSums {
    double s1 = 0, s2 = 0, s3 = 0, r2 = 0, r3 = 0, rq = 0, rdr = 0, tri = 0;
};

// Raw moments E[G], E[G^2], E[G^3] of G = sum over pairs d_p b_pi(p) among
// n objects, from the power sums of d and of b.
void quadraticAssignmentMoments(const PowerSums& d, const PowerSums& b, std::int32_t n, double& m1,
                                double& m2, double& m3);

} // namespace groupperm
