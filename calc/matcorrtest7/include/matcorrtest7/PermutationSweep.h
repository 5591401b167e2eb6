// Evaluates the Mantel cross-product sums of many relabellings at once. The
// relabellings are drawn by the caller, in order, from the one generator
// stream of the run; only their sums are spread over worker threads. Each
// sum is formed by one thread in a fixed order, so the results do not depend
// on the number of threads.
#pragma once

#include <cstdint>

namespace matcorrtest {

class PermutationSweep {
  public:
    // x: full n x n matrix stored row by row (see permutedCrossSums); y and optional c:
    // packed lower triangles (see packLowerTriangle). The arrays must outlive
    // the sweep.
    PermutationSweep(const float* x, std::int32_t n, const float* y, const float* c);

    // perms holds count index vectors of n entries one after another; sumY
    // and sumC (c given) receive count sums each.
    void evaluate(const std::int32_t* perms, std::int32_t count, double* sumY, double* sumC) const;

    // Workers used for a batch of count relabellings (1 when the work is too
    // small to pay for a thread).
    int workers(std::int32_t count) const;

  private:
    const float* x_;
    std::int32_t n_;
    const float* y_;
    const float* c_;
};

} // namespace matcorrtest
