#include "datasketch7/TotalStats.h"

#include "calc/EntryFrame.h"

#include <cmath>
#include <limits>
#include <vector>

namespace datasketch {

// Per item: total, nonzero extremes, and the sample skewness
//   g = n / ((n-1)(n-2)) * sum (x - mean)^3 / s^3,  s^2 = sum (x - mean)^2 / (n-1)
// (the adjusted Fisher-Pearson coefficient; Joanes & Gill 1998, The
// Statistician 47: 183-189, G1). Deviations are taken from the mean in a
// second pass, so the moments do not suffer from cancellation of large
// raw sums. Whittaker's beta diversity = gamma / mean alpha - 1 (Whittaker
// 1960, Ecol. Monogr. 30: 279-338), gamma being the number of values.
std::int32_t TOTALSTATS(const float* x, std::int32_t items, std::int32_t values, float missing,
                        TotalStatsResult& r) {
    // The extremes of the nonzero values found, whatever their size.
    constexpr float Unbounded = std::numeric_limits<float>::infinity();
    r.highestValue = -Unbounded;
    r.lowestNonzero = Unbounded;
    const std::size_t ni = static_cast<std::size_t>(items);
    std::vector<float> totals(ni), skew(ni);
    double sumT = 0.0, sumSkew = 0.0;
    long long sumK = 0;
    std::int32_t lastShown = -1;
    for (std::int32_t j = 0; j < items; ++j) {
        if (calc::gaugeStepCancelled(1, items, j + 1, lastShown))
            return calc::CANCELCHECK(1);
        float t = 0.0f, mn = Unbounded, mx = -Unbounded;
        long long k = 0;
        for (std::int32_t v = 0; v < values; ++v) {
            const float xv = x[static_cast<std::size_t>(j) + static_cast<std::size_t>(v) * ni];
            t += xv;
            if (xv != 0.0f) {
                mn = xv < mn ? xv : mn;
                mx = xv > mx ? xv : mx;
                ++k;
            }
        }
        const float mean = t / static_cast<float>(values);
        double s2 = 0.0, s3 = 0.0;
        for (std::int32_t v = 0; v < values; ++v) {
            const double d =
                static_cast<double>(x[static_cast<std::size_t>(j) + static_cast<std::size_t>(v) * ni] - mean);
            s2 += d * d;
            s3 += d * d * d;
        }
        const float variance = values >= 2 ? static_cast<float>(s2 / (values - 1)) : 0.0f;
        float g = 0.0f;
        if (variance > 0.0f && values > 2) {
            const float s = std::sqrt(variance);
            const float factor = static_cast<float>(values) / (static_cast<float>(values - 1) * (values - 2));
            const double s3d = static_cast<double>(s) * s * s;
            g = static_cast<float>(factor * s3 / s3d);
        } else if (variance > 0.0f) {
            g = 0.0f;
        } else {
            g = static_cast<float>(s3);
        }
        totals[static_cast<std::size_t>(j)] = t;
        skew[static_cast<std::size_t>(j)] = g;
        sumT += t;
        sumSkew += g;
        sumK += k;
        if (mx > r.highestValue)
            r.highestValue = mx;
        if (mn < r.lowestNonzero)
            r.lowestNonzero = mn;
    }
    if (sumK == 0) {
        // No nonzero value at all: the lowest stays above the highest,
        // which the profile takes for a matrix of zeros.
        r.highestValue = -1.0e10f;
        r.lowestNonzero = 1.0e10f;
    }
    const double c = items > 0 ? sumT / items : 0.0;
    const double cells = static_cast<double>(items) * static_cast<double>(values);
    r.percentZeros = cells > 0 ? static_cast<float>((1.0 - static_cast<double>(sumK) / cells) * 100.0) : 0.0f;
    if (sumK != 0 && items != 0) {
        r.averageNonzero = static_cast<float>(static_cast<double>(sumK) / items);
        r.betaDiversity = static_cast<float>(values) / r.averageNonzero - 1.0f;
    } else {
        r.betaDiversity = 0.0f;
    }
    if (items > 0) {
        r.averageSkewness = static_cast<float>(sumSkew / items);
        r.highestSkewness = r.lowestSkewness = skew[0];
        for (float g : skew) {
            r.highestSkewness = g > r.highestSkewness ? g : r.highestSkewness;
            r.lowestSkewness = g < r.lowestSkewness ? g : r.lowestSkewness;
        }
    }
    double ss = 0.0;
    for (float t : totals)
        ss += (t - c) * (t - c);
    if (c > 0.0) {
        const double sd = items > 1 ? std::sqrt(ss / (items - 1)) : 0.0;
        r.sdOfTotals = static_cast<float>(sd);
        r.cvOfTotals = static_cast<float>(sd * 100.0 / c);
        if (r.cvOfTotals > missing / 10.0f)
            r.cvOfTotals = missing;
    } else {
        r.cvOfTotals = missing;
    }
    return 0;
}

float halfChanges(float d) {
    // Half changes after Gauch (1982, Multivariate Analysis in Community
    // Ecology): the number of halvings of similarity 1 - d.
    if (d >= 1.0f)
        return 0.0f;
    return std::log10(1.0f - d) / -0.30103f;
}

} // namespace datasketch
