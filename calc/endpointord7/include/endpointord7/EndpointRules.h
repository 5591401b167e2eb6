// Endpoint selection of polar ordination: the two rows that define an axis,
// chosen from the current (possibly residual) distance matrix. Rules:
//   1 "Original" (Bray & Curtis 1957): the row with the largest sum of
//     distances, then the row farthest from it;
//   2 "Var.-Regression" (Beals 1984): the row whose distances vary most,
//     then the row whose distances regress most negatively on them;
//   3 "Minimum Deviation": the pair whose axis leaves the smallest sum of
//     distances of the rows to the axis (order n^3).
// All arithmetic is single precision, as the ties and stopping tests of the
// rules are defined on it.
#pragma once

#include <cstdint>
#include <vector>

namespace endpointord {

// Distance matrix n x n, column by column (element (i, j) at i + j*n), with
// zeros on the diagonal; symmetric.
struct DistanceView {
    const float* d = nullptr;
    std::int32_t n = 0;
    float operator()(std::int32_t i, std::int32_t j) const {
        return d[static_cast<std::size_t>(i) + static_cast<std::size_t>(j) * static_cast<std::size_t>(n)];
    }
};

// What a rule leaves for the report: the endpoints (0-based; -1 none) and
// its statistic.
struct EndpointChoice {
    std::int32_t a = -1;
    std::int32_t b = -1;
    float variance = 0.0f;   // rule 2: spread of the first endpoint's distances
    float regression = 0.0f; // rule 2: the smallest regression coefficient
    float deviation = 0.0f;  // rule 3: sum of the distances to the axis
};

// FINDENDPOINTS. method 1..3 (any other value: nothing changed, status 0).
// minimizing 2: rule 3 in city-block geometry, otherwise Euclidean.
// Status (also returned): 0; 1 no endpoints can be found (not reported);
// 324 no spread in the distances (rule 2, reported); 50 cancel during the
// second-endpoint search of rule 2 or the pair search of rule 3 (reported).
// work: scratch of n values.
std::int32_t FINDENDPOINTS(std::int32_t method, std::int32_t& status, std::int32_t minimizing, DistanceView d,
                           std::vector<float>& work, EndpointChoice& choice);

} // namespace endpointord
