// The canonical axes of a CCA in the space of the predictors.
//
// With the predictors Z (n x k, weighted-centred) and the row and column
// totals r and c of the responses Y, the site scores that the two-step
// iteration of weighted averaging and weighted regression settles on are
// x = Z g, where g solves M^-1 S S' g = lambda g with M = Z' D_r Z and
// S = Z' Y D_c^-1/2 (k x m): the k x k eigenproblem gives every canonical
// eigenvalue at once. The WA scores of an axis are D_r^-1 Y D_c^-1/2 t with
// t = S' g, so the species-environment correlation needs, besides sums over
// the k x k and k x m matrices, only t' G t with the fixed m x m matrix
// G = D_c^-1/2 Y' D_r^-1 Y D_c^-1/2 (or one pass over Y per axis without
// it). A randomized run that permutes the rows of Z thus costs one pass
// over the nonzero entries of Y per predictor instead of hundreds of
// weighted-averaging iterations over the whole table.
#pragma once

#include <cstdint>
#include <vector>

namespace constrord {

class CanonicalCore {
  public:
    // Takes the responses y (n x m, column by column) with their row and
    // column totals (all positive); the arrays must outlive the core.
    // withGram forms G (order n m^2 once) for correlations at order m^2 per
    // axis. Status (also returned): 0; 9 storage.
    std::int32_t prepare(const float* y, std::int32_t n, std::int32_t m, const float* r, const float* c,
                         bool withGram);

    // Eigenvalues (descending) and species-environment correlations of the
    // first `axes` canonical axes for the predictors z (n x k, column by
    // column). Safe to call from several threads at once. Status (also
    // returned): 0; 9 storage; 102 collinear predictors; 26 an axis without
    // spread; the eigenanalysis's own code. Nothing is reported.
    std::int32_t axes(const float* z, std::int32_t k, std::int32_t axes, float* eig, float* rho) const;

  private:
    const float* r_ = nullptr;
    const float* c_ = nullptr;
    std::int32_t n_ = 0, m_ = 0;
    double total_ = 0.0;
    // Nonzero entries of Y, column by column.
    std::vector<std::int64_t> start_;
    std::vector<std::int32_t> row_;
    std::vector<float> value_;
    std::vector<double> rootC_; // sqrt(c)
    std::vector<double> gram_;  // G, m x m, empty without it
};

} // namespace constrord
