// The OK checks of the axis range dialogs and the small-range rule.
#include "graphs/common/core/AxisRangeModel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

using namespace graphs;

TEST(AxisRangeModel, SmallRangesWidenAndLargeOnesHaveNoInterval) {
    float lo = 5, hi = 5;
    widenSmallRange(lo, hi);
    EXPECT_NEAR(hi - lo, kSmallestAxisRange, 1e-6); // at the precision of singles near 5
    EXPECT_FLOAT_EQ((hi + lo) / 2, 5);
    float interval = -1;
    ASSERT_TRUE(automaticInterval(1, 10, interval));
    EXPECT_FLOAT_EQ(interval, 2); // range 9: the first threshold at or above it is 16
    ASSERT_TRUE(automaticInterval(0, 9e6f, interval));
    EXPECT_FLOAT_EQ(interval, 2e6f); // beyond the table its steps go on
    EXPECT_FALSE(automaticInterval(3, 3, interval));
    EXPECT_EQ(generalText(0.5f, ','), "0,5");
    EXPECT_EQ(generalText(1234567.0f, '.'), "1234567");
}

// Data of 1E-08 keep their own range: the smallest range goes down with
// the size of the values (and up with it beyond 10, where a single cannot
// hold 0.000016 apart), so only a range of nothing, or less than a single
// tells apart, is widened.
TEST(AxisRangeModel, TheSmallestRangeFollowsTheSizeOfTheValues) {
    struct Case {
        float lo, hi, wantLo, wantHi;
    };
    for (const Case c :
         {Case{0.0f, 5.463e-8f, 0.0f, 5.463e-8f}, Case{-2.9411e-9f, 3.1e-9f, -2.9411e-9f, 3.1e-9f},
          Case{1e-9f, 1e-9f, 1e-9f - 8e-14f, 1e-9f + 8e-14f}, Case{0.0f, 0.0f, -8e-6f, 8e-6f},
          Case{0.05f, 0.05f, 0.05f - 4e-6f, 0.05f + 4e-6f}, Case{1e12f, 1e12f, 1e12f - 8e5f, 1e12f + 8e5f}}) {
        float lo = c.lo, hi = c.hi;
        const float range = widenSmallRange(lo, hi);
        EXPECT_NEAR(lo, c.wantLo, 1e-6 * std::max(std::fabs(c.wantLo), 1e-8f)) << c.lo;
        EXPECT_NEAR(hi, c.wantHi, 1e-6 * std::max(std::fabs(c.wantHi), 1e-8f)) << c.lo;
        EXPECT_GT(range, 0.0f) << c.lo;
        EXPECT_GT(hi, lo) << c.lo;
    }
}

// A typed interval of "1E-08" has no decimals in its text, but its ticks
// need them to be told apart (nine: 1E-08 is stored slightly below).
TEST(AxisRangeModel, ATypedIntervalGetsTheDecimalsItsStepsNeed) {
    std::vector<AxisRangeResult> out;
    const AxisRangeVerdict v =
        checkAxisRange({{"0", "6E-08", "1E-08"}, {"0.00007", "0.00028", "0.00005"}}, true, true, '.', out);
    ASSERT_EQ(v.kind, AxisRangeVerdict::Ok) << v.message;
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0].decimals, 9);
    EXPECT_EQ(out[1].decimals, 5);
}

TEST(AxisRangeModel, ChecksInTheDialogsOrder) {
    struct Case {
        const char* what;
        std::vector<AxisRangeCells> cells;
        bool intervals, user;
        AxisRangeVerdict::Kind kind;
        int row, column;
    };
    const Case cases[] = {
        {"blank minimum of row 2 before blank maximum of row 1",
         {{"1", "", "1"}, {"", "5", "1"}},
         true,
         true,
         AxisRangeVerdict::Blank,
         1,
         4},
        {"blank interval ignored without tick labels",
         {{"1", "5", ""}},
         false,
         true,
         AxisRangeVerdict::Ok,
         0,
         0},
        {"blank interval counted with tick labels",
         {{"1", "5", ""}},
         true,
         false,
         AxisRangeVerdict::Blank,
         0,
         6},
        {"minimum equal to maximum",
         {{"5", "5", "1"}},
         true,
         true,
         AxisRangeVerdict::MinimumNotBelowMaximum,
         0,
         4},
        {"not a number", {{"1x", "5", "1"}}, true, true, AxisRangeVerdict::NotANumber, 0, 4},
        {"interval above the range",
         {{"0", "10", "11"}},
         true,
         true,
         AxisRangeVerdict::IntervalOutOfRange,
         0,
         6},
        {"interval below range / 199",
         {{"0", "199", "0.99"}},
         true,
         true,
         AxisRangeVerdict::IntervalOutOfRange,
         0,
         6},
        {"interval exactly range / 199", {{"0", "199", "1"}}, true, true, AxisRangeVerdict::Ok, 0, 0},
        {"interval exactly the range", {{"0", "10", "10"}}, true, true, AxisRangeVerdict::Ok, 0, 0},
        {"automatic range: interval bounds not checked",
         {{"0", "10", "11"}},
         true,
         false,
         AxisRangeVerdict::Ok,
         0,
         0},
    };
    for (const Case& c : cases) {
        std::vector<AxisRangeResult> out;
        const AxisRangeVerdict v = checkAxisRange(c.cells, c.intervals, c.user, '.', out);
        EXPECT_EQ(v.kind, c.kind) << c.what;
        if (c.kind != AxisRangeVerdict::Ok) {
            EXPECT_EQ(v.row, c.row) << c.what;
            EXPECT_EQ(v.column, c.column) << c.what;
        }
    }
    std::vector<AxisRangeResult> out;
    const AxisRangeVerdict blank = checkAxisRange({{" ", "1", "1"}}, true, true, '.', out);
    EXPECT_EQ(blank.message, "Value is blank.");
    EXPECT_EQ(checkAxisRange({{"a", "1", "1"}}, true, true, '.', out).message,
              "'a' is not a valid floating point value");
    EXPECT_EQ(checkAxisRange({{"2", "1", "1"}}, true, true, '.', out).message,
              "Minimum has to be less than the maximum.");
    // Stored values, with the decimals of the minimum and the interval.
    ASSERT_EQ(checkAxisRange({{"0,25", "10", "2,5"}}, true, true, ',', out).kind, AxisRangeVerdict::Ok);
    EXPECT_FLOAT_EQ(out[0].minimum, 0.25f);
    EXPECT_FLOAT_EQ(out[0].interval, 2.5f);
    EXPECT_EQ(out[0].decimals, 2);
}

} // namespace
