// The eleven profile distances against values worked by hand.
#include "accumcurves7/ProfileDistance.h"

#include "Tolerance.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using accumcurves::ProfileDistance;

TEST(ProfileDistance, HandWorkedValues) {
    // a = (1, 3, 0), b = (2, 1, 1): totals 4 and 4, proportions
    // (.25, .75, 0) and (.5, .25, .25); column means (1, 2, .5) and
    // ranges (2, 4, 1) stand for the whole matrix.
    const double a[] = {1, 3, 0}, b[] = {2, 1, 1};
    struct Case {
        int code;
        double expected;
    };
    const Case cases[] = {
        {1, 4.0 / 8.0},                            // |-1| + |2| + |-1| over 4 + 4
        {2, 0.5},                                  // (.25 + .5 + .25) / 2
        {3, 1.0 - 2.0 / 6.0},                      // W = 2
        {4, std::sqrt(6.0)},                       // 1 + 4 + 1
        {5, 0.8420246737858662},                   // unit-length profiles
        {6, (1.0 + 3.0 / std::sqrt(252.0)) / 2.0}, // r = -3 / sqrt(252)
        {7, std::sqrt(0.0625 / 1 + 0.25 / 2 + 0.0625 / 0.5)},
        {8, 6.0},
        {9, 0.375 / (0.625 + 0.375)},
        {10, (0.5 + 0.5 + 1.0) / 3.0},
        {11, (0.5 + 0.5 + 1.0) / 3.0}, // no double zero here
    };
    for (const Case& c : cases) {
        const ProfileDistance d(c.code, {1, 2, 0.5}, {2, 4, 1});
        EXPECT_NEAR_REL(d(a, b, 3), c.expected, 1e-12) << "measure " << c.code;
        EXPECT_NEAR(d(a, a, 3), 0.0, 1e-12) << "measure " << c.code;
    }
}

TEST(ProfileDistance, GowerIgnoresDoubleZerosOnlyInItsSecondForm) {
    const double a[] = {1, 3, 0}, b[] = {2, 1, 0};
    EXPECT_NEAR_REL(ProfileDistance(10, {}, {2, 4, 1})(a, b, 3), 1.0 / 3.0, 1e-12);
    EXPECT_NEAR_REL(ProfileDistance(11, {}, {2, 4, 1})(a, b, 3), 0.5, 1e-12);
}

} // namespace
