// A uniform random index for the Fisher-Yates shuffles of the shuffling
// routines, drawn from the library's generator.
#pragma once

#include "calc/Random.h"

#include <cstdint>

namespace calc::shuffle {

// Uniform integer in 0..top. UNIFRAND can return exactly 1.0, which would
// give top + 1: such draws are repeated. The product is formed in double so
// that it cannot round up to top + 1 either.
inline std::int32_t uniformIndex(std::int32_t top, std::int32_t& s1, std::int32_t& s2, std::int32_t& s3) {
    for (;;) {
        std::int32_t seed = 1; // positive: never restarts the generator
        const float u = UNIFRAND(seed, s1, s2, s3);
        if (!(u < 1.0f) || u < 0.0f)
            continue;
        const auto j = static_cast<std::int32_t>(static_cast<double>(u) * (static_cast<double>(top) + 1.0));
        if (j <= top)
            return j;
    }
}

} // namespace calc::shuffle
