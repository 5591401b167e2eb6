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
    const std::size_t mp = static_cast<std::size_t>(mPadded);
    const std::size_t need = ld * mp + (mp + 1) * mp;
    if (work.size() < need)
        work.resize(need);
    double* copy = work.data();
    // Row r of the product accumulates at sums + r * mPadded.
    double* sums = copy + ld * mp;
    std::fill(sums, sums + (mp + 1) * mp, 0.0);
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
    // The data rows go in bands small enough for the band of every column to
    // stay in the cache while all pairs of columns are formed from it.
    constexpr std::size_t band = 128;
    for (std::size_t begin = 0; begin < ld; begin += band) {
        const std::size_t end = std::min(ld, begin + band);
        for (std::int32_t r = 0; r < m; r += 2) {
            const std::int32_t width = (r + 2 + 3) / 4 * 4;
            double* row0 = sums + static_cast<std::size_t>(r) * mp;
            detail::rowPairProducts(copy, ld, r, width, begin, end, row0, row0 + mp);
        }
    }
    for (std::int32_t r = 0; r < m; r += 2) {
        for (std::int32_t q = 0; q < 2 && r + q < m; ++q) {
            const std::int32_t row = r + q;
            for (std::int32_t k = 0; k <= row; ++k) {
                const double s = sums[static_cast<std::size_t>(row) * mp + static_cast<std::size_t>(k)];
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
