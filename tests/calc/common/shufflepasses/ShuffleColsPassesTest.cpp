// Several column shuffles at once against the same number of SHUFFLECOLS
// calls one after another: every pass's matrix, the matrix left behind and
// the generator state, for one thread and several.
#include "calc/ShuffleColsPasses.h"
#include "calc/ColumnScores.h"
#include "calc/Random.h"
#include "calc/WorkerPool.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// Clears the shared RANDSTATE before seeding, so two generators with equal seeds start alike.
// Building a second one wipes the table the first was using: finish all draws of one run, and save
// its table, before starting the next.
struct Generator {
    std::int32_t s1 = 0, s2 = 0, s3 = 0;
    explicit Generator(std::int32_t seed) {
        calc::RANDSTATE = calc::RandState{};
        std::int32_t negated = -seed;
        calc::UNIFRAND(negated, s1, s2, s3);
    }
};

// A repeatable start matrix, built once for the serial run and again for the batched one. Cell
// 1010 is 1 * 0.5 + 1 = 1.5, as i / 1009 is a whole-number division.
std::vector<float> matrix(std::int32_t n, std::int32_t p) {
    std::vector<float> x(static_cast<std::size_t>(n) * static_cast<std::size_t>(p));
    for (std::size_t i = 0; i < x.size(); ++i)
        x[i] = static_cast<float>(i % 1009) * 0.5f + static_cast<float>(i / 1009);
    return x;
}

struct PassCase {
    std::int32_t n, p, passes, seed;
    int threads; // 0: no pool
};

TEST(ShuffleColsPasses, SameMatricesAndGeneratorAsOneShuffleAtATime) {
    // The sizes include a single row, a single column, a single pass, no pool and a pool of one
    // thread.
    const PassCase cases[] = {
        {1, 4, 3, 11, 2},    {2, 1, 5, 12, 0},     {7, 3, 1, 13, 3},   {50, 20, 6, 14, 8},
        {400, 30, 8, 15, 8}, {1000, 12, 3, 16, 1}, {333, 17, 5, 6, 4},
    };
    for (const PassCase& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.n << " x " << c.p << ", " << c.passes << " passes, threads " << c.threads);
        const std::size_t cells = static_cast<std::size_t>(c.n) * static_cast<std::size_t>(c.p);
        // This matrix is not reset between passes: each shuffle starts from the order the previous
        // one left, and the batched call has to reproduce that chain.
        std::vector<float> serial = matrix(c.n, c.p);
        std::vector<float> expected(cells * static_cast<std::size_t>(c.passes));
        Generator one(c.seed);
        for (std::int32_t b = 0; b < c.passes; ++b) {
            std::int32_t status = -1;
            ASSERT_EQ(calc::SHUFFLECOLS(serial.data(), c.n, c.p, one.s1, one.s2, one.s3, 1, status), 0);
            // Pass b is kept at offset b * cells, the layout expected of the batched output.
            std::memcpy(expected.data() + static_cast<std::size_t>(b) * cells, serial.data(),
                        cells * sizeof(float));
        }
        // Saved now because the next Generator clears RANDSTATE.
        const calc::RandState after = calc::RANDSTATE;

        std::vector<float> batched = matrix(c.n, c.p);
        // No cell of the matrix is negative, so a -1 left in the result marks a place that no pass
        // wrote.
        std::vector<float> got(expected.size(), -1.0f), draws;
        Generator block(c.seed);
        if (c.threads > 0) {
            calc::WorkerPool pool(c.threads);
            calc::SHUFFLECOLSPASSES(batched.data(), c.n, c.p, c.passes, got.data(), block.s1, block.s2,
                                    block.s3, draws, &pool);
        } else {
            calc::SHUFFLECOLSPASSES(batched.data(), c.n, c.p, c.passes, got.data(), block.s1, block.s2,
                                    block.s3, draws, nullptr);
        }
        EXPECT_EQ(got, expected);
        // The input matrix must end as the last pass left it, so that a later call can carry on
        // from there.
        EXPECT_EQ(batched, serial);
        EXPECT_EQ(block.s1, one.s1);
        EXPECT_EQ(block.s2, one.s2);
        EXPECT_EQ(block.s3, one.s3);
        // The three values alone do not describe the generator; later draws also depend on the
        // shared table, so it has to match as well.
        EXPECT_TRUE(
            std::equal(std::begin(after.table), std::end(after.table), std::begin(calc::RANDSTATE.table)));
    }
}

TEST(ShuffleColsPasses, AnExactOneIsSkippedAsTheSingleShuffleSkipsIt) {
    // Seed 6 gives exactly 1.0 at draw 543018: 300 x 100 shuffles draw
    // 29,900 values a pass, so pass 19 meets it; the single shuffle draws
    // again there, and every later draw moves up by one.
    const std::int32_t n = 300, p = 100, passes = 20;
    const std::size_t cells = static_cast<std::size_t>(n) * p;
    std::vector<float> serial = matrix(n, p), expected(cells * passes);
    Generator one(6);
    for (std::int32_t b = 0; b < passes; ++b) {
        std::int32_t status = -1;
        calc::SHUFFLECOLS(serial.data(), n, p, one.s1, one.s2, one.s3, 1, status);
        std::memcpy(expected.data() + static_cast<std::size_t>(b) * cells, serial.data(),
                    cells * sizeof(float));
    }
    std::vector<float> batched = matrix(n, p), got(expected.size()), draws;
    Generator block(6);
    calc::WorkerPool pool(4);
    // Two calls of ten passes: the draws of the second start mid-stream.
    calc::SHUFFLECOLSPASSES(batched.data(), n, p, 10, got.data(), block.s1, block.s2, block.s3, draws, &pool);
    // The output starts ten matrices further on, behind the passes of the first call.
    calc::SHUFFLECOLSPASSES(batched.data(), n, p, 10, got.data() + 10 * cells, block.s1, block.s2, block.s3,
                            draws, &pool);
    EXPECT_EQ(got, expected);
    EXPECT_EQ(block.s3, one.s3);
}

} // namespace
