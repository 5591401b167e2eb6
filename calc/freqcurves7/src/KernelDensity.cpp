#include "freqcurves7/KernelDensity.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cmath>
#include <cstdint>
#include <system_error>
#include <thread>

namespace freqcurves {
namespace {

constexpr float SqrtTwoPiSingle = 2.5066283f;
constexpr double SqrtTwoPiDouble = 2.50662827463;

// exp(t) for -700 < t <= 0, written so that the compiler can run it on
// vector lanes: t = k ln 2 + r with |r| <= ln2 / 2 (k rounded by the 1.5 *
// 2^52 shifter), e^r by its Taylor series to degree 12 (relative error below
// 1e-15 on that interval), and 2^k assembled in the exponent bits. Accurate
// to a few units in the last place of a double, far below the single
// precision of the estimates.
inline double expNonPositive(double t) {
    constexpr double Log2e = 1.4426950408889634;
    constexpr double Ln2Hi = 0.693147180369123816490;
    constexpr double Ln2Lo = 1.90821492927058770002e-10;
    constexpr double Shifter = 6755399441055744.0; // 1.5 * 2^52
    const double y = t * Log2e + Shifter;
    const double k = y - Shifter;
    const double r = (t - k * Ln2Hi) - k * Ln2Lo;
    double p = 1.0 / 479001600.0;
    p = p * r + 1.0 / 39916800.0;
    p = p * r + 1.0 / 3628800.0;
    p = p * r + 1.0 / 362880.0;
    p = p * r + 1.0 / 40320.0;
    p = p * r + 1.0 / 5040.0;
    p = p * r + 1.0 / 720.0;
    p = p * r + 1.0 / 120.0;
    p = p * r + 1.0 / 24.0;
    p = p * r + 1.0 / 6.0;
    p = p * r + 0.5;
    p = p * r + 1.0;
    p = p * r + 1.0;
    const std::uint64_t kBits = std::bit_cast<std::uint64_t>(y) - std::bit_cast<std::uint64_t>(Shifter);
    const double scale = std::bit_cast<double>((kBits + 1023u) << 52);
    return p * scale;
}

constexpr std::size_t KernelBlock = 512;

} // namespace

float NORMDENS(float x, float m, float s) {
    const float denominator = s * SqrtTwoPiSingle;
    if (denominator == 0.0f)
        return 0.0f;
    const float z = (x - m) / s;
    return std::exp(-z * z / 2.0f) / denominator;
}

void GETWEIGHT(std::int32_t n, float x, const float* values, float h, float& result, float missing,
               double floor, std::int32_t& status) {
    status = 0;
    if (h <= 0.0f) {
        result = missing;
        return;
    }
    const double hd = h;
    const double norm = 1.0 / (hd * SqrtTwoPiDouble);
    double sum = 0.0;
    for (std::int32_t i = 0; i < n; ++i) {
        const double z = std::fabs(static_cast<double>(x) - values[i]) / hd;
        sum += std::max(std::exp(-z * z / 2.0) * norm, floor);
    }
    result = static_cast<float>(sum / n);
}

float KernelDensity::at(float x, float h, float missing) const {
    if (h <= 0.0f)
        return missing;
    if (n_ <= 0)
        return 0.0f;
    const double hd = h;
    const double norm = 1.0 / (hd * SqrtTwoPiDouble);
    // exp(-z^2/2) * norm <= floor  <=>  z^2 >= 2 ln(norm / floor).
    const double logRatio = std::log(norm / floor_);
    if (!(logRatio > 0.0))
        return static_cast<float>(floor_); // every term is at the floor
    // A relative margin keeps terms that round to just above the floor at
    // the edge inside the window; inside it the floor is still applied.
    const double reach = hd * std::sqrt(2.0 * logRatio) * (1.0 + 1e-6) + 1e-30;
    const double xd = x;
    const float* begin = values_;
    const float* end = values_ + n_;
    const float* lo = std::lower_bound(begin, end, xd - reach,
                                       [](float v, double key) { return static_cast<double>(v) < key; });
    const float* hi = std::upper_bound(lo, end, xd + reach,
                                       [](double key, float v) { return key < static_cast<double>(v); });
    const double invH = 1.0 / hd;
    const double floor = floor_;
    // Kernel terms in blocks (an element-wise loop the compiler vectorizes),
    // then summed in four interleaved partial sums.
    double w[KernelBlock];
    double s0 = 0.0, s1 = 0.0, s2 = 0.0, s3 = 0.0;
    for (const float* p = lo; p < hi; p += KernelBlock) {
        const std::size_t count = std::min<std::size_t>(KernelBlock, static_cast<std::size_t>(hi - p));
        for (std::size_t i = 0; i < count; ++i) {
            const double z = (xd - static_cast<double>(p[i])) * invH;
            const double v = expNonPositive(-0.5 * z * z) * norm;
            w[i] = v > floor ? v : floor;
        }
        std::size_t i = 0;
        for (; i + 4 <= count; i += 4) {
            s0 += w[i];
            s1 += w[i + 1];
            s2 += w[i + 2];
            s3 += w[i + 3];
        }
        for (; i < count; ++i)
            s0 += w[i];
    }
    double sum = (s0 + s1) + (s2 + s3);
    sum += static_cast<double>((lo - begin) + (end - hi)) * floor_;
    return static_cast<float>(sum / n_);
}

void kernelRows(const KernelDensity& kernel, const float* gridX, const float widths[4], std::int32_t first,
                std::int32_t last, float* table, std::size_t stride) {
    const auto rowWork = [&](std::int32_t i) {
        float* row = table + static_cast<std::size_t>(i) * stride;
        for (int k = 0; k < 4; ++k)
            row[k] = kernel.at(gridX[i], widths[k], MissingValue);
    };
    // Below this many values a row costs less than starting a thread.
    constexpr std::int32_t MinValuesForThreads = 50000;
    const unsigned hardware = std::max(1u, std::min(8u, std::thread::hardware_concurrency()));
    const std::int32_t workers =
        kernel.size() < MinValuesForThreads
            ? 1
            : std::min<std::int32_t>(static_cast<std::int32_t>(hardware), last - first);
    if (workers <= 1) {
        for (std::int32_t i = first; i < last; ++i)
            rowWork(i);
        return;
    }
    std::atomic<std::int32_t> next{first};
    const auto loop = [&] {
        for (std::int32_t i = next++; i < last; i = next++)
            rowWork(i);
    };
    std::vector<std::thread> pool;
    try {
        for (std::int32_t w = 1; w < workers; ++w)
            pool.emplace_back(loop);
    } catch (const std::system_error&) {
        // Fewer threads than asked for: this thread takes the remaining rows.
    }
    loop();
    for (std::thread& t : pool)
        t.join();
}

float normalOptimalWidth(float sd, std::int32_t n) {
    return static_cast<float>(sd * std::pow(4.0 / (3.0 * n), 0.2));
}

CrossValidation::CrossValidation(const float* values, std::int32_t k) : k_(k) {
    if (k < 2)
        return;
    differences_.reserve(static_cast<std::size_t>(k) * static_cast<std::size_t>(k - 1) / 2);
    for (std::int32_t i = 0; i < k; ++i)
        for (std::int32_t j = i + 1; j < k; ++j)
            differences_.push_back(values[i] - values[j]);
}

double CrossValidation::score(float h) const {
    const float u = NORMDENS(0.0f, 0.0f, h * 1.4142135f);
    if (k_ < 2)
        return u;
    const float denominator = h * SqrtTwoPiSingle;
    double s = 0.0;
    if (denominator != 0.0f) {
        // NORMDENS(d, 0, h) is even in d, so each unordered pair counts twice.
        const float invH = 1.0f / h;
        double partial = 0.0;
        for (const float d : differences_) {
            const float z = d * invH;
            partial += std::exp(-z * z * 0.5f);
        }
        s = 2.0 * partial / denominator;
    }
    const double km1 = static_cast<double>(k_) - 1.0;
    return static_cast<double>(u) - s / (km1 * km1);
}

} // namespace freqcurves
