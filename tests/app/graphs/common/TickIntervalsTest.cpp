#include "graphs/common/core/TickIntervals.h"

#include "Tolerance.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace graphs;

namespace {

struct Axis {
    float min, max, range, interval = 0;
    int tickCount = 0, decimals = 0;
};

bool calc(Axis& a, const std::string& text = "", int mode = 1, char sep = '.',
          std::vector<std::string>* errors = nullptr) {
    return CalcTickIntervals(a.min, a.max, a.range, a.interval, a.tickCount, a.decimals, text, mode, sep,
                             [errors](const std::string& m) {
                                 if (errors)
                                     errors->push_back(m);
                             });
}

} // namespace

TEST(TickIntervals, TableHoldsTwoFiveTenStepsWithThresholdsEightTimesTheInterval) {
    EXPECT_FLOAT_EQ(tickInterval(0), 0.000002f);
    EXPECT_FLOAT_EQ(tickInterval(17), 1.0f);
    EXPECT_FLOAT_EQ(tickInterval(35), 1000000.0f);
    for (int i = 0; i < kTickIntervalCount; ++i)
        EXPECT_NEAR_REL(tickThreshold(i), 8.0 * tickInterval(i), 1e-6);
}

TEST(TickIntervals, AutomaticIntervalTakesFirstThresholdAtLeastTheRange) {
    struct Case {
        float range;
        float interval;
    };
    for (const Case c : {Case{10.0f, 2.0f}, Case{16.0f, 2.0f}, Case{16.5f, 5.0f}, Case{1.19f, 0.2f}}) {
        Axis a{0.0f, c.range, c.range};
        ASSERT_TRUE(calc(a)) << c.range;
        EXPECT_FLOAT_EQ(a.interval, c.interval) << c.range;
    }
}

TEST(TickIntervals, WidensTheEndsToWholeIntervals) {
    Axis a{0.3f, 9.7f, 9.4f};
    ASSERT_TRUE(calc(a));
    EXPECT_FLOAT_EQ(a.interval, 2.0f);
    EXPECT_FLOAT_EQ(a.min, 0.0f);
    EXPECT_FLOAT_EQ(a.max, 10.0f);
    EXPECT_FLOAT_EQ(a.range, 10.0f);
    EXPECT_EQ(a.tickCount, 5);
    EXPECT_EQ(a.decimals, 0);

    Axis b{-0.37f, 0.82f, 1.19f};
    ASSERT_TRUE(calc(b));
    EXPECT_FLOAT_EQ(b.interval, 0.2f);
    EXPECT_NEAR(b.min, -0.4, 1e-6);
    EXPECT_NEAR(b.max, 1.0, 1e-6);
    EXPECT_EQ(b.tickCount, 7);
    EXPECT_EQ(b.decimals, 1);
}

TEST(TickIntervals, DecimalsFollowTheChosenInterval) {
    struct Case {
        float range;
        int decimals;
    };
    // The range equal to a threshold picks that entry's interval.
    for (const Case c : {Case{0.000016f, 6}, Case{0.00008f, 6}, Case{0.00016f, 5}, Case{0.0008f, 5},
                         Case{0.004f, 4}, Case{0.008f, 3}, Case{0.08f, 3}, Case{0.4f, 2}, Case{0.8f, 1},
                         Case{4.0f, 1}, Case{8.0f, 0}, Case{80.0f, 0}}) {
        Axis a{0.0f, c.range, c.range};
        ASSERT_TRUE(calc(a)) << c.range;
        EXPECT_EQ(a.decimals, c.decimals) << c.range;
    }
}

TEST(TickIntervals, ARangeOfZeroGivesFalseAndChangesNothing) {
    Axis a{1.0f, 1.0f, 0.0f, 7.0f, 3, 0};
    EXPECT_FALSE(calc(a));
    EXPECT_FLOAT_EQ(a.min, 1.0f);
    EXPECT_FLOAT_EQ(a.interval, 7.0f);
    EXPECT_EQ(a.tickCount, 3);
}

// Beyond the table the steps go on as 1, 2 and 5 times the powers of ten,
// eight of them at most over the range: scores of 1E-09 or 1E+12 get
// ticks of their own size, with the decimals that tell them apart.
TEST(TickIntervals, RangesBeyondTheTableContinueItsSteps) {
    struct Case {
        float min, max, interval, lo, hi;
        int count, decimals;
    };
    // 1E-09 and 1E-08 are stored slightly below their decimal values and
    // take one decimal more, as 0.00001 does in the table.
    for (const Case c :
         {Case{-2.9411e-9f, 3.1e-9f, 1e-9f, -3e-9f, 4e-9f, 7, 10},
          Case{0.0f, 5.463e-8f, 1e-8f, 0.0f, 6e-8f, 6, 9}, Case{1.0f, 1.00001f, 2e-6f, 1.0f, 1.00001f, 5, 6},
          Case{0.0f, 9e6f, 2e6f, 0.0f, 1e7f, 5, 0}, Case{-1.1e12f, 4.2e12f, 1e12f, -2e12f, 5e12f, 7, 0}}) {
        Axis a{c.min, c.max, c.max - c.min};
        ASSERT_TRUE(calc(a)) << c.max;
        EXPECT_NEAR_REL(a.interval, c.interval, 1e-6);
        EXPECT_NEAR_REL(a.min + 1, c.lo + 1, 1e-6) << c.max; // 0 is compared as 1
        EXPECT_NEAR_REL(a.max, c.hi, 1e-6) << c.max;
        EXPECT_EQ(a.tickCount, c.count) << c.max;
        EXPECT_EQ(a.decimals, c.decimals) << c.max;
    }
}

TEST(TickIntervals, UserIntervalWidensToItsMultiples) {
    Axis a{0.0f, 1.0f, 1.0f};
    std::vector<std::string> errors;
    ASSERT_TRUE(calc(a, "0.25", 1, '.', &errors));
    EXPECT_TRUE(errors.empty());
    EXPECT_FLOAT_EQ(a.interval, 0.25f);
    EXPECT_EQ(a.tickCount, 4);
    EXPECT_EQ(a.decimals, 2);

    // In a comma locale the typed interval uses the comma.
    Axis b{0.1f, 0.9f, 0.8f};
    ASSERT_TRUE(calc(b, "0,25", 1, ','));
    EXPECT_FLOAT_EQ(b.min, 0.0f);
    EXPECT_FLOAT_EQ(b.max, 1.0f);
    EXPECT_EQ(b.decimals, 2);

    // Without mode 1 the axis keeps its data ends.
    Axis c{0.1f, 0.9f, 0.8f};
    ASSERT_TRUE(calc(c, "0.25", 0));
    EXPECT_FLOAT_EQ(c.min, 0.1f);
    EXPECT_FLOAT_EQ(c.max, 0.9f);
}

TEST(TickIntervals, TooManyUserIntervalsWarnsAndFallsBackToTheAutomaticOne) {
    Axis a{0.0f, 100.0f, 100.0f};
    std::vector<std::string> errors;
    ASSERT_TRUE(calc(a, "0.25", 1, '.', &errors));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "Too many intervals");
    EXPECT_FLOAT_EQ(a.interval, 20.0f);
    EXPECT_EQ(a.tickCount, 5);
    EXPECT_EQ(a.decimals, 0);

    // A step far too small to move the axis end cannot hang the count.
    Axis b{1.0e6f, 2.0e6f, 1.0e6f};
    errors.clear();
    ASSERT_TRUE(calc(b, "0.0001", 1, '.', &errors));
    EXPECT_EQ(errors.size(), 1u);
    EXPECT_FLOAT_EQ(b.interval, 200000.0f);
}

// A typed increment beyond what a single holds (1E-50 becomes 0, 1E+50 an
// infinity) gives no ticks to count: the axis keeps its automatic ticks,
// finite ends and a tick count the drawing can use, and the user is told.
TEST(TickIntervals, AnIncrementASingleCannotHoldFallsBackToTheAutomaticOne) {
    for (const char* typed : {"1E-50", "-1E-50", "1E+50", "-1E+50"}) {
        SCOPED_TRACE(typed);
        Axis a{-1.0f, 1.0f, 2.0f};
        std::vector<std::string> errors;
        ASSERT_TRUE(calc(a, typed, 1, '.', &errors));
        EXPECT_EQ(errors.size(), 1u);
        EXPECT_TRUE(std::isfinite(a.min) && std::isfinite(a.max)) << a.min << " " << a.max;
        EXPECT_FLOAT_EQ(a.interval, 0.5f);
        EXPECT_EQ(a.tickCount, 4);
    }
}

TEST(TickLabelText, ChoosesTheFormatByMagnitude) {
    struct Case {
        float value;
        const char* text;
    };
    for (const Case c :
         {Case{0.0f, "0"}, Case{12.3f, "12"}, Case{9.5f, "10"}, Case{9.0f, "9"}, Case{3.14159f, "3.14"},
          Case{2.0f, "2"}, Case{-5.5f, "-5.5"}, Case{-42.0f, "-42"}, Case{0.0123f, "1.2E-02"},
          Case{1234.0f, "1.2E+03"}, Case{999.0f, "1E+03"}, Case{0.05f, "5E-02"}, Case{-0.5f, "-5E-01"}})
        EXPECT_EQ(TickLabelText(false, 0, c.value), c.text) << c.value;
}

// Ticks finer than a millionth or beyond ten million: the exponent form
// with the mantissa digits that tell neighbours apart, not a row of zeros
// ("0.000000003") nor seven digits of which six are zeros.
TEST(TickLabelText, FineAndHugeTicksTakeTheExponentFormWithTheDigitsThatDiffer) {
    struct Case {
        int decimals;
        float value;
        const char* text;
    };
    for (const Case c : {Case{9, -4e-9f, "-4E-09"}, Case{9, 1.2e-8f, "1.2E-08"}, Case{9, 1e-8f, "1E-08"},
                         Case{9, 0.0f, "0"}, Case{8, 5e-8f, "5E-08"}, Case{7, 1.5e-6f, "1.5E-06"},
                         Case{7, -1e-6f, "-1E-06"}, Case{0, 2e12f, "2E+12"}, Case{0, -1.25e12f, "-1.25E+12"},
                         Case{0, 1e7f, "1E+07"}, Case{6, 0.000008f, "0.000008"}})
        EXPECT_EQ(TickLabelText(true, c.decimals, c.value), c.text) << c.value;
    EXPECT_EQ(TickLabelText(true, 9, 1.2e-8f, ','), "1,2E-08");
}

// Labels are thinned until neighbours keep a gap: every tick where they
// fit, every other one when asked, every second or third where the texts
// are wider than the spacing.
TEST(TickLabelStep, ThinsLabelsThatWouldTouch) {
    const std::vector<int> narrow(9, 20), wide(9, 70);
    EXPECT_EQ(TickLabelStep(narrow, 50.0, false), 1);
    EXPECT_EQ(TickLabelStep(narrow, 50.0, true), 2);
    EXPECT_EQ(TickLabelStep(std::vector<int>(5, 20), 50.0, true), 1); // four intervals: all labelled
    EXPECT_EQ(TickLabelStep(wide, 50.0, false), 2);                   // 70 + 4 > 50, but < 100
    EXPECT_EQ(TickLabelStep(wide, 30.0, false), 3);                   // 74 > 60, 74 <= 90
    EXPECT_EQ(TickLabelStep(wide, 30.0, true), 3);
    // One long text among short ones thins its neighbours too.
    std::vector<int> mixed(9, 20);
    mixed[4] = 90;
    EXPECT_EQ(TickLabelStep(mixed, 50.0, false), 2);
}

TEST(TickLabelText, FixedUsesTheDecimalsAndTheLocaleSeparator) {
    EXPECT_EQ(TickLabelText(true, 2, 1.5f), "1.50");
    EXPECT_EQ(TickLabelText(true, 2, 1.5f, ','), "1,50");
    EXPECT_EQ(TickLabelText(true, 0, 20.0f), "20");
    EXPECT_EQ(TickLabelText(true, 1, -0.4f), "-0.4");
    EXPECT_EQ(TickLabelText(true, 3, 0.0f), "0.000");
}

TEST(CountDecimals, CountsDigitsAfterTheSeparatorUpToTheExponent) {
    EXPECT_EQ(CountDecimals("2.50"), 2);
    EXPECT_EQ(CountDecimals("-0.25"), 2);
    EXPECT_EQ(CountDecimals("1.5E-03"), 1);
    EXPECT_EQ(CountDecimals("1.5E+03"), 1);
    EXPECT_EQ(CountDecimals("12"), 0);
    EXPECT_EQ(CountDecimals("2,125", ','), 3);
    EXPECT_EQ(MaxDecimals("1.5", "0.125"), 3);
}

TEST(TypedDecimals, CountTheDecimalsOfTheNumberWrittenOut) {
    EXPECT_EQ(TypedDecimals("2.5E-09"), 10);
    EXPECT_EQ(TypedDecimals("1E-08"), 8);
    EXPECT_EQ(TypedDecimals("0.25"), 2);
    EXPECT_EQ(TypedDecimals("1.5E+03"), 0);
    EXPECT_EQ(TypedDecimals("1.25e+1"), 1);
    EXPECT_EQ(TypedDecimals("2,5E-06", ','), 7);
}

// A typed increment labels every tick with the value it stands for, with
// the digits the increment needs; worked by hand from the steps of the
// increment from the multiple below the axis minimum. "2.5E-09" read as one
// decimal used to label -7.5E-09 as "-7E-09" and 2.5E-06 as "0.000003".
TEST(TickLabelText, TypedIncrementsLabelTheirTicksWithTheirValues) {
    struct Case {
        float min, max;
        const char* increment;
        std::vector<std::string> texts;
    };
    const Case cases[] = {
        {-7.3e-9f,
         9.1e-9f,
         "2.5E-09",
         {"-7.5E-09", "-5E-09", "-2.5E-09", "0", "2.5E-09", "5E-09", "7.5E-09", "1E-08"}},
        {-2.09e-9f,
         7.4e-9f,
         "1.5E-09",
         {"-3E-09", "-1.5E-09", "0", "1.5E-09", "3E-09", "4.5E-09", "6E-09", "7.5E-09"}},
        {-7.3e-6f, 2.9e-6f, "2.5E-06", {"-7.5E-06", "-5E-06", "-2.5E-06", "0", "2.5E-06", "5E-06"}},
        {-7.3f, 2.9f, "2.5", {"-7.5", "-5.0", "-2.5", "0.0", "2.5", "5.0"}},
        {0.0f, 1.0f, "0.25", {"0.00", "0.25", "0.50", "0.75", "1.00"}},
        {0.0f, 5000.0f, "1.5E+03", {"0", "1500", "3000", "4500", "6000"}},
    };
    for (const Case& c : cases) {
        Axis a{c.min, c.max, c.max - c.min};
        ASSERT_TRUE(calc(a, c.increment, 1)) << c.increment;
        std::vector<std::string> texts;
        for (int k = 0; k <= a.tickCount; ++k)
            texts.push_back(TickLabelText(true, a.decimals, a.min + static_cast<float>(k) * a.interval));
        EXPECT_EQ(texts, c.texts) << c.increment;
    }
}

TEST(FormatPadded, PadsOnTheLeftAndNeverCuts) {
    EXPECT_EQ(FormatPadded03(0.5, 8), "   0.500");
    EXPECT_EQ(FormatPadded3(0.5, 0), ".500");
    EXPECT_EQ(FormatPadded3(12.3456, 4), "12.346");
    EXPECT_EQ(FormatPadded3(-0.25, 6), " -.250");
    EXPECT_EQ(FormatPadded1(0.25, 4), "  .3");
    EXPECT_EQ(FormatPadded1(7.0, 0), "7.0");
    EXPECT_EQ(FormatPadded03(1.5, 6, ','), " 1,500");
}

TEST(Rounding, FloorAndCeilingOfSingles) {
    EXPECT_FLOAT_EQ(FloorSingle(-1.5f), -2.0f);
    EXPECT_FLOAT_EQ(FloorSingle(2.0f), 2.0f);
    EXPECT_FLOAT_EQ(CeilSingle(1.25f), 2.0f);
    EXPECT_FLOAT_EQ(CeilSingle(-1.25f), -1.0f);
    EXPECT_EQ(SafeFloor(-2.5f), -3);
    EXPECT_EQ(SafeCeil(2.1f), 3);
    EXPECT_EQ(SafeFloor(3.0e9f), 0);
    EXPECT_EQ(SafeCeil(-3.0e9f), 0);
}
