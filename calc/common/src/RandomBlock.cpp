#include "calc/RandomBlock.h"

#include "RandomConstants.h"
#include "calc/Random.h"
#include "calc/WorkerPool.h"

#include <algorithm>
#include <array>
#include <vector>

namespace calc {

using namespace randomdetail;

namespace {

constexpr int TableSize = 97;

// s -> (a s + c) mod m as a map that can be composed: applying it d times
// is again such a map, found by squaring.
struct Affine {
    std::int64_t a = 1, c = 0;
};

// The map s -> (a s + c) mod m applied `steps` times, as one such map.
Affine power(std::int64_t a, std::int64_t c, std::int64_t m, std::int64_t steps) {
    Affine result, square{a, c};
    while (steps > 0) {
        if (steps & 1) // result := square after result
            result = {square.a * result.a % m, (square.a * result.c + square.c) % m};
        square = {square.a * square.a % m, (square.a * square.c + square.c) % m};
        steps >>= 1;
    }
    return result;
}

std::int32_t jump(std::int32_t s, std::int64_t steps, std::int64_t a, std::int64_t c, std::int64_t m) {
    const Affine f = power(a, c, m, steps);
    return static_cast<std::int32_t>((f.a * s + f.c) % m);
}

// a^-1 mod m (a and m coprime), by the extended Euclidean algorithm.
std::int64_t inverseModulo(std::int64_t a, std::int64_t m) {
    std::int64_t r0 = m, r1 = a % m, t0 = 0, t1 = 1;
    while (r1 != 0) {
        const std::int64_t q = r0 / r1;
        std::int64_t r = r0 - q * r1;
        r0 = r1;
        r1 = r;
        std::int64_t t = t0 - q * t1;
        t0 = t1;
        t1 = t;
    }
    return t0 < 0 ? t0 + m : t0;
}

struct States {
    std::int32_t s1, s2, s3;
};

States jumpAll(const States& s, std::int64_t steps) {
    return {jump(s.s1, steps, IA1, IC1, M1), jump(s.s2, steps, IA2, IC2, M2),
            jump(s.s3, steps, IA3, IC3, M3)};
}

inline int bucket(std::int32_t s3) {
    return static_cast<int>((static_cast<std::int64_t>(TableSize) * s3) / M3); // 0-based
}

} // namespace

void UNIFRANDBLOCK(float* out, std::int64_t count, std::int32_t& s1, std::int32_t& s2, std::int32_t& s3,
                   WorkerPool* pool) {
    if (count <= 0)
        return;
    std::int32_t seed = 1;
    if (!RANDSTATE.initialised) {
        *out++ = UNIFRAND(seed, s1, s2, s3); // builds the table as a single call would
        if (--count == 0)
            return;
    }
    // States outside their ranges (never the case after a restart) would
    // make UNIFRAND step the third generator more than once per value: leave
    // such a block to UNIFRAND itself.
    if (s1 < 0 || s1 >= M1 || s2 < 0 || s2 >= M2 || s3 < 0 || s3 >= M3) {
        for (std::int64_t t = 0; t < count; ++t)
            out[t] = UNIFRAND(seed, s1, s2, s3);
        return;
    }
    const int threads = pool ? pool->size() : 1;
    // Stretches of at least 64K values, a few per thread for balance.
    const std::int64_t stretches =
        std::clamp<std::int64_t>(count / 65536, 1, static_cast<std::int64_t>(threads) * 4);
    const States start{s1, s2, s3};
    const auto first = [&](std::int64_t k) { return count * k / stretches; };

    // Pass 1: the time of the last write to each table entry in each stretch
    // (-1: none), from the third generator alone, walked backwards from the
    // stretch's end: all 97 entries are usually found within a few hundred
    // steps.
    std::vector<std::array<std::int64_t, TableSize>> lastWrite(static_cast<std::size_t>(stretches));
    const std::int64_t inverse3 = inverseModulo(IA3, M3);
    const auto findLastWrites = [&](std::int32_t k, int) {
        std::array<std::int64_t, TableSize>& last = lastWrite[static_cast<std::size_t>(k)];
        last.fill(-1);
        const std::int64_t begin = first(k), end = first(k + 1);
        // t3: the third generator just after draw t stepped it.
        std::int64_t t3 = jump(start.s3, end, IA3, IC3, M3);
        int found = 0;
        for (std::int64_t t = end - 1; t >= begin && found < TableSize; --t) {
            std::int64_t& entry = last[static_cast<std::size_t>(bucket(static_cast<std::int32_t>(t3)))];
            if (entry < 0) {
                entry = t;
                ++found;
            }
            t3 = (inverse3 * (t3 - IC3 + M3)) % M3; // one step back
        }
    };
    // Pass 2 (this thread): the table each stretch starts from.
    std::vector<std::array<float, TableSize>> tables(static_cast<std::size_t>(stretches) + 1);
    std::copy(RANDSTATE.table, RANDSTATE.table + TableSize, tables[0].begin());
    // Pass 3: every stretch draws its values as UNIFRAND would.
    // The three generators of four successive draws advance together by four
    // steps at a time: twelve independent chains instead of three, which the
    // processor overlaps. The table is still read and written draw by draw.
    constexpr int Lanes = 4;
    const Affine by4[3] = {power(IA1, IC1, M1, Lanes), power(IA2, IC2, M2, Lanes),
                           power(IA3, IC3, M3, Lanes)};
    const auto draw = [&](std::int32_t k, int) {
        std::array<float, TableSize> table = tables[static_cast<std::size_t>(k)];
        const std::int64_t begin = first(k), end = first(k + 1);
        std::int64_t t = begin;
        if (end - begin >= Lanes) {
            std::int64_t a[Lanes], b[Lanes], c[Lanes]; // the states just after draws t .. t + 3
            for (int l = 0; l < Lanes; ++l) {
                const States at = jumpAll(start, t + l + 1);
                a[l] = at.s1;
                b[l] = at.s2;
                c[l] = at.s3;
            }
            for (; t + Lanes <= end; t += Lanes) {
                for (int l = 0; l < Lanes; ++l) {
                    float& entry = table[static_cast<std::size_t>(bucket(static_cast<std::int32_t>(c[l])))];
                    out[t + l] = entry;
                    entry = combine(static_cast<std::int32_t>(a[l]), static_cast<std::int32_t>(b[l]));
                }
                for (int l = 0; l < Lanes; ++l) {
                    a[l] = (by4[0].a * a[l] + by4[0].c) % M1;
                    b[l] = (by4[1].a * b[l] + by4[1].c) % M2;
                    c[l] = (by4[2].a * c[l] + by4[2].c) % M3;
                }
            }
        }
        States s = jumpAll(start, t);
        for (; t < end; ++t) {
            s.s1 = step1(s.s1);
            s.s2 = step2(s.s2);
            s.s3 = step3(s.s3);
            float& entry = table[static_cast<std::size_t>(bucket(s.s3))];
            out[t] = entry;
            entry = combine(s.s1, s.s2);
        }
    };

    const auto stretchCount = static_cast<std::int32_t>(stretches);
    if (pool)
        pool->run(stretchCount, findLastWrites);
    else
        for (std::int32_t k = 0; k < stretchCount; ++k)
            findLastWrites(k, 0);
    for (std::int64_t k = 0; k < stretches; ++k) {
        std::array<float, TableSize> next = tables[static_cast<std::size_t>(k)];
        const std::array<std::int64_t, TableSize>& last = lastWrite[static_cast<std::size_t>(k)];
        for (int j = 0; j < TableSize; ++j) {
            const std::int64_t t = last[static_cast<std::size_t>(j)];
            if (t >= 0) {
                // The value written at draw t: the first two generators after t + 1 steps.
                const States at = jumpAll(start, t + 1);
                next[static_cast<std::size_t>(j)] = combine(at.s1, at.s2);
            }
        }
        tables[static_cast<std::size_t>(k) + 1] = next;
    }
    if (pool)
        pool->run(stretchCount, draw);
    else
        for (std::int32_t k = 0; k < stretchCount; ++k)
            draw(k, 0);

    std::copy(tables.back().begin(), tables.back().end(), RANDSTATE.table);
    const States end = jumpAll(start, count);
    s1 = end.s1;
    s2 = end.s2;
    s3 = end.s3;
}

} // namespace calc
