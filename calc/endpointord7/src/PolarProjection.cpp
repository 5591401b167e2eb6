/*
 * Fits one axis to a full n x n distance matrix and removes it: projectOnAxis turns the distances
 * to rows a and b into scores, and residualDistances overwrites the matrix with what those scores
 * leave over. Scores must therefore be computed before the residuals replace their input. Both
 * sums of squares count each pair once.
 */
#include "endpointord7/PolarProjection.h"

#include <cmath>

namespace endpointord {

namespace {
constexpr float Tiny = 1e-30f;
inline std::size_t at(std::int32_t i, std::int32_t j, std::int32_t n) {
    return static_cast<std::size_t>(i) + static_cast<std::size_t>(j) * static_cast<std::size_t>(n);
}
} // namespace

float sumOfSquaredDistances(const float* d, std::int32_t n) {
    float sum = 0.0f;
    for (std::int32_t j = 0; j < n; ++j)
        for (std::int32_t i = j + 1; i < n; ++i) {
            const float v = d[at(i, j, n)];
            sum += v * v;
        }
    return sum;
}

void projectOnAxis(const float* d, std::int32_t n, std::int32_t a, std::int32_t b, bool cityBlock,
                   std::vector<float>& x) {
    x.assign(static_cast<std::size_t>(n), 0.0f);
    const float length = d[at(a, b, n)];
    for (std::int32_t i = 0; i < n; ++i) {
        const float da = d[at(a, i, n)], db = d[at(b, i, n)];
        // The Euclidean form divides by the endpoint distance, which must not be 0.
        x[static_cast<std::size_t>(i)] =
            cityBlock ? (da + length - db) * 0.5f : (da * da + length * length - db * db) / (2.0f * length);
    }
}

float residualDistances(float* d, std::int32_t n, const std::vector<float>& x, bool euclidean) {
    float rss = 0.0f;
    for (std::int32_t j = 0; j < n; ++j) {
        for (std::int32_t i = j + 1; i < n; ++i) {
            const float dist = d[at(i, j, n)];
            const float sep = x[static_cast<std::size_t>(i)] - x[static_cast<std::size_t>(j)];
            float r;
            if (euclidean) {
                float t = dist * dist - sep * sep;
                // Scores can lie further apart than the distance itself; clamping keeps the root
                // real.
                if (t < Tiny)
                    t = 0.0f;
                r = std::sqrt(t);
            } else {
                r = std::fabs(dist - std::fabs(sep));
            }
            if (r < Tiny)
                r = 0.0f;
            // Both triangles are written because projectOnAxis reads whole rows.
            d[at(i, j, n)] = r;
            d[at(j, i, n)] = r;
            rss += r * r;
        }
    }
    return rss;
}

} // namespace endpointord
