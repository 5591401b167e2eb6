// The numerical core against values worked by hand.
#include "setgradient/FuzzySetOrdination.h"

#include "Tolerance.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using namespace setgradient;

TEST(FuzzySetOrdination, MembershipsOfThreeUnitsWorkedByHand) {
    // d(1,0) = 0.5, d(2,0) = 0.75, d(2,1) = 0: similarities 0.5, 0.25, 1.
    const std::vector<double> s = {0.5, 0.25, 1.0};
    std::vector<double> mu;
    ASSERT_TRUE(actualMembership({0.0, 5.0, 10.0}, mu));
    EXPECT_EQ(mu, (std::vector<double>{0.0, 0.5, 1.0}));
    std::vector<double> apparent;
    apparentMembership(s, mu, nullptr, apparent);
    // (0.5*0.5 + 0.25*1)/0.75, (0.5*0 + 1*1)/1.5, (0.25*0 + 1*0.5)/1.25
    const double expected[3] = {2.0 / 3.0, 2.0 / 3.0, 0.4};
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR_REL(apparent[i], expected[i], 1e-12);
    // Unit 0 given the membership of unit 2 and so on.
    const std::int32_t order[3] = {2, 0, 1};
    apparentMembership(s, mu, order, apparent);
    // mu carried: (1, 0, 0.5)
    const double permuted[3] = {(0.5 * 0.0 + 0.25 * 0.5) / 0.75, (0.5 * 1.0 + 1.0 * 0.5) / 1.5,
                                (0.25 * 1.0 + 1.0 * 0.0) / 1.25};
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR_REL(apparent[i], permuted[i], 1e-12);
}

TEST(FuzzySetOrdination, AUnitWithoutSimilarityTakesThePlainMeanOfTheOthers) {
    const std::vector<double> s = {1.0, 0.0, 0.0}; // unit 2 shares nothing
    std::vector<double> apparent;
    apparentMembership(s, {0.0, 0.5, 1.0}, nullptr, apparent);
    EXPECT_NEAR_REL(apparent[2], 0.25, 1e-12);
    EXPECT_NEAR_REL(apparent[0], 0.5, 1e-12);
}

TEST(FuzzySetOrdination, AConstantVariableHasNoMembership) {
    std::vector<double> mu = {7.0};
    EXPECT_FALSE(actualMembership({3.0, 3.0, 3.0}, mu));
    EXPECT_EQ(mu, std::vector<double>{7.0});
    EXPECT_FALSE(actualMembership({}, mu));
}

TEST(FuzzySetOrdination, PearsonOfKnownPairs) {
    struct Case {
        std::vector<double> a, b;
        double r;
    };
    const Case cases[] = {
        {{1, 2, 3}, {2, 4, 6}, 1.0},
        {{1, 2, 3}, {3, 2, 1}, -1.0},
        // deviations (-1.5, -0.5, 0.5, 1.5) and (-1.5, 0.5, -0.5, 1.5): 4 / 5
        {{1, 2, 3, 4}, {1, 3, 2, 4}, 0.8},
        {{1, 2, 3}, {5, 5, 5}, 0.0},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(pearson(c.a, c.b), c.r, 1e-12);
}

TEST(FuzzySetOrdination, ResidualsAgainstTheNormalEquations) {
    // y = 1 + 2 a + e with e orthogonal to 1 and a: the residuals are e.
    const std::vector<double> a = {1, 2, 3, 4};
    const std::vector<double> e = {1, -1, -1, 1};
    std::vector<double> y(4);
    for (int i = 0; i < 4; ++i)
        y[i] = 1.0 + 2.0 * a[i] + e[i];
    const std::vector<double> r = residualsOnAxes(y, {a});
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(r[i], e[i], 1e-12);
    // A second axis the first explains is passed over.
    const std::vector<double> twice = {2, 4, 6, 8};
    const std::vector<double> r2 = residualsOnAxes(y, {a, twice});
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(r2[i], e[i], 1e-12);
    // No axes: only the mean goes.
    const std::vector<double> r0 = residualsOnAxes({1, 2, 6}, {});
    EXPECT_NEAR(r0[0], -2.0, 1e-12);
    EXPECT_NEAR(r0[2], 3.0, 1e-12);
}

TEST(FuzzySetOrdination, DistanceCorrelationAccumulatesTheAxes) {
    // Three units on a line at 0, 1, 3 against community distances 0.1,
    // 0.3, 0.2 (pairs 1-0, 2-0, 2-1).
    const std::vector<double> s = {0.9, 0.7, 0.8};
    std::vector<double> squared;
    const double r1 = distanceCorrelation(s, {0.0, 1.0, 3.0}, squared);
    // distances 1, 3, 2 against 0.1, 0.3, 0.2: exactly proportional.
    EXPECT_NEAR(r1, 1.0, 1e-12);
    EXPECT_EQ(squared, (std::vector<double>{1.0, 9.0, 4.0}));
    // A second axis 0, 0, 0 changes nothing; one of 1, 0, 0 gives
    // distances sqrt(2), sqrt(10), 2.
    const double r2 = distanceCorrelation(s, {1.0, 0.0, 0.0}, squared);
    const double x[3] = {std::sqrt(2.0), std::sqrt(10.0), 2.0}, y[3] = {0.1, 0.3, 0.2};
    const double mx = (x[0] + x[1] + x[2]) / 3, my = 0.2;
    double sxy = 0, sxx = 0, syy = 0;
    for (int k = 0; k < 3; ++k) {
        sxy += (x[k] - mx) * (y[k] - my);
        sxx += (x[k] - mx) * (x[k] - mx);
        syy += (y[k] - my) * (y[k] - my);
    }
    EXPECT_NEAR(r2, sxy / std::sqrt(sxx * syy), 1e-12);
}

} // namespace
