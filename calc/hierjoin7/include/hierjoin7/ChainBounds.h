// Percent chaining: how far the dendrogram's average depth lies between a
// perfectly balanced and a fully chained dendrogram of the same n.
#pragma once

#include <cstdint>
#include <vector>

namespace hierjoin {

// CHAINBOUNDS: average depth of a fully chained dendrogram of n items,
// (2(n-1) + ((n-1)^2 - (n-1))/2) / n, and of a perfectly balanced one,
// (2 + sum_{t=1}^{p-1} 2^t (t+2) + (n - 2^p)(p+2)) / n with p = floor(log2 n)
// (1 for n <= 2, 5/3 for n = 3); single precision.
void CHAINBOUNDS(std::int32_t n, float& balanced, float& chained);

// min(100, 100 (A - balanced) / (chained - balanced)), A the mean of the
// depth counters (1-based, index 0 unused). False (error 34 for the caller)
// when chained - balanced is not above 0.
bool percentChaining(const std::vector<std::int32_t>& depth, std::int32_t n, float& percent);

} // namespace hierjoin
