// A block of generator values drawn on several threads against the same
// number of one-at-a-time UNIFRAND calls: every value bit for bit, and the
// generator left in the same state.
#include "calc/RandomBlock.h"
#include "calc/Random.h"
#include "calc/WorkerPool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <vector>

namespace {

struct Generator {
    std::int32_t s1 = 0, s2 = 0, s3 = 0;
};

// Restarts the shared table with `seed` (negative) as an engine does.
Generator restart(std::int32_t seed) {
    calc::RANDSTATE = calc::RandState{};
    Generator g;
    if (seed < 0)
        calc::UNIFRAND(seed, g.s1, g.s2, g.s3);
    return g;
}

std::vector<std::uint32_t> bits(const std::vector<float>& v) {
    std::vector<std::uint32_t> b(v.size());
    std::transform(v.begin(), v.end(), b.begin(), [](float x) { return std::bit_cast<std::uint32_t>(x); });
    return b;
}

struct BlockCase {
    std::int32_t seed; // 0: the table not yet built
    std::int64_t count;
    int threads; // 0: no pool
};

TEST(RandomBlock, SameValuesAndStateAsOneCallAtATime) {
    const BlockCase cases[] = {
        {-17, 0, 0},    {-17, 1, 0},     {-17, 97, 3},       {-9999, 65535, 2}, {-1, 65536 * 5 + 7, 8},
        {0, 200000, 4}, {-6, 600000, 8}, {-254, 1000003, 3}, {-31, 2000000, 1},
    };
    for (const BlockCase& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "seed " << c.seed << ", " << c.count << " values, threads " << c.threads);
        Generator one = restart(c.seed);
        std::vector<float> expected(static_cast<std::size_t>(c.count));
        for (float& u : expected) {
            std::int32_t seed = 1;
            u = calc::UNIFRAND(seed, one.s1, one.s2, one.s3);
        }
        const calc::RandState after = calc::RANDSTATE;

        Generator block = restart(c.seed);
        std::vector<float> got(static_cast<std::size_t>(c.count), -1.0f);
        if (c.threads > 0) {
            calc::WorkerPool pool(c.threads);
            calc::UNIFRANDBLOCK(got.data(), c.count, block.s1, block.s2, block.s3, &pool);
        } else {
            calc::UNIFRANDBLOCK(got.data(), c.count, block.s1, block.s2, block.s3, nullptr);
        }
        ASSERT_EQ(bits(got), bits(expected));
        EXPECT_EQ(block.s1, one.s1);
        EXPECT_EQ(block.s2, one.s2);
        EXPECT_EQ(block.s3, one.s3);
        EXPECT_EQ(calc::RANDSTATE.initialised, after.initialised);
        EXPECT_TRUE(
            std::equal(std::begin(after.table), std::end(after.table), std::begin(calc::RANDSTATE.table)));
        // And the stream carries on as it would have.
        std::int32_t seed = 1;
        const float nextBlock = calc::UNIFRAND(seed, block.s1, block.s2, block.s3);
        calc::RANDSTATE = after;
        const float nextOne = calc::UNIFRAND(seed, one.s1, one.s2, one.s3);
        EXPECT_EQ(std::bit_cast<std::uint32_t>(nextBlock), std::bit_cast<std::uint32_t>(nextOne));
    }
}

TEST(RandomBlock, TheRareExactOneLandsWhereItWould) {
    // Seed -6 gives exactly 1.0 at call 543018 (the reference transcription
    // of the generator test), counting the restarting call as the first: the
    // block, which follows that call, must hold it at place 543017.
    Generator g = restart(-6);
    std::vector<float> v(600000);
    calc::WorkerPool pool(5);
    calc::UNIFRANDBLOCK(v.data(), static_cast<std::int64_t>(v.size()), g.s1, g.s2, g.s3, &pool);
    const auto one = std::find_if(v.begin(), v.end(), [](float u) { return !(u < 1.0f); });
    ASSERT_NE(one, v.end());
    EXPECT_EQ(one - v.begin() + 2, 543018);
}

TEST(RandomBlock, OutOfRangeStatesFallBackToSingleCalls) {
    // States no restart could leave: UNIFRAND steps the third generator
    // again when the table index falls outside; the block does the same.
    restart(-5);
    const calc::RandState table = calc::RANDSTATE;
    Generator a{5, 7, -12345}, b = a;
    std::vector<float> expected(1000), got(1000);
    for (float& u : expected) {
        std::int32_t seed = 1;
        u = calc::UNIFRAND(seed, a.s1, a.s2, a.s3);
    }
    calc::RANDSTATE = table;
    calc::WorkerPool pool(4);
    calc::UNIFRANDBLOCK(got.data(), 1000, b.s1, b.s2, b.s3, &pool);
    EXPECT_EQ(bits(got), bits(expected));
    EXPECT_EQ(b.s3, a.s3);
}

} // namespace
