// Least-squares projector of a fixed predictor matrix: the k x n matrix
// T = (X'WX)^-1 X'W, so that the coefficients of any response y are b = T y.
//
// Constrained ordination regresses many vectors on the same predictors with
// the same weights (every iteration of a CCA axis, every response of an
// RDA); building T once makes each regression O(nk) instead of O(nk^2 + k^3).
// T is made in double precision from a Householder QR decomposition of
// W^1/2 X (T = R^-1 Q' W^1/2), not from the normal equations, so that
// predictors close to collinear keep every digit the report prints; each
// coefficient is summed over the rows in row order.
#pragma once

#include <cstdint>
#include <vector>

namespace constrord {

class RegressionProjector {
  public:
    // x: n x k, column by column; w: n weights or nullptr for unit weights.
    // Status (also returned): 0; 9 work storage (reported, file code 1);
    // 102 predictors that are collinear to double precision (reported, file code 0). With
    // reported false nothing is reported (for a worker thread): the status
    // alone tells the failure.
    std::int32_t build(const float* x, std::int32_t n, std::int32_t k, const float* w, std::int32_t& status,
                       bool reported = true);

    // b (k values) = T y.
    void coefficients(const float* y, double* b) const;
    void coefficients(const float* y, float* b) const;

    std::int32_t rows() const { return n_; }
    std::int32_t predictors() const { return k_; }

  private:
    std::int32_t n_ = 0;
    std::int32_t k_ = 0;
    std::vector<double> t_; // k rows of n, row by row
};

} // namespace constrord
