// The two rows of a pair of the dissimilarity matrix, 0-based (q > r).
#pragma once

#include <cstdint>

namespace rankscaling {

// Rows fit in 16 bits: a pair count in 32 bits allows at most 65,536 rows.
struct PairRows {
    std::uint16_t q, r;
};
static_assert(sizeof(PairRows) == 4, "a pair's rows are carried where a 32-bit identifier would be");

// The identifier i*n + j of the pair (1-based rows i > j).
inline std::int32_t pairIdentifier(PairRows pr, std::int32_t n) {
    return (static_cast<std::int32_t>(pr.q) + 1) * n + static_cast<std::int32_t>(pr.r) + 1;
}

} // namespace rankscaling
