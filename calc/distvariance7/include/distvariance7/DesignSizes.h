// Degrees of freedom and balanced sizes of the five designs of the
// permutational MANOVA (integer arithmetic, / being integer division):
//
//   design          terms            c        size A  size B  df A  df B     df AxB        df residual
//   1 one-way       A                n/a      n/a     -       a-1   -        -             a(n/a - 1)
//   2 factorial     A, B, AxB        n/(ab)   cb      ac      a-1   b-1      (a-1)(b-1)    ab(c-1)
//   3, 4 nested     A, B within A    n/(ab)   cb      ac      a-1   ab-a     -             ab(c-1)
//   5 blocks        A, B             n/(ab)   b       a       a-1   b-1      -             (a-1)(b-1)
//
// "size" is the number of rows per level of a grouping in the balanced
// design; the within-group sums of squares divide by it.
#pragma once

#include <cstdint>

namespace distvariance {

struct DesignSizes {
    std::int32_t design = 1;
    std::int32_t n = 0, a = 0, b = 0;
    std::int32_t terms = 1; // h
    std::int32_t cell = 0;  // c
    std::int32_t sizeA = 0; // rows per level of A
    std::int32_t sizeB = 0; // rows per level of B
    std::int32_t df[3] = {0, 0, 0};
    std::int32_t dfResidual = 0;
};

// False for a design outside 1..5 (the caller's error 60).
bool designSizes(std::int32_t design, std::int32_t n, std::int32_t a, std::int32_t b, DesignSizes& out);

} // namespace distvariance
