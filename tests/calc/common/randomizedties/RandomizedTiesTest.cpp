// The tie rule of every randomization test: figures within the rounding of
// the real one count on the extreme side, the same at any scale; a real
// eigenvalue zero within the rounding of the largest is an axis that is
// not there; NaN never counts. The limit of redrawn shuffles holds for
// each run.
#include "calc/RandomizedTies.h"
#include "calc/RedrawLimit.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

struct TieCase {
    double randomized, real;
    bool atLeast, atMost;
};

TEST(RandomizedTies, RoundingTiesCountOnTheExtremeSideAtAnyScale) {
    // 323.999969 against 324 (a single-precision distance's rounding), and
    // figures a ten-thousandth apart, which are not one figure.
    const TieCase cases[] = {{323.999969, 324.0, true, true}, {324.000031, 324.0, true, true},
                             {323.96, 324.0, false, true},    {324.04, 324.0, true, false},
                             {0.99999997, 1.0, true, true},   {-2.0000001, -2.0, true, true},
                             {-2.0002, -2.0, false, true}};
    for (const double scale : {1e-12, 1.0, 1e12})
        for (const TieCase& c : cases) {
            SCOPED_TRACE(testing::Message() << c.randomized << " vs " << c.real << " x " << scale);
            EXPECT_EQ(calc::countsAsAtLeast(c.randomized * scale, c.real * scale), c.atLeast);
            EXPECT_EQ(calc::countsAsAtMost(c.randomized * scale, c.real * scale), c.atMost);
        }
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_FALSE(calc::countsAsAtLeast(nan, 1.0));
    EXPECT_FALSE(calc::countsAsAtMost(nan, 1.0));
}

TEST(RandomizedTies, EigenvaluesZeroWithinTheRoundingOfTheLargest) {
    // The third axis of a rank-2 table (0.19256E-04 against 324) is not
    // there; a small axis above the rounding is.
    for (const double scale : {1e-12, 1.0, 1e12}) {
        EXPECT_TRUE(calc::zeroByRounding(0.19256e-4 * scale, 324.0 * scale));
        EXPECT_TRUE(calc::zeroByRounding(-6.9e-18 * scale, 0.69 * scale));
        EXPECT_FALSE(calc::zeroByRounding(0.01 * scale, 324.0 * scale));
        // Against the largest eigenvalue, randomized small axes tie by its rounding.
        EXPECT_TRUE(calc::countsAsAtLeast(0.0099 * scale, 0.01 * scale, 10.0 * scale));
        EXPECT_FALSE(calc::countsAsAtLeast(0.0099 * scale, 0.01 * scale));
    }
}

// Three runs of two redraws each stay within a limit of three per run
// (six in all); a run that needs a fourth goes past it.
TEST(RedrawLimit, HoldsForEachRunNotForTheWholeTest) {
    calc::RedrawLimit limit(3);
    for (int run = 0; run < 3; ++run) {
        EXPECT_TRUE(limit.another());
        EXPECT_TRUE(limit.another());
        limit.runTaken();
    }
    EXPECT_EQ(limit.total(), 6);
    for (int redraw = 1; redraw <= 3; ++redraw)
        EXPECT_TRUE(limit.another()) << redraw;
    EXPECT_FALSE(limit.another());
    EXPECT_EQ(limit.total(), 10);
}

} // namespace
