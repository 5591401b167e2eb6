/*
 * Computes a variable's extremes, moments, median and smallest positive value. The moments are
 * taken in the order given; the vector is then sorted in place for the order statistics. Empty,
 * single-value and all-zero input returns early with status 0, unsorted and with complete unset,
 * so callers must test that flag too.
 */
#include "freqcurves7/VarStats.h"

#include "calc/ErrorReport.h"
#include "calc/Sorting.h"

#include <cmath>

namespace freqcurves {

std::int32_t VARSTATS(float* x, std::int32_t n, VarStatsResult& r, calc::TextFile* out) {
    r = VarStatsResult{};
    if (n <= 0)
        return 0;
    if (n < 2) {
        r.minimum = r.maximum = x[0];
        return 0;
    }
    float lo = x[0], hi = x[0];
    // A single-precision running sum drifts by up to n * 6e-8 of the total
    // on long vectors; the double sum keeps the mean exact to float.
    double sum = 0.0;
    for (std::int32_t i = 0; i < n; ++i) {
        const float v = x[i];
        lo = v < lo ? v : lo;
        hi = v > hi ? v : hi;
        sum += v;
    }
    r.minimum = lo;
    r.maximum = hi;
    // A minimum of zero rules out negative values, so a zero sum here means all zeros and not
    // values that cancel.
    if (sum == 0.0 && lo == 0.0f) {
        r.empty = true;
        if (out && !out->writeLine("Variable is empty"))
            return calc::ERRREPORT(-4, 16, 0);
        return 0;
    }
    const float mean = static_cast<float>(sum / n);
    double s2 = 0.0, s3 = 0.0;
    for (std::int32_t i = 0; i < n; ++i) {
        const double d = static_cast<double>(x[i] - mean);
        s2 += d * d;
        s3 += d * d * d;
    }
    const double variance = s2 / (n - 1);
    const double sd = std::sqrt(variance);
    // For 1, 2, 6 the mean is 3, s2 14 and s3 18, giving 1.5 * 18 / 7^1.5, about 1.46.
    double skew = 0.0;
    if (variance != 0.0)
        skew = n > 2 ? static_cast<double>(n) / ((n - 1.0) * (n - 2.0)) * s3 / (sd * sd * sd) : 0.0;
    else
        skew = s3;
    r.mean = mean;
    r.sd = static_cast<float>(sd);
    r.skewness = static_cast<float>(skew);

    calc::HEAPSORTR(n, x);
    r.median = n % 2 == 1 ? x[(n + 1) / 2 - 1] : (x[n / 2 - 1] + x[n / 2]) * 0.5f;
    r.smallestPositive = 0.0f;
    if (x[n - 1] > 0.0f) {
        for (std::int32_t i = 0; i < n; ++i)
            if (x[i] > 0.0f) {
                r.smallestPositive = x[i];
                break;
            }
    }
    r.complete = true;
    return 0;
}

} // namespace freqcurves
