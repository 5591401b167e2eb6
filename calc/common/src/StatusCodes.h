// The message numbers the shared matrix routines (cross products, the
// symmetric eigen solution, regression, rotation, column scores) report.
#pragma once

#include <cstdint>

namespace calc::status {

inline constexpr std::int32_t OutOfMemory = 9;
inline constexpr std::int32_t NoVariance = 26;
inline constexpr std::int32_t Cancelled = 50;

} // namespace calc::status
