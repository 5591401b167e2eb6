/*
 * Shuffles integer arrays at random, either whole or separately within strata. The stratified
 * routine gathers one stratum's values, has RANDPERM shuffle them and scatters them back over the
 * positions that stratum occupies. The generator states are advanced in place, so the order of
 * calls and of strata fixes the result.
 */
#include "calc/Permutations.h"

#include "calc/Random.h"

namespace calc {

void RANDPERM(int32_t* v, int32_t* work, int32_t* /*spare*/, int32_t n, int32_t& s1, int32_t& s2,
              int32_t& s3) {
    if (n <= 1)
        return;
    for (int32_t i = 0; i < n; ++i)
        work[i] = 0;
    int32_t m = n;
    int32_t seed = 1;
    for (int32_t i = 0; i < n; ++i) {
        // UNIFRAND can return exactly 1.0, which would give k = m + 1: draw
        // again. The product is single precision, as the generator's users
        // everywhere form it.
        int32_t k;
        do {
            const float u = UNIFRAND(seed, s1, s2, s3);
            const float scaled = u * static_cast<float>(m);
            k = static_cast<int32_t>(scaled) + 1;
        } while (k > m);
        // With v = 10, 20, 30, 40 and scaled = 1.2, k is 2: 20 is taken, 40 fills its place, and
        // the next draw chooses among 10, 40, 30.
        work[i] = v[k - 1];
        if (k != m)
            v[k - 1] = v[m - 1];
        --m;
    }
    for (int32_t i = 0; i < n; ++i)
        v[i] = work[i];
}

void PERMWITHIN(int32_t* a, int32_t* b, int32_t countA, int32_t countB, int32_t mode, int32_t* work,
                int32_t* w1, int32_t* w2, int32_t n, int32_t& s1, int32_t& s2, int32_t& s3, int32_t& status) {
    status = 0;
    int32_t* values = mode == 1 ? a : b;
    const int32_t* strata = mode == 1 ? b : a;
    const int32_t k = mode == 1 ? countB : countA;
    // A position whose code lies outside 1..k keeps this 0, which the last loop copies into
    // values.
    for (int32_t i = 0; i < n; ++i) {
        w1[i] = 0;
        w2[i] = 0;
    }
    for (int32_t s = 1; s <= k; ++s) {
        int32_t j = 0;
        for (int32_t i = 0; i < n; ++i)
            if (strata[i] == s)
                w1[j++] = values[i];
        RANDPERM(w1, work, nullptr, j, s1, s2, s3);
        int32_t next = 0;
        for (int32_t i = 0; i < n; ++i)
            if (strata[i] == s)
                w2[i] = w1[next++];
    }
    for (int32_t i = 0; i < n; ++i)
        values[i] = w2[i];
}

} // namespace calc
