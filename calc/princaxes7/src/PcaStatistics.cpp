#include "princaxes7/PcaStatistics.h"

namespace princaxes {

namespace detail {

// Register-blocked products of two rows of A'A with four columns at a
// time: eight accumulators of four lanes each over a band of (padded) data
// rows. The lanes hold partial sums of every fourth data row, added at the
// end; the order of the additions differs from a plain loop only by
// rounding. Compiled for AVX2 where the processor has it, baseline
// otherwise.
typedef double v4d __attribute__((vector_size(32)));

__attribute__((target_clones("avx2", "default"))) void rowPairProducts(const double* a, std::size_t ld,
                                                                       std::int32_t r, std::int32_t width,
                                                                       std::size_t begin, std::size_t end,
                                                                       double* row0, double* row1) {
    const double* x0 = a + static_cast<std::size_t>(r) * ld;
    const double* x1 = x0 + ld;
    for (std::int32_t k = 0; k < width; k += 4) {
        const double* y0 = a + static_cast<std::size_t>(k) * ld;
        const double* y1 = y0 + ld;
        const double* y2 = y1 + ld;
        const double* y3 = y2 + ld;
        v4d s00 = {}, s01 = {}, s02 = {}, s03 = {}, s10 = {}, s11 = {}, s12 = {}, s13 = {};
        for (std::size_t i = begin; i < end; i += 4) {
            v4d a0, a1, b0, b1, b2, b3;
            __builtin_memcpy(&a0, x0 + i, sizeof a0);
            __builtin_memcpy(&a1, x1 + i, sizeof a1);
            __builtin_memcpy(&b0, y0 + i, sizeof b0);
            __builtin_memcpy(&b1, y1 + i, sizeof b1);
            __builtin_memcpy(&b2, y2 + i, sizeof b2);
            __builtin_memcpy(&b3, y3 + i, sizeof b3);
            s00 += a0 * b0;
            s01 += a0 * b1;
            s02 += a0 * b2;
            s03 += a0 * b3;
            s10 += a1 * b0;
            s11 += a1 * b1;
            s12 += a1 * b2;
            s13 += a1 * b3;
        }
        // Lane sums inside this function: a vector handed to a helper
        // compiled without AVX would change the calling convention.
        const v4d acc[8] = {s00, s01, s02, s03, s10, s11, s12, s13};
        for (int q = 0; q < 8; ++q)
            (q < 4 ? row0 : row1)[k + (q & 3)] += (acc[q][0] + acc[q][1]) + (acc[q][2] + acc[q][3]);
    }
}

} // namespace detail

float axisQuantities(const float* eig, std::int32_t m, std::int32_t ke, float* pct, float* pseudoF) {
    float total = 0.0f;
    for (std::int32_t k = 0; k < m; ++k)
        total += eig[k];
    float remaining = total;
    for (std::int32_t k = 0; k < ke; ++k) {
        if (pct)
            pct[k] = eig[k] / total * 100.0f;
        remaining -= eig[k];
        if (pseudoF)
            pseudoF[k] = eig[k] / remaining;
    }
    return total;
}

std::vector<float> brokenStick(float total, std::int32_t p, std::int32_t count) {
    std::vector<float> b(static_cast<std::size_t>(count > 0 ? count : 0));
    if (p <= 0)
        return b;
    const float share = total / static_cast<float>(p);
    float sum = 0.0f;
    for (std::int32_t i = p; i >= 1; --i) {
        sum += 1.0f / static_cast<float>(i);
        if (i <= count)
            b[static_cast<std::size_t>(i - 1)] = share * sum;
    }
    return b;
}

StoppingResult applyStoppingRule(const std::vector<bool>& passes) {
    StoppingResult r;
    for (std::size_t k = 0; k < passes.size(); ++k) {
        if (!passes[k]) {
            r.lastUseful = static_cast<std::int32_t>(k);
            r.anyFailed = true;
            return r;
        }
    }
    r.lastUseful = static_cast<std::int32_t>(passes.size());
    return r;
}

} // namespace princaxes
