/*
 * Smooths values along an axis with Gaussian weights, taking two passes over the data at each
 * position because the spread in the second needs the mean from the first.
 */
#include "graphs/common/core/KernelSmoother.h"

#include <cmath>

namespace graphs {

float KernelWidth(float flexibility, float range) {
    const float r = 0.75f * range;
    return r - (2.0f * flexibility - 1.0f) * r / 20.0f;
}

EnvelopeCurve ComputeEnvelopeCurve(const float* axis, const float* values, std::size_t n, float minimum,
                                   float range, float kernelWidth, double minimumWeight, double stdDevs) {
    EnvelopeCurve curve{};
    for (std::size_t i = 0; i < curve.size(); ++i) {
        EnvelopePoint& e = curve[i];
        // Dividing by 99 puts the last of the 100 points at minimum + range. This is set before
        // the gap tests, so gaps have a position too.
        e.position = minimum + static_cast<float>(i) * range / 99.0f;
        if (kernelWidth == 0.0f || n == 0)
            continue;
        double sumW = 0, sumWV = 0;
        for (std::size_t j = 0; j < n; ++j) {
            const float z = (axis[j] - e.position) / kernelWidth;
            const float w = std::exp(-z * z / 2.0f);
            sumW += w;
            sumWV += static_cast<double>(w) * values[j];
        }
        // The negated comparison makes a NaN sum a gap as well.
        if (!(sumW > minimumWeight))
            continue;
        const double mean = sumWV / sumW;
        double ss = 0;
        for (std::size_t j = 0; j < n; ++j) {
            const float z = (axis[j] - e.position) / kernelWidth;
            const double w = std::exp(-z * z / 2.0f);
            const double d = values[j] - mean;
            ss += w * d * d;
        }
        e.value = static_cast<float>(mean + stdDevs * std::sqrt(ss / sumW));
        e.has = true;
    }
    return curve;
}

} // namespace graphs
