#include "freqcurves7/KernelDensity.h"

#include <algorithm>
#include <cmath>

namespace freqcurves {
namespace {

constexpr float SqrtTwoPiSingle = 2.5066283f;
constexpr double SqrtTwoPiDouble = 2.50662827463;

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
    const float* lo =
        std::lower_bound(begin, end, xd - reach, [](float v, double key) { return static_cast<double>(v) < key; });
    const float* hi =
        std::upper_bound(lo, end, xd + reach, [](double key, float v) { return key < static_cast<double>(v); });
    const double invH = 1.0 / hd;
    double sum = 0.0;
    for (const float* p = lo; p < hi; ++p) {
        const double z = (xd - *p) * invH;
        const double w = std::exp(-0.5 * z * z) * norm;
        sum += w > floor_ ? w : floor_;
    }
    sum += static_cast<double>((lo - begin) + (end - hi)) * floor_;
    return static_cast<float>(sum / n_);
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
