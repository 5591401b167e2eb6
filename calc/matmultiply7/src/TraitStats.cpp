/*
 * Reduces trait data to summaries: the mean and standard deviation of n values spaced stride
 * apart, and one letter standing for a run of type letters.
 */
#include "matmultiply7/TraitStats.h"

#include <cmath>

namespace matmultiply {

namespace {
char upper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}
} // namespace

void TRAITMEANSD(const float* x, std::int32_t n, std::int32_t stride, float& mean, float& s,
                 std::int32_t& status) {
    mean = 0.0f;
    s = 0.0f;
    if (n <= 0) {
        status = 96;
        return;
    }
    status = 0;
    float sum = 0.0f;
    for (std::int32_t i = 0; i < n; ++i)
        sum += x[static_cast<std::size_t>(i) * static_cast<std::size_t>(stride)];
    // The mean stays valid on the later returns; a single value leaves s at 0 with status 0.
    mean = sum / static_cast<float>(n);
    if (n == 1)
        return;
    // Two-pass variance: deviations from the mean, so no cancellation of
    // large squared sums; accumulated in double precision.
    double ss = 0.0;
    for (std::int32_t i = 0; i < n; ++i) {
        const double d =
            static_cast<double>(x[static_cast<std::size_t>(i) * static_cast<std::size_t>(stride)]) -
            static_cast<double>(mean);
        ss += d * d;
    }
    // Divides by n, not n - 1: values 1 and 3 give ss = 2, var = 1, s = 1.
    const double var = ss / static_cast<double>(n);
    // Equal values end here, with s still 0.
    if (var <= 0.0) {
        status = 26;
        return;
    }
    s = static_cast<float>(std::sqrt(var));
}

// Case is ignored: "aAb" gives 'A' for n = 2 but 'M' for n = 3.
char COMMONTYPE(const std::string& letters, std::int32_t n) {
    if (n <= 0 || letters.empty())
        return ' ';
    const char first = upper(letters[0]);
    for (std::int32_t k = 1; k < n && static_cast<std::size_t>(k) < letters.size(); ++k)
        if (upper(letters[static_cast<std::size_t>(k)]) != first)
            return 'M';
    return first;
}

} // namespace matmultiply
