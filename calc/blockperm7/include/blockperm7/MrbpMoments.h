// The MRBP statistic and its exact moments over the arrangements within
// blocks (Mielke & Iyer 1982, Commun. Statist. Theor. Meth. 11: 1427-1437;
// Mielke & Berry 2001, ch. 4).
//
// g groups (treatments) in b blocks, one row in every (block, group) cell.
// delta = [g (b choose 2)]^-1 sum_i sum_{j<k} D(x_ji, x_ki): the mean
// distance between the rows of one group in two blocks. The group labels
// are permuted within each block independently, (g!)^b arrangements.
// E(delta) is the mean of all distances between rows of different blocks.
// With A^jk the g x g matrix of distances between blocks j and k, double-
// centred, the block-pair sums Z_jk = sum_s A^jk(s, tau(s)) are
// uncorrelated, each of variance |A|^2/(g-1); the third moment adds
// g sum A^3 / ((g-1)(g-2)) for each block pair and, for each triangle of
// blocks j, k, m, 6 trace(A^jk A^km (A^jm)') / (g-1)^2. Memory: the
// distances between blocks, about (bg)^2/2 values; time O(b^3 g^3).
#pragma once

#include "calc/DeltaTest.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace calc {
class WorkerPool;
}

namespace blockperm {

using calc::DeltaMoments;

// x: the rows in cell order, row (block j, group i) at j*g + i, p values
// each (row by row).
struct BlockData {
    std::int32_t blocks = 0, groups = 0, p = 0;
    std::vector<double> x;
    double& at(std::int32_t block, std::int32_t group, std::int32_t k) {
        return x[(static_cast<std::size_t>(block) * static_cast<std::size_t>(groups) +
                  static_cast<std::size_t>(group)) *
                     static_cast<std::size_t>(p) +
                 static_cast<std::size_t>(k)];
    }
};

// Subtracts from every value the median of its variable within its block.
void alignMedians(BlockData& d);

// Average distance function commensuration: each variable is divided by the
// v-th root of the mean of |x_I - x_J|^v over all pairs of rows (v = 1
// Euclidean, 2 squared Euclidean), so that each variable contributes the
// same average distance. A constant variable is left as it is.
void commensurate(BlockData& d, int power);

// The statistic and its moments; power 1 Euclidean, 2 squared Euclidean.
// withinGroup receives the mean distance between the blocks' rows of each
// group. progress(fraction) runs on the calling thread and returns false to
// stop (the result is then false).
bool mrbpMoments(const BlockData& d, int power, calc::WorkerPool* pool,
                 const std::function<bool(double)>& progress, DeltaMoments& out,
                 std::vector<double>* withinGroup = nullptr);

} // namespace blockperm
