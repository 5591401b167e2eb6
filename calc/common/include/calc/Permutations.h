// Random permutations for the randomization tests, drawn from UNIFRAND.
// The generator must have been restarted (UNIFRAND with a negative seed)
// before either routine is used.
#pragma once

#include <cstdint>

namespace calc {

// Uniform random permutation of v[0..n-1] in place, by drawing without
// replacement (Fisher-Yates in its "draw one of the remaining m" form):
// every one of the n! orders is reachable with equal probability up to the
// generator's resolution. work holds at least n entries; spare is unused.
// n <= 1 leaves v untouched and draws nothing. Cannot fail.
void RANDPERM(int32_t* v, int32_t* work, int32_t* spare, int32_t n, int32_t& s1, int32_t& s2, int32_t& s3);

// Restricted permutation within strata. mode 1 shuffles the values of A
// among the rows of each stratum given by B (strata 1..countB); any other
// mode shuffles B within the strata of A (strata 1..countA). Every row keeps
// its stratum, so each stratum keeps its multiset of values; a row whose
// stratum lies outside 1..K receives 0. work, w1 and w2 hold at least n
// entries each. status is set to 0 (the routine cannot fail).
void PERMWITHIN(int32_t* a, int32_t* b, int32_t countA, int32_t countB, int32_t mode, int32_t* work,
                int32_t* w1, int32_t* w2, int32_t n, int32_t& s1, int32_t& s2, int32_t& s3, int32_t& status);

} // namespace calc
