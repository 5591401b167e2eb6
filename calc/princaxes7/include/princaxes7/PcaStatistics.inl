// Implementation of the templated cross-products driver; the arithmetic
// kernel lives in PcaStatistics.cpp.
#pragma once

#include <algorithm>
#include <cmath>
#include <limits>

namespace princaxes {

template <typename F> double crossProducts(const float* a, std::int64_t n, std::int32_t m, int form,
                                           const double* ss, double* c, std::vector<double>& work, F&& perColumn) {
    // The data go once into a double copy whose columns are padded with
    // zeros to a multiple of 4 rows, with zero columns up to a multiple of
    // 4: the kernel then runs without remainders. Sums of products of
    // single-precision values are exact in double up to the additions.
    const std::size_t ld = static_cast<std::size_t>((n + 3) / 4 * 4);
    const std::int32_t mPadded = (m + 3) / 4 * 4;
    const std::size_t need = ld * static_cast<std::size_t>(mPadded) + 8 * static_cast<std::size_t>(mPadded);
    if (work.size() < need)
        work.resize(need);
    double* copy = work.data();
    double* sums = copy + ld * static_cast<std::size_t>(mPadded);
    for (std::int32_t j = 0; j < mPadded; ++j) {
        double* dst = copy + static_cast<std::size_t>(j) * ld;
        if (j < m) {
            const float* src = a + static_cast<std::size_t>(j) * static_cast<std::size_t>(n);
            for (std::int64_t i = 0; i < n; ++i)
                dst[i] = src[i];
            std::fill(dst + n, dst + ld, 0.0);
        } else {
            std::fill(dst, dst + ld, 0.0);
        }
    }
    const double divisor = static_cast<double>(static_cast<float>(n - 1));
    const std::size_t ldc = static_cast<std::size_t>(m);
    double trace = 0.0;
    for (std::int32_t r = 0; r < m; r += 2) {
        const std::int32_t width = (r + 2 + 3) / 4 * 4;
        detail::rowPairProducts(copy, ld, r, width, sums);
        for (std::int32_t q = 0; q < 2 && r + q < m; ++q) {
            const std::int32_t row = r + q;
            for (std::int32_t k = 0; k <= row; ++k) {
                const double s = sums[static_cast<std::size_t>(q) * static_cast<std::size_t>(width) + k];
                c[static_cast<std::size_t>(row) + static_cast<std::size_t>(k) * ldc] =
                    form == FormCorrelation ? s / std::sqrt(ss[row] * ss[k]) : s / divisor;
            }
            for (std::int32_t u = 0; u < row; ++u) // above the diagonal
                c[static_cast<std::size_t>(u) + static_cast<std::size_t>(row) * ldc] = 0.0;
            trace += c[static_cast<std::size_t>(row) + static_cast<std::size_t>(row) * ldc];
            if (!perColumn(row))
                return std::numeric_limits<double>::quiet_NaN();
        }
    }
    return trace;
}

inline double crossProducts(const float* a, std::int64_t n, std::int32_t m, int form, const double* ss, double* c) {
    std::vector<double> work;
    return crossProducts(a, n, m, form, ss, c, work, [](std::int32_t) { return true; });
}

} // namespace princaxes
