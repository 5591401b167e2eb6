// Product-moment correlation of the scaling engine.
#pragma once

#include <cstdint>

namespace calc {

class TextFile;

// Pearson's r of x and y (n values each). Means from extended-precision sums
// rounded to single precision; deviations, their squares and products are
// rounded to single precision and accumulated in extended precision.
// Status (also returned; r is 0 whenever it is not 0): 63 n < 2; 26 no
// variance in x or y (a diagnostic block goes to out); 37 a negative product
// of the sums of squares. Nothing goes to the error reporter: the caller
// decides.
std::int32_t PEARSONR(const float* x, const float* y, float& r, std::int32_t n, std::int32_t& status,
                      TextFile& out);

} // namespace calc
