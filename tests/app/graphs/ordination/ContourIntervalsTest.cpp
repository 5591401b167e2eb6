// Typed contour intervals and starting points: kept when they fit the
// surface's range, replaced by an even division of it otherwise.
#include "graphs/ordination/core/ContourIntervals.h"

#include <gtest/gtest.h>

using namespace graphs;

// Range 0..42 in 20 intervals: the interval must lie in [42/41, 42]; the
// replacement is 42/21 = 2 with two decimals.
TEST(ContourIntervals, AnIntervalOutsideTheRangeBecomesAnEvenDivision) {
    const ContourRange r{0, 42, 20, 2, ','};
    struct Case {
        const char* typed;
        const char* result;
    };
    for (const Case& c : {Case{"5", "5"}, Case{"1,1", "1,1"}, Case{"42", "42"}, Case{"1", "2,00"},
                          Case{"42,5", "2,00"}, Case{"abc", "2,00"}, Case{"", "2,00"}, Case{"-3", "2,00"}})
        EXPECT_EQ(ContourIntervalText(c.typed, r), c.result) << c.typed;
}

// Range 10..52, interval 2: a start may lie from 10 - 2000 to 52; the
// replacement is 10 + 42/21 = 12.
TEST(ContourIntervals, AStartingPointOutsideTheRangeBecomesTheFirstDivision) {
    const ContourRange r{10, 52, 20, 1, '.'};
    struct Case {
        const char* typed;
        const char* result;
    };
    for (const Case& c : {Case{"-1990", "-1990"}, Case{"52", "52"}, Case{"-1991", "12.0"},
                          Case{"52.5", "12.0"}, Case{"x", "12.0"}})
        EXPECT_EQ(ContourStartingPointText(c.typed, 2, r), c.result) << c.typed;
}
