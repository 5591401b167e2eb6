#include "calc/Probabilities.h"

#include "Tolerance.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>
#include "BuildPaths.h"

namespace {

using calc::BETACF;
using calc::BETAI;
using calc::LOGGAMMA;
using calc::TPROB;

// Two-tailed probabilities computed from the t density in
// data/tprob_reference.py; they agree with the printed critical values
// (t = 2.228 and 3.169 at 10 df give 0.05 and 0.01).
TEST(ProbabilitiesTest, TProbMatchesStudentTTable) {
    std::ifstream in(std::string(TAVREL_TEST_DATA_DIR) + "/tprob_reference.txt");
    double t, df, expected;
    int rows = 0;
    while (in >> t >> df >> expected) {
        ++rows;
        float p = -1.0f;
        ASSERT_EQ(TPROB(static_cast<float>(t), static_cast<float>(df), p), 0) << t << " " << df;
        EXPECT_NEAR(p, expected, 1e-5) << "t " << t << " df " << df;
    }
    EXPECT_EQ(rows, 14);
}

TEST(ProbabilitiesTest, TProbLimits) {
    float p = -1.0f;
    ASSERT_EQ(TPROB(0.0f, 5.0f, p), 0);
    EXPECT_EQ(p, 1.0f);
    ASSERT_EQ(TPROB(1e20f, 5.0f, p), 0); // x underflows to 0
    EXPECT_EQ(p, 0.0f);
    ASSERT_EQ(TPROB(60.0f, 30.0f, p), 0);
    EXPECT_LT(p, 1e-20f);
    EXPECT_GE(p, 0.0f);

    for (float df : {0.0f, -2.0f}) {
        p = 0.123f;
        EXPECT_EQ(TPROB(2.0f, df, p), 119);
        EXPECT_EQ(p, 0.123f);
    }
}

TEST(ProbabilitiesTest, IncompleteBeta) {
    float r = -1.0f;
    ASSERT_EQ(BETAI(2.0f, 3.0f, 0.0f, r), 0);
    EXPECT_EQ(r, 0.0f);
    ASSERT_EQ(BETAI(2.0f, 3.0f, 1.0f, r), 0);
    EXPECT_EQ(r, 1.0f);
    // I_x(1, 1) = x; I_x(2, 3) = 6x^2 - 8x^3 + 3x^4 (integrating 12 t (1-t)^2).
    ASSERT_EQ(BETAI(1.0f, 1.0f, 0.3f, r), 0);
    EXPECT_NEAR_REL(r, 0.3, 1e-6);
    const double x = 0.4;
    ASSERT_EQ(BETAI(2.0f, 3.0f, 0.4f, r), 0);
    EXPECT_NEAR_REL(r, 6 * x * x - 8 * x * x * x + 3 * x * x * x * x, 1e-5);

    // Symmetry I_x(a,b) + I_(1-x)(b,a) = 1.
    for (float xs : {0.05f, 0.3f, 0.5f, 0.8f, 0.97f}) {
        float left = 0.0f, right = 0.0f;
        ASSERT_EQ(BETAI(2.5f, 7.0f, xs, left), 0);
        ASSERT_EQ(BETAI(7.0f, 2.5f, 1.0f - xs, right), 0);
        EXPECT_NEAR(left + right, 1.0, 1e-6) << xs;
    }

    for (float bad : {-0.01f, 1.01f}) {
        r = 0.5f;
        EXPECT_EQ(BETAI(2.0f, 2.0f, bad, r), 117);
        EXPECT_EQ(r, 0.5f);
    }
}

TEST(ProbabilitiesTest, ContinuedFractionGivesUpAfterOneHundredTerms) {
    // With a and b of a million the fraction needs far more than 100 terms
    // close to x = a/(a+b).
    float cf = 0.0f;
    EXPECT_EQ(BETACF(1e6f, 1e6f, 0.4999f, cf), 118);
    EXPECT_TRUE(std::isfinite(cf));
    EXPECT_GT(cf, 0.0f) << "the last approximant";
    float r = 0.25f;
    EXPECT_EQ(BETAI(1e6f, 1e6f, 0.4999f, r), 118);
    EXPECT_EQ(r, 0.25f);
}

TEST(ProbabilitiesTest, LogGamma) {
    EXPECT_NEAR(LOGGAMMA(1.0f), 0.0, 1e-6);
    EXPECT_NEAR(LOGGAMMA(2.0f), 0.0, 1e-6);
    EXPECT_NEAR_REL(LOGGAMMA(0.5f), 0.5723649429247001, 1e-6);  // ln sqrt(pi)
    EXPECT_NEAR_REL(LOGGAMMA(10.0f), 12.801827480081469, 1e-6); // ln 9!
    EXPECT_NEAR_REL(LOGGAMMA(3.5f), 1.2009736023470743, 1e-6);  // ln(15 sqrt(pi) / 8)
}

} // namespace

// The double tail against R's 2 * pt(-|t|, df) (R 4, printed to ten
// digits), through the single's range and far below it.
TEST(ProbabilitiesTest, DoubleTailMatchesRBeyondTheSinglesRange) {
    const struct {
        double t, df, p;
    } cases[] = {
        {-2.5, 10, 0.03144684424},  {0.3, 3, 0.783763292},        {-1.5, 1000, 0.1339300388},
        {5, 1000, 6.767256365e-07}, {-14, 1000, 8.448804384e-41}, {-40, 1000, 1.047885216e-209},
    };
    for (const auto& c : cases)
        EXPECT_NEAR_REL(calc::TPROBD(c.t, c.df), c.p, 1e-8) << c.t << " " << c.df;
    EXPECT_TRUE(std::isnan(calc::TPROBD(1.0, 0.0)));
}

// The normal two-tailed p against R's 2 * pnorm(-|z|) (printed to ten
// digits), out to where Student's t with 1000 degrees of freedom is already
// several decades away (at 14 it gives 8.4E-41, the normal 1.6E-44).
TEST(ProbabilitiesTest, NormalTwoTailMatchesRIntoTheFarTail) {
    const struct {
        double z, p;
    } cases[] = {
        {0.0, 1.0},
        {1.959963985, 0.05},
        {-2.5, 0.01241933065},
        {6.5, 8.032001168e-11},
        {-14, 1.558707364e-44},
        {28.5265, 5.497429280e-179},
    };
    for (const auto& c : cases)
        EXPECT_NEAR_REL(calc::NORMALTWOTAIL(c.z), c.p, 1e-8) << c.z;
    EXPECT_TRUE(std::isnan(calc::NORMALTWOTAIL(std::nan(""))));
}
