// Implementation of the templated cross-products driver; the arithmetic
// kernel lives in PcaStatistics.cpp.
#pragma once

#include <algorithm>
#include <cmath>
#include <limits>

namespace princaxes {

// Rows of the data converted to double at a time.
inline constexpr std::size_t crossProductsBand = 128;

inline std::size_t crossProductsWork(std::int32_t m) {
    const std::size_t mp = static_cast<std::size_t>((m + 3) / 4 * 4);
    return crossProductsBand * mp + (mp + 1) * mp;
}

template <typename F>
double crossProducts(const float* a, std::int64_t n, std::int32_t m, int form, const double* ss, double* c,
                     std::vector<double>& work, F&& perColumn) {
    // The data rows go in bands small enough for the band of every column,
    // converted to double, to stay in the cache while all pairs of columns
    // are formed from it; the band's columns are padded with zeros to a
    // multiple of 4 rows, with zero columns up to a multiple of 4, so the
    // kernel runs without remainders. Converting band by band, rather than
    // the whole matrix at once, keeps a randomization pass out of main
    // memory. Sums of products of single-precision values are exact in
    // double up to the additions, which go in the same order either way.
    constexpr std::size_t band = crossProductsBand;
    const std::size_t rows = static_cast<std::size_t>(n);
    const std::size_t ld = (rows + 3) / 4 * 4;
    const std::int32_t mPadded = (m + 3) / 4 * 4;
    const std::size_t mp = static_cast<std::size_t>(mPadded);
    const std::size_t need = crossProductsWork(m);
    if (work.size() < need)
        work.resize(need);
    double* copy = work.data();
    // Row r of the product accumulates at sums + r * mPadded.
    double* sums = copy + band * mp;
    std::fill(sums, sums + (mp + 1) * mp, 0.0);
    for (std::size_t begin = 0; begin < ld; begin += band) {
        const std::size_t end = std::min(ld, begin + band);
        const std::size_t length = end - begin;
        const std::size_t filled = std::min(rows, end) - begin;
        for (std::int32_t j = 0; j < mPadded; ++j) {
            double* dst = copy + static_cast<std::size_t>(j) * length;
            if (j < m) {
                const float* src = a + static_cast<std::size_t>(j) * rows + begin;
                for (std::size_t i = 0; i < filled; ++i)
                    dst[i] = src[i];
                std::fill(dst + filled, dst + length, 0.0);
            } else {
                std::fill(dst, dst + length, 0.0);
            }
        }
        for (std::int32_t r = 0; r < m; r += 2) {
            const std::int32_t width = (r + 2 + 3) / 4 * 4;
            double* row0 = sums + static_cast<std::size_t>(r) * mp;
            detail::rowPairProducts(copy, length, r, width, 0, length, row0, row0 + mp);
        }
    }
    const double divisor = static_cast<double>(static_cast<float>(n - 1));
    const std::size_t ldc = static_cast<std::size_t>(m);
    double trace = 0.0;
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

inline std::size_t rowCrossProductsWork(std::int64_t n) {
    const std::size_t np = static_cast<std::size_t>((n + 3) / 4 * 4);
    return crossProductsBand * np + (np + 1) * np;
}

template <typename F>
double rowCrossProducts(const float* a, std::int64_t n, std::int32_t m, int form, const double* ss, double* g,
                        std::vector<double>& work, F&& perColumn) {
    // The columns go in bands: each band is copied transposed, in double
    // and scaled, so that the row pairs' products run on the same
    // register-blocked kernel as the columns' side, over the band's
    // columns, while the band stays in the cache. Padding rows and columns
    // are zero.
    constexpr std::size_t band = crossProductsBand;
    const std::size_t rows = static_cast<std::size_t>(n);
    const std::size_t cols = static_cast<std::size_t>(m);
    const std::size_t mPadded = (cols + 3) / 4 * 4;
    const std::int32_t nPadded = static_cast<std::int32_t>((rows + 3) / 4 * 4);
    const std::size_t np = static_cast<std::size_t>(nPadded);
    const std::size_t need = rowCrossProductsWork(n);
    if (work.size() < need)
        work.resize(need);
    double* copy = work.data();
    double* sums = copy + band * np;
    std::fill(sums, sums + (np + 1) * np, 0.0);
    for (std::size_t begin = 0; begin < mPadded; begin += band) {
        const std::size_t end = std::min(mPadded, begin + band);
        const std::size_t length = end - begin;
        const std::size_t filled = std::min(cols, end) - begin;
        std::fill(copy, copy + np * length, 0.0);
        for (std::size_t q = 0; q < filled; ++q) {
            const std::size_t j = begin + q;
            const float* src = a + j * rows;
            if (form == FormCorrelation) {
                const double scale = 1.0 / std::sqrt(ss[j]);
                for (std::size_t i = 0; i < rows; ++i)
                    copy[i * length + q] = src[i] * scale;
            } else {
                for (std::size_t i = 0; i < rows; ++i)
                    copy[i * length + q] = src[i];
            }
        }
        for (std::int32_t r = 0; r < static_cast<std::int32_t>(rows); r += 2) {
            const std::int32_t width = (r + 2 + 3) / 4 * 4;
            double* row0 = sums + static_cast<std::size_t>(r) * np;
            detail::rowPairProducts(copy, length, r, width, 0, length, row0, row0 + np);
        }
        if (filled > 0 && !perColumn(static_cast<std::int32_t>(begin + filled - 1)))
            return std::numeric_limits<double>::quiet_NaN();
    }
    const double divisor = form == FormCorrelation ? 1.0 : static_cast<double>(static_cast<float>(n - 1));
    double trace = 0.0;
    for (std::size_t r = 0; r < rows; ++r) {
        for (std::size_t k = 0; k <= r; ++k)
            g[r + k * rows] = sums[r * np + k] / divisor;
        for (std::size_t u = 0; u < r; ++u)
            g[u + r * rows] = 0.0;
        trace += g[r + r * rows];
    }
    return trace;
}

inline double crossProducts(const float* a, std::int64_t n, std::int32_t m, int form, const double* ss,
                            double* c) {
    std::vector<double> work;
    return crossProducts(a, n, m, form, ss, c, work, [](std::int32_t) { return true; });
}

} // namespace princaxes
