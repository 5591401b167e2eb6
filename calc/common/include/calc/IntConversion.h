// Whole numbers taken from reals read out of files (codes, group and block
// identifiers). Casting a real that lies beyond the 32-bit range, or NaN, to
// an integer is undefined behaviour; a damaged file must not be able to
// cause that, so every such conversion goes through here.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

namespace calc {

// True when the value cut toward zero is a 32-bit integer; false for NaN and
// the infinities.
inline bool fitsInt32(double value) {
    return value > -2147483649.0 && value < 2147483648.0;
}

// The value cut toward zero; beyond the range pinned to the nearer end; NaN
// gives 0.
inline std::int32_t truncatedInt32(double value) {
    if (std::isnan(value))
        return 0;
    if (value >= 2147483648.0)
        return std::numeric_limits<std::int32_t>::max();
    if (value <= -2147483649.0)
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(value);
}

} // namespace calc
