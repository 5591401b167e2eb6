// The constants and steps of the shared generator (calc/Random.h), for the
// routine that draws one value at a time and the one that draws a block on
// several threads: both must step exactly alike.
#pragma once

#include <cstdint>

namespace calc::randomdetail {

constexpr int32_t M1 = 259200, IA1 = 7141, IC1 = 54773;
constexpr int32_t M2 = 134456, IA2 = 8121, IC2 = 28411;
constexpr int32_t M3 = 243000, IA3 = 4561, IC3 = 51349;
// Single-precision values nearest to 1/M1 and 1/M2.
constexpr float RM1 = 3.8580247e-6f;
constexpr float RM2 = 7.4373773e-6f;

// Every product below stays under 2^31 while the states are non-negative
// and below their moduli, which the restart guarantees.
inline int32_t step1(int32_t s) {
    return (IA1 * s + IC1) % M1;
}
inline int32_t step2(int32_t s) {
    return (IA2 * s + IC2) % M2;
}
inline int32_t step3(int32_t s) {
    return (IA3 * s + IC3) % M3;
}

// Each operation rounded to single precision, in this order.
inline float combine(int32_t s1, int32_t s2) {
    const float hi = static_cast<float>(s1);
    const float lo = static_cast<float>(s2) * RM2;
    const float sum = hi + lo;
    return sum * RM1;
}

} // namespace calc::randomdetail
