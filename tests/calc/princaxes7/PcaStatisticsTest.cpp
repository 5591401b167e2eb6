/*
 * Checks the numeric pieces of the principal components engine on inputs small enough to work by
 * hand: broken-stick values, percentages and pseudo-F per axis, the stopping rule and the
 * cross-products matrix. The tests share no state and can run in any order. Matrices are stored by
 * columns, element (i, j) at i + j * n, and the cross-products fill the lower triangle with zeros
 * above it.
 */
#include "princaxes7/PcaStatistics.h"

#include "Tolerance.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using princaxes::applyStoppingRule;
using princaxes::axisQuantities;
using princaxes::brokenStick;
using princaxes::crossProducts;

// Harmonic numbers worked by hand: H4 = 25/12; H25 = 3.8159581777535...
TEST(BrokenStick, MatchesTheHarmonicSumFormula) {
    // Value k is T/p times the sum of 1/i for i from k to p. With T = 10 and p = 4 the factor is
    // 2.5, so the values fall from 5.208 to 0.625.
    const std::vector<float> b = brokenStick(10.0f, 4, 4);
    ASSERT_EQ(b.size(), 4u);
    EXPECT_NEAR_REL(b[0], 2.5 * 25.0 / 12.0, 1e-6); // (T/p)(1 + 1/2 + 1/3 + 1/4)
    EXPECT_NEAR_REL(b[1], 2.5 * 13.0 / 12.0, 1e-6);
    EXPECT_NEAR_REL(b[2], 2.5 * 7.0 / 12.0, 1e-6);
    EXPECT_NEAR_REL(b[3], 2.5 * 0.25, 1e-6);
    // The broken-stick values share out the whole variance.
    EXPECT_NEAR_REL(b[0] + b[1] + b[2] + b[3], 10.0, 1e-6);
}

TEST(BrokenStick, CorrelationFormOfTwentyFiveVariablesKeepsOnlyTheExaminedAxes) {
    // T/p is 1 here, leaving bare harmonic sums. The third argument shortens the list but not the
    // sums, which still run to 1/25: b[9] = H25 - H9, about 0.987.
    const std::vector<float> b = brokenStick(25.0f, 25, 10);
    ASSERT_EQ(b.size(), 10u);
    EXPECT_NEAR_REL(b[0], 3.8159581777535068, 1e-6);
    EXPECT_NEAR_REL(b[1], 3.8159581777535068 - 1.0, 1e-6);
    EXPECT_NEAR_REL(b[9],
                    3.8159581777535068 -
                        (1.0 + 1.0 / 2 + 1.0 / 3 + 1.0 / 4 + 1.0 / 5 + 1.0 / 6 + 1.0 / 7 + 1.0 / 8 + 1.0 / 9),
                    1e-5);
}

TEST(AxisQuantities, PercentAndPseudoFFromTheRemainingVariance) {
    const float eig[4] = {4.0f, 3.0f, 2.0f, 1.0f};
    float pct[4], f[4];
    EXPECT_EQ(axisQuantities(eig, 4, 4, pct, f), 10.0f);
    EXPECT_FLOAT_EQ(pct[0], 40.0f);
    EXPECT_FLOAT_EQ(pct[3], 10.0f);
    // Pseudo-F divides an eigenvalue by the sum of those after it: 4 / (3 + 2 + 1), then 3 / (2 +
    // 1), then 2 / 1.
    EXPECT_FLOAT_EQ(f[0], 4.0f / 6.0f);
    EXPECT_FLOAT_EQ(f[1], 1.0f);
    EXPECT_FLOAT_EQ(f[2], 2.0f);
    // The last axis of a full run has nothing left: no meaning, but no trap.
    EXPECT_TRUE(std::isinf(f[3]));
}

TEST(AxisQuantities, TotalCoversAllAxesWhenFewerAreExamined) {
    const float eig[5] = {5.0f, 2.0f, 1.5f, 1.0f, 0.5f};
    float pct[2];
    // Percentages must use the sum of all five eigenvalues: 2 / 10 gives 20, whereas the two
    // examined axes alone would give 2 / 7, or 28.6. A null last argument leaves out the pseudo-F
    // values.
    EXPECT_EQ(axisQuantities(eig, 5, 2, pct, nullptr), 10.0f);
    EXPECT_FLOAT_EQ(pct[1], 20.0f);
}

TEST(StoppingRule, LastUsefulAxisIsTheOneBeforeTheFirstFailure) {
    struct Case {
        std::vector<bool> passes;
        int last;
        bool failed;
    } cases[] = {
        {{}, 0, false},
        {{false, true, true}, 0, true},
        {{true, true, false, true}, 2, true}, // a later pass does not count
        {{true, true, true}, 3, false},
    };
    // A zero lastUseful is ambiguous by itself: anyFailed separates an empty list from a failure
    // on the first axis.
    for (const Case& c : cases) {
        const princaxes::StoppingResult r = applyStoppingRule(c.passes);
        EXPECT_EQ(r.lastUseful, c.last);
        EXPECT_EQ(r.anyFailed, c.failed);
    }
}

// x = (1, 2, 3), y = (2, 4, 7), worked by hand: centred sums of squares 2 and
// 114/9, cross-product 5; raw sums 14, 31, 69; n - 1 = 2.
TEST(CrossProducts, ThreeFormsOfATwoColumnMatrix) {
    const float raw[6] = {1, 2, 3, 2, 4, 7};
    // The covariance and correlation forms expect columns the caller has already centred; y has
    // mean 13/3.
    const float centred[6] = {-1, 0, 1, 2.0f - 13.0f / 3, 4.0f - 13.0f / 3, 7.0f - 13.0f / 3};
    const double ss[2] = {2.0, 114.0 / 9.0};
    double c[4];

    double trace = crossProducts(centred, 3, 2, princaxes::FormCovariance, nullptr, c);
    EXPECT_NEAR_REL(c[0], 1.0, 1e-6);
    EXPECT_NEAR_REL(c[1], 2.5, 1e-6);
    EXPECT_EQ(c[2], 0.0); // above the diagonal
    EXPECT_NEAR_REL(c[3], 57.0 / 9.0, 1e-6);
    EXPECT_NEAR_REL(trace, 1.0 + 57.0 / 9.0, 1e-6);

    // The correlation form divides by the root of the product of the sums of squares passed in, so
    // n - 1 drops out: 5 / sqrt(25.33) is about 0.993.
    crossProducts(centred, 3, 2, princaxes::FormCorrelation, ss, c);
    EXPECT_NEAR_REL(c[0], 1.0, 1e-6);
    EXPECT_NEAR_REL(c[1], 5.0 / std::sqrt(2.0 * 114.0 / 9.0), 1e-6);
    EXPECT_NEAR_REL(c[3], 1.0, 1e-6);

    // Noncentred: raw cross-products, divided by n - 1 as well.
    trace = crossProducts(raw, 3, 2, princaxes::FormNoncentered, nullptr, c);
    EXPECT_NEAR_REL(c[0], 7.0, 1e-12);
    EXPECT_NEAR_REL(c[1], 15.5, 1e-12);
    EXPECT_NEAR_REL(c[3], 34.5, 1e-12);
    EXPECT_NEAR_REL(trace, 41.5, 1e-12);
}

// Wider matrices go through the four-column kernel; compare with the plain
// double loop on odd sizes that leave remainders everywhere.
TEST(CrossProducts, BlockedKernelEqualsPlainSums) {
    // Nine columns make two blocks of four and one over, four fill one block exactly, one never
    // fills a block, and six leave two.
    for (const auto& [n, m] : std::vector<std::pair<int, int>>{{7, 9}, {8, 4}, {5, 1}, {13, 6}}) {
        SCOPED_TRACE(std::to_string(n) + " x " + std::to_string(m));
        std::vector<float> a(n * m);
        for (int j = 0; j < m; ++j)
            for (int i = 0; i < n; ++i)
                a[i + j * n] = static_cast<float>(std::sin(0.7 * i + 1.3 * j) * (1 + j));
        // The -1 fill exposes entries above the diagonal that were never written, since those must
        // come back as exactly 0.
        std::vector<double> c(m * m, -1.0);
        int columnsSeen = 0;
        std::vector<double> work;
        crossProducts(a.data(), n, m, princaxes::FormNoncentered, nullptr, c.data(), work, [&](std::int32_t) {
            ++columnsSeen;
            return true;
        });
        EXPECT_EQ(columnsSeen, m);
        for (int r = 0; r < m; ++r)
            for (int k = 0; k < m; ++k) {
                if (k > r) {
                    EXPECT_EQ(c[r + k * m], 0.0);
                    continue;
                }
                double s = 0;
                // Widening before the multiplication keeps each product from being rounded to
                // single precision, which the 1e-12 tolerance would not forgive.
                for (int i = 0; i < n; ++i)
                    s += static_cast<double>(a[i + r * n]) * a[i + k * n];
                EXPECT_NEAR_REL(c[r + k * m], s / (n - 1), 1e-12);
            }
    }
}

TEST(CrossProducts, StopsWhenTheColumnCallbackRefuses) {
    const float a[4] = {1, 2, 3, 4};
    double c[4];
    std::vector<double> work;
    const double t = crossProducts(a, 2, 2, princaxes::FormNoncentered, nullptr, c, work,
                                   [](std::int32_t) { return false; });
    // A refused column is reported through a not-a-number trace, so callers that pass a callback
    // must test the trace before using the matrix.
    EXPECT_TRUE(std::isnan(t));
}

} // namespace
