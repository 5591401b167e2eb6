// Shuffling whole rows of a matrix for the randomization test of
// constrained ordination.
#pragma once

#include <cstdint>

namespace calc {

// Puts the n rows of x (n x m, column by column) in a uniformly random order
// (Fisher-Yates, drawn from UNIFRAND with the caller's three generator
// values, which advance by n - 1 draws at least). Each row keeps its values.
// quiet 1 suppresses the status text "Shuffling rows..."; the gauge steps
// once per row. Fewer than two rows: nothing to shuffle.
// Status (also returned): 0; 50 cancel (reported, matrix partly shuffled).
std::int32_t SHUFFLEROWS(float* x, std::int32_t m, std::int32_t n, std::int32_t& s1, std::int32_t& s2,
                         std::int32_t& s3, std::int32_t quiet, std::int32_t& status);

} // namespace calc
