// Column statistics used while standardizing the matrices of a product.
#pragma once

#include <cstdint>
#include <string>

namespace matmultiply {

// Mean and standard deviation (divisor n) of the n values x[0], x[stride],
// ... . The mean is the single-precision sum over n; squared deviations are
// summed in double precision. Status: 0; 96 when n is 0 (mean and s 0);
// 26 when the variance is at or below 0 (s 0). n = 1 gives s = 0, status 0.
// Reports nothing.
void TRAITMEANSD(const float* x, std::int32_t n, std::int32_t stride, float& mean, float& s,
                 std::int32_t& status);

// The first of n type letters upper-cased, or 'M' when a later letter
// differs from it after upper-casing.
char COMMONTYPE(const std::string& letters, std::int32_t n);

} // namespace matmultiply
