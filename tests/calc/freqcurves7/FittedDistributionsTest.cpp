// Statistics, log-factorials, the lognormal constant, class tabulation and
// the maximum-likelihood k, each against hand-worked or independent values.
#include "freqcurves7/FittedDistributions.h"
#include "freqcurves7/VarStats.h"

#include "Tolerance.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using namespace freqcurves;

TEST(FreqVarStats, FiveValuesByHand) {
    // mean 4; deviations -3 -2 -1 0 6: variance 50/4 = 12.5; third moment
    // sum 180; skewness 5/(4*3) * 180 / 12.5^1.5 = 1.6970563.
    std::vector<float> x = {10, 2, 4, 1, 3};
    VarStatsResult r;
    ASSERT_EQ(VARSTATS(x.data(), 5, r, nullptr), 0);
    EXPECT_TRUE(r.complete);
    EXPECT_NEAR_REL(r.mean, 4.0, 1e-7);
    EXPECT_NEAR_REL(r.sd, std::sqrt(12.5), 1e-6);
    EXPECT_NEAR_REL(r.skewness, 1.6970563, 1e-6);
    EXPECT_EQ(r.median, 3.0f);
    EXPECT_EQ(r.minimum, 1.0f);
    EXPECT_EQ(r.maximum, 10.0f);
    EXPECT_EQ(r.smallestPositive, 1.0f);
    EXPECT_EQ(x, (std::vector<float>{1, 2, 3, 4, 10})); // sorted in place
}

TEST(FreqVarStats, EvenCountNegativesAndEmpty) {
    std::vector<float> x = {-3, -1, 0.5f, 2};
    VarStatsResult r;
    VARSTATS(x.data(), 4, r, nullptr);
    EXPECT_EQ(r.median, -0.25f);
    EXPECT_EQ(r.smallestPositive, 0.5f);
    std::vector<float> neg = {-3, -1};
    VARSTATS(neg.data(), 2, r, nullptr);
    EXPECT_EQ(r.smallestPositive, 0.0f);
    EXPECT_EQ(r.skewness, 0.0f); // n = 2
    std::vector<float> zeros(6, 0.0f);
    VARSTATS(zeros.data(), 6, r, nullptr);
    EXPECT_TRUE(r.empty);
    EXPECT_FALSE(r.complete);
}

TEST(FreqLogFactorial, LanczosAgreesWithLogGamma) {
    for (const int n : {0, 1, 2, 5, 20, 99, 100, 170, 1000}) {
        const double expected = std::lgamma(n + 1.0);
        EXPECT_NEAR(logFactorial(n), expected, 1e-9 * std::max(1.0, expected)) << n;
        EXPECT_NEAR(LOGFACT(n), expected, 1e-6 * std::max(1.0, expected)) << n;
    }
    EXPECT_EQ(LOGFACT(-3), 0.0f);
}

TEST(FreqLogFactorial, StirlingWithinItsBoundAndStatuses) {
    for (const float x : {0.5f, 1.0f, 3.0f, 12.5f, 170.0f}) {
        std::int32_t status = -1;
        double r = 0;
        LOGFACTBIG(x, status, r);
        EXPECT_EQ(status, 0);
        // Stirling falls short of ln x! by less than 1/(12x).
        const double gap = std::lgamma(x + 1.0) - r;
        EXPECT_GT(gap, 0.0) << x;
        EXPECT_LT(gap, 1.0 / (12.0 * x)) << x;
    }
    struct Case {
        float x;
        std::int32_t status;
    };
    for (const Case c : {Case{0.0f, 0}, Case{-0.5f, 242}, Case{170.5f, 243}}) {
        std::int32_t status = -1;
        double r = 9;
        LOGFACTBIG(c.x, status, r);
        EXPECT_EQ(status, c.status) << c.x;
        EXPECT_EQ(r, 0.0) << c.x;
    }
}

TEST(FreqLognormal, ConstantRules) {
    struct Case {
        float minimum, smallestPositive;
        bool user;
        float constant;
        bool computable, negative;
        float expected;
    };
    const Case cases[] = {
        {0.0f, 1.0f, false, 7.0f, true, false, 1.0f},   // counts: log10(x + 1)
        {0.0f, 0.2f, false, 7.0f, true, false, 0.1f},   // half the smallest positive
        {0.5f, 0.5f, false, 7.0f, true, false, 0.0f},   // positive: log10(x)
        {0.5f, 0.5f, true, 7.0f, true, false, 0.0f},    // the user's constant dropped
        {0.0f, 3.0f, true, 2.5f, true, false, 2.5f},    // the user's constant
        {0.0f, 3.0f, true, 0.0f, false, false, 0.0f},   // 0 + 0 not positive
        {0.0f, 0.0f, false, 1.0f, false, false, 0.0f},  // all zero
        {-1.0f, 2.0f, false, 1.0f, false, true, 0.0f},  // negative values
    };
    for (const Case& c : cases) {
        const LognormalFit f = lognormalConstant(c.minimum, c.smallestPositive, c.user, c.constant);
        EXPECT_EQ(f.computable, c.computable) << c.minimum << " " << c.smallestPositive;
        EXPECT_EQ(f.negativeValues, c.negative) << c.minimum;
        EXPECT_FLOAT_EQ(f.constant, c.expected) << c.minimum << " " << c.smallestPositive;
    }
}

TEST(FreqClasses, WholeNumberOffsetsFromTheMinimum) {
    const std::vector<float> once = {0, 1, 2, 3, 4, 5};
    const DiscreteClasses a = tabulateClasses(once.data(), 6, 6);
    EXPECT_EQ(discreteClassCount(0.0f, 5.0f), 6.0);
    EXPECT_EQ(a.counts, (std::vector<std::int32_t>{1, 1, 1, 1, 1, 1}));
    EXPECT_EQ(a.values, (std::vector<float>{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(a.above, (std::vector<float>{5, 4, 3, 2, 1, 0}));

    // Minimum 0.3: classes 0, 1, 2, 3 and 1.3 in the second.
    const std::vector<float> frac = {0.3f, 1.3f, 1.3f, 3.3f};
    const DiscreteClasses b = tabulateClasses(frac.data(), 4, 4);
    EXPECT_EQ(b.counts, (std::vector<std::int32_t>{1, 2, 0, 1}));
    EXPECT_EQ(b.values, (std::vector<float>{0, 1, 2, 3}));
    EXPECT_EQ(discreteClassCount(-1e30f, 1e30f), std::round(2e30f * 1.0) + 1.0); // no overflow
}

// Solves n ln(1 + m/k) = sum A_x / (k + x) in double by bisection.
double likelihoodK(const DiscreteClasses& c, int n, double m) {
    const auto f = [&](double k) {
        double s = 0;
        for (int j = 0; j < c.count; ++j)
            s += c.above[static_cast<std::size_t>(j)] / (k + c.values[static_cast<std::size_t>(j)]);
        return n * std::log(1.0 + m / k) - s;
    };
    double lo = 1e-3, hi = 1e4;
    for (int i = 0; i < 200; ++i) {
        const double mid = std::sqrt(lo * hi);
        (f(mid) > 0 ? hi : lo) = mid; // f > 0 above the root for aggregated data
    }
    return std::sqrt(lo * hi);
}

TEST(FreqNegBinomial, MaximumLikelihoodKMatchesAnIndependentSolution) {
    // 0 x10, 1 x5, 2 x3, 3 x2, 5 x2, 8 x1: aggregated (variance > mean).
    std::vector<float> x;
    const std::pair<float, int> counts[] = {{0, 10}, {1, 5}, {2, 3}, {3, 2}, {5, 2}, {8, 1}};
    for (const auto& [v, k] : counts)
        x.insert(x.end(), static_cast<std::size_t>(k), v);
    const int n = static_cast<int>(x.size());
    double mean = 0, var = 0;
    for (float v : x)
        mean += v;
    mean /= n;
    for (float v : x)
        var += (v - mean) * (v - mean);
    var /= n - 1;
    const DiscreteClasses c = tabulateClasses(x.data(), n, 9);
    const float k0 = static_cast<float>(mean * mean / (var - mean));
    const NegBinomialSearch s = negBinomialMaxLikelihood(c, n, static_cast<float>(mean), k0);
    ASSERT_TRUE(s.succeeded);
    EXPECT_NEAR_REL(s.k, likelihoodK(c, n, mean), 2e-4);
}

} // namespace
