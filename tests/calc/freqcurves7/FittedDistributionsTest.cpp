// Statistics, log-factorials, the lognormal constant, class tabulation and
// the maximum-likelihood k, each against hand-worked or independent values.
#include "freqcurves7/FittedDistributions.h"
#include "freqcurves7/VarStats.h"

#include "Tolerance.h"

#include <gtest/gtest.h>

#include <algorithm>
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

TEST(FreqLogFactorial, BigArgumentsExactAndStatuses) {
    // Near zero is where Stirling's formula failed worst (x = 0.0128 was off
    // by more than 1): the routine must hold ln Gamma(x + 1) there too.
    for (const float x : {0.0128f, 0.5f, 1.0f, 3.0f, 12.5f, 170.0f}) {
        std::int32_t status = -1;
        double r = 0;
        LOGFACTBIG(x, status, r);
        EXPECT_EQ(status, 0);
        EXPECT_NEAR(r, std::lgamma(static_cast<double>(x) + 1.0), 1e-12 * std::max(1.0, r)) << x;
    }
    double half = 0;
    std::int32_t status = -1;
    LOGFACTBIG(0.5f, status, half);
    EXPECT_NEAR(half, std::log(std::sqrt(3.14159265358979323846) / 2.0), 1e-14); // (1/2)! = sqrt(pi)/2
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
        {0.0f, 1.0f, false, 7.0f, true, false, 1.0f},  // counts: log10(x + 1)
        {0.0f, 0.2f, false, 7.0f, true, false, 0.1f},  // half the smallest positive
        {0.5f, 0.5f, false, 7.0f, true, false, 0.0f},  // positive: log10(x)
        {0.5f, 0.5f, true, 7.0f, true, false, 0.0f},   // the user's constant dropped
        {0.0f, 3.0f, true, 2.5f, true, false, 2.5f},   // the user's constant
        {0.0f, 3.0f, true, 0.0f, false, false, 0.0f},  // 0 + 0 not positive
        {0.0f, 0.0f, false, 1.0f, false, false, 0.0f}, // all zero
        {-1.0f, 2.0f, false, 1.0f, false, true, 0.0f}, // negative values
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

// The negative binomial mass by its direct formula, with tgamma and plain
// powers (fine while k + x stays below 171).
double directNegBinomial(double n, double m, double k, int x) {
    return std::tgamma(k + x) / (std::tgamma(k) * std::tgamma(x + 1.0)) * std::pow(k / (k + m), k) *
           std::pow(m / (k + m), x) * n;
}

TEST(FreqNegBinomial, ExpectedCountsMatchTheDirectFormulaAndSumToN) {
    // k = 1.0128 is where Stirling's log-factorials gave 13.76 for an
    // expectation of 3.66 at x = 1, and columns summing to nearly 3 n.
    struct Case {
        double k, m;
    };
    const double n = 20.0;
    const int classes = 12;
    for (const Case c : {Case{0.5, 1.7}, Case{1.0128, 3.1}, Case{3.0, 2.4}, Case{20.0, 4.0}}) {
        double sum = 0.0;
        for (int x = 0; x < classes; ++x) {
            const double e = negBinomialExpected(n, c.m, c.k, x);
            EXPECT_NEAR_REL(e, directNegBinomial(n, c.m, c.k, x), 1e-5) << "k " << c.k << " x " << x;
            sum += e;
        }
        // The tail beyond the last class by the recurrence
        // P(x + 1) = P(x) (k + x) / (x + 1) m / (k + m), from P(0) = (k / (k + m))^k.
        double p = std::pow(c.k / (c.k + c.m), c.k), tail = 0.0;
        for (int x = 0; x < 20000; ++x) {
            if (x >= classes)
                tail += p;
            p *= (c.k + x) / (x + 1.0) * c.m / (c.k + c.m);
        }
        EXPECT_NEAR_REL(sum + n * tail, n, 1e-9) << "k " << c.k;
        EXPECT_LT(sum, n) << "k " << c.k;
    }
}

TEST(FreqNegBinomial, HandWorkedExpectations) {
    // k = 1, m = 1 is the geometric distribution with p = 1/2: 20 (1/2)^(x+1).
    // k = 2, m = 2: (1/2)^2 (x + 1) (1/2)^x, times 20.
    struct Case {
        double k, m;
        int x;
        double expected;
    };
    const Case cases[] = {{1, 1, 0, 10.0}, {1, 1, 1, 5.0},  {1, 1, 4, 0.625}, {2, 2, 0, 5.0}, {2, 2, 1, 5.0},
                          {2, 2, 2, 3.75}, {2, 0, 0, 20.0}, {2, 0, 3, 0.0},   {2, 2, -1, 0.0}};
    for (const Case& c : cases)
        EXPECT_NEAR(negBinomialExpected(20.0, c.m, c.k, c.x), c.expected, 1e-12)
            << c.k << " " << c.m << " " << c.x;
}

} // namespace
