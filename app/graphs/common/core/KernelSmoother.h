// The Gaussian kernel smoother of the ordination graph's overlays: the
// kernel width from the "Flexibility" setting, and the envelope curve of an
// overlay variable along one ordination axis (a Nadaraya-Watson weighted
// mean plus k local weighted standard deviations; Nadaraya 1964, Watson
// 1964). The contour and hill-top surfaces use the same width.
#pragma once

#include <array>
#include <cstddef>

namespace graphs {

// Kernel width for flexibility f on an axis of range R:
// 0.75 R - (2f - 1) x 0.75 R / 20 (0.75 R at f = 0.5, 0.0375 R at f = 10).
float KernelWidth(float flexibility, float range);

struct EnvelopePoint {
    float position = 0; // on the ordination axis
    float value = 0;    // mean + k sd there; meaningless when !has
    bool has = false;   // false: too little kernel weight (a gap)
};

using EnvelopeCurve = std::array<EnvelopePoint, 100>;

// The curve at 100 positions from `minimum` to `minimum + range`: at each,
// weights w_j = exp(-((x_j - p) / h)^2 / 2) in single precision, sums in
// double; a position whose total weight does not exceed `minimumWeight` is
// a gap. `axis` and `values` hold n values each.
EnvelopeCurve ComputeEnvelopeCurve(const float* axis, const float* values, std::size_t n, float minimum,
                                   float range, float kernelWidth, double minimumWeight, double stdDevs);

} // namespace graphs
