// LU inversion, the two regressions and Kendall's tau against hand-worked
// values and a direct pair count of tau-b.
#include "calc/Regression.h"

#include "TempDir.h"
#include "Tolerance.h"
#include "calc/TextFile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <vector>

namespace {

class InWorkFolder : public ::testing::Test {
  protected:
    // The old folder is saved before the move, because TearDown needs it to get back. A failed
    // open is fatal here, so the test body does not run without a report file.
    void SetUp() override {
        previous_ = std::filesystem::current_path();
        std::filesystem::current_path(dir_.path());
        ASSERT_TRUE(out_.open("RESULT.TXT", calc::TextFile::Mode::Write));
    }
    // Runs before the members are destroyed: the report is closed and the process has left the
    // folder by the time dir_ goes. Windows refuses to delete an open file or the current folder.
    void TearDown() override {
        out_.close();
        std::filesystem::current_path(previous_);
    }
    // Closing first puts buffered text on disk before the bytes are read. TearDown closes once
    // more, so closing twice has to be harmless.
    std::string result() {
        out_.close();
        return testsupport::readFileBytes(dir_.file("RESULT.TXT"));
    }
    std::string errorFile() const { return testsupport::readFileBytes(dir_.file("TAVREL.ERR")); }

    testsupport::TempDir dir_;
    std::filesystem::path previous_;
    calc::TextFile out_;
};

using LuTest = InWorkFolder;
using RegressionTest = InWorkFolder;
using KendallTest = InWorkFolder;

// Compared with the whole of TAVREL.ERR, byte for byte, so the CR LF ending counts and a second
// message in the file would fail the test.
const char* const SingularText =
    "Cannot solve weighted least squares (singular matrix). Please check contents of matrices.\r\n";

TEST_F(LuTest, InversesOfSmallMatrices) {
    struct Case {
        const char* what;
        int n;
        std::vector<double> a;       // column by column
        std::vector<double> inverse; // column by column
    };
    // Read down the columns: {4, 2, 7, 6} is [[4,7],[2,6]] with determinant 24 - 14 = 10, so the
    // inverse is [[0.6,-0.7],[-0.2,0.4]]. The third case has 0 in the first pivot place and can be
    // inverted only after a row exchange.
    const Case cases[] = {
        {"1 x 1", 1, {4.0}, {0.25}},
        {"2 x 2", 2, {4, 2, 7, 6}, {0.6, -0.2, -0.7, 0.4}},
        {"zero above a non-zero entry", 2, {0, 1, 1, 0}, {0, 1, 1, 0}},
        // [[2,1,0],[0,1,3],[1,0,1]]: determinant 5, adjugate [[1,-1,3],[3,2,-6],[-1,1,2]].
        {"3 x 3", 3, {2, 0, 1, 1, 1, 0, 0, 3, 1}, {0.2, 0.6, -0.2, -0.2, 0.4, 0.2, 0.6, -1.2, 0.4}},
    };
    for (const Case& c : cases) {
        // The inverse replaces the matrix in place, so the call works on a copy of the case.
        std::vector<double> a = c.a;
        std::int32_t status = -1;
        ASSERT_EQ(calc::MATINVERSE(a.data(), c.n, c.n, status), 0) << c.what;
        for (std::size_t i = 0; i < a.size(); ++i)
            EXPECT_NEAR(a[i], c.inverse[i], 1e-14) << c.what << " element " << i;
    }
}

TEST_F(LuTest, LaterRowWinsPivotTies) {
    // Both rows scale to 1 and offer 1 in column 1: the later row pivots.
    std::vector<double> a{1, 1, 0, 1};
    std::vector<std::int32_t> index(2);
    std::int32_t sign = 0;
    std::int32_t status = -1;
    ASSERT_EQ(calc::LUDECOMP(a.data(), 2, 2, index.data(), sign, status), 0);
    // Pivot rows are numbered from 1: the 2 says that row two was taken for column 1. That single
    // exchange turns the sign to -1.
    EXPECT_EQ(index[0], 2);
    EXPECT_EQ(sign, -1);
}

TEST_F(LuTest, SingularMatricesFailWith102) {
    struct Case {
        const char* what;
        int n;
        std::vector<double> a;
    };
    // In {1, 2, 2, 4} the second row is twice the first, so eliminating column 1 leaves 4 - 2 * 2
    // = 0 as the next pivot. In the 3 x 3 case the third column is twice the second minus the
    // first.
    const Case cases[] = {
        {"zero 1 x 1", 1, {0.0}},
        {"row of zeros", 2, {1, 0, 2, 0}},
        {"dependent rows (zero pivot during elimination)", 2, {1, 2, 2, 4}},
        {"dependent 3 x 3", 3, {1, 2, 3, 4, 5, 6, 7, 8, 9}},
    };
    for (const Case& c : cases) {
        std::vector<double> a = c.a;
        // Starts as success, so the 102 expected below must have been stored by the call as well
        // as returned.
        std::int32_t status = 0;
        EXPECT_EQ(calc::MATINVERSE(a.data(), c.n, c.n, status), calc::SingularMatrix) << c.what;
        EXPECT_EQ(status, calc::SingularMatrix) << c.what;
    }
}

TEST_F(RegressionTest, UnweightedFitsByHand) {
    // y = 2 x1 + 3 x2 exactly.
    {
        // Three observations of two predictors, one column after the other: x1 = (1, 0, 1) and x2
        // = (0, 1, 1).
        const std::vector<float> x{1, 0, 1, 0, 1, 1};
        const std::vector<float> y{2, 3, 5};
        std::vector<float> b(2);
        float sst = 0, ssr = 0, r2 = 0;
        std::int32_t status = -1;
        ASSERT_EQ(calc::WREGRESS2(y.data(), x.data(), 3, 2, b.data(), sst, ssr, r2, status), 0);
        EXPECT_NEAR_REL(b[0], 2.0, 1e-6);
        EXPECT_NEAR_REL(b[1], 3.0, 1e-6);
        // Sums of squares are taken about zero, not about the mean, as the model has no intercept:
        // 4 + 9 + 25 = 38. The fit is exact, so the regression sum equals the total.
        EXPECT_NEAR_REL(sst, 38.0, 1e-6);
        EXPECT_NEAR_REL(ssr, 38.0, 1e-6);
        EXPECT_NEAR_REL(r2, 1.0, 1e-6);
    }
    // One predictor (1,2,3), y = (1,2,2): b = 11/14, sst = 9, ssr = 121/14.
    {
        // b is x'y / x'x = (1 + 4 + 6) / (1 + 4 + 9) = 11/14, the regression sum is b * 11 =
        // 121/14, and r2 is that over 9, or 121/126.
        const std::vector<float> x{1, 2, 3};
        const std::vector<float> y{1, 2, 2};
        float b = 0, sst = 0, ssr = 0, r2 = 0;
        std::int32_t status = -1;
        ASSERT_EQ(calc::WREGRESS2(y.data(), x.data(), 3, 1, &b, sst, ssr, r2, status), 0);
        EXPECT_NEAR_REL(b, 11.0 / 14.0, 1e-6);
        EXPECT_NEAR_REL(sst, 9.0, 1e-6);
        EXPECT_NEAR_REL(ssr, 121.0 / 14.0, 1e-6);
        EXPECT_NEAR_REL(r2, 121.0 / 126.0, 1e-6);

        // Unit weights: same coefficient, last output 1 - r2.
        const std::vector<float> w{1, 1, 1};
        float bw = 0, sstw = 0, ssrw = 0, q = 0;
        ASSERT_EQ(calc::WREGRESS(y.data(), x.data(), 3, 1, w.data(), &bw, sstw, ssrw, q, status), 0);
        // Exact equality is intended: multiplying by a weight of 1 adds no rounding, so both
        // routines must arrive at the same single-precision number.
        EXPECT_EQ(bw, b);
        // The tolerance is ten times wider than for r2, because 1 - 121/126 leaves about 0.04 and
        // the subtraction magnifies the relative rounding error some 25 times.
        EXPECT_NEAR_REL(q, 5.0 / 126.0, 1e-5);
    }
}

TEST_F(RegressionTest, WeightedFitByHand) {
    // X'WX = 1 + 8 + 9 = 18, X'Wy = 1 + 8 + 6 = 15: b = 5/6; sst = sum w y^2
    // = 13; ssr = b sum x y = 55/6; q = (13 - 55/6)/13 = 23/78.
    const std::vector<float> x{1, 2, 3};
    const std::vector<float> y{1, 2, 2};
    // The double weight on the middle row is what separates this fit from the unweighted one,
    // which gives 11/14 on the same data instead of 5/6.
    const std::vector<float> w{1, 2, 1};
    float b = 0, sst = 0, ssr = 0, q = 0;
    std::int32_t status = -1;
    ASSERT_EQ(calc::WREGRESS(y.data(), x.data(), 3, 1, w.data(), &b, sst, ssr, q, status), 0);
    EXPECT_NEAR_REL(b, 5.0 / 6.0, 1e-6);
    EXPECT_NEAR_REL(sst, 13.0, 1e-6);
    EXPECT_NEAR_REL(ssr, 55.0 / 6.0, 1e-6);
    EXPECT_NEAR_REL(q, 23.0 / 78.0, 1e-5);
}

// On the diagonal of X'X the first predictor has about 3.9e-7 and the second 3e9. A singularity
// check by absolute pivot size would take the first for a column of zeros, so the check has to be
// relative to each predictor's own scale.
TEST_F(RegressionTest, PredictorsOfVeryDifferentScaleAreNotCollinear) {
    // Columns in units 1e-4 and 1e4 apart; y = 3e4 x1 + 2e-4 x2 exactly.
    const std::vector<float> x{1e-4f, 2e-4f, 3e-4f, 5e-4f, 4e4f, 1e4f, 3e4f, 2e4f};
    std::vector<float> y(4);
    // Both terms have similar size, 3 + 8 in the first row, so an error in either coefficient
    // would show. The sums are rounded to single precision, hence the wider 1e-4 below.
    for (int i = 0; i < 4; ++i)
        y[i] = 3e4f * x[i] + 2e-4f * x[4 + i];
    std::vector<float> b(2);
    float sst = 0, ssr = 0, r2 = 0;
    std::int32_t status = -1;
    ASSERT_EQ(calc::WREGRESS2(y.data(), x.data(), 4, 2, b.data(), sst, ssr, r2, status), 0);
    EXPECT_NEAR_REL(b[0], 3e4, 1e-4);
    EXPECT_NEAR_REL(b[1], 2e-4, 1e-4);
}

// With y all zero the fit measure would be 0/0. Both routines must return 0 for it, including the
// weighted one, whose last output is otherwise 1 - r2.
TEST_F(RegressionTest, ZeroResponseGivesZeroFitMeasures) {
    const std::vector<float> x{1, 2, 3};
    const std::vector<float> y{0, 0, 0};
    const std::vector<float> w{1, 2, 3};
    float b = -1, sst = -1, ssr = -1, last = -1;
    std::int32_t status = -1;
    ASSERT_EQ(calc::WREGRESS2(y.data(), x.data(), 3, 1, &b, sst, ssr, last, status), 0);
    EXPECT_EQ(sst, 0.0f);
    EXPECT_EQ(last, 0.0f);
    ASSERT_EQ(calc::WREGRESS(y.data(), x.data(), 3, 1, w.data(), &b, sst, ssr, last, status), 0);
    EXPECT_EQ(last, 0.0f);
}

TEST_F(RegressionTest, SingularNormalEquationsAreReported) {
    struct Case {
        const char* what;
        std::vector<float> x; // 4 rows, 3 columns
        std::vector<float> w;
    };
    // The second case is singular only through its weights: x2 = (5, 0, 0, 0) is not a zero
    // column, but its one non-zero entry has weight 0.
    const Case cases[] = {
        {"a predictor of zeros", {1, 2, 3, 4, 0, 0, 0, 0, 4, 1, 3, 2}, {1, 1, 1, 1}},
        {"a predictor zero wherever the weight is not", {1, 2, 3, 4, 5, 0, 0, 0, 4, 1, 3, 2}, {0, 1, 1, 1}},
        {"collinear predictors: x3 = x1 + x2", {1, 2, 3, 4, 2, 0, 1, 5, 3, 2, 4, 9}, {1, 1, 1, 1}},
        {"collinear predictors: x2 = 2.5 x1", {1, 2, 3, 4, 2.5f, 5, 7.5f, 10, 4, 1, 3, 2}, {1, 1, 1, 1}},
    };
    const std::vector<float> y{1, 3, 2, 5};
    for (const Case& c : cases) {
        std::vector<float> b(3);
        float sst = 0, ssr = 0, last = 0;
        std::int32_t status = 0;
        // Removed before each call so that the comparison sees the message of that call alone.
        // Removing a file that does not exist is not an error, as on the first pass.
        std::filesystem::remove(dir_.file("TAVREL.ERR"));
        EXPECT_EQ(calc::WREGRESS(y.data(), c.x.data(), 4, 3, c.w.data(), b.data(), sst, ssr, last, status),
                  102)
            << c.what;
        EXPECT_EQ(errorFile(), SingularText) << c.what;
        // Skips the case with a leading zero weight, since without weights its predictors are
        // independent and the unweighted fit would succeed.
        if (c.w[0] == 1.0f) {
            std::filesystem::remove(dir_.file("TAVREL.ERR"));
            EXPECT_EQ(calc::WREGRESS2(y.data(), c.x.data(), 4, 3, b.data(), sst, ssr, last, status), 102)
                << c.what;
            EXPECT_EQ(errorFile(), SingularText) << c.what;
        }
    }
}

// Kendall's tau-b by direct count of concordant and discordant pairs.
double tauB(const std::vector<float>& x, const std::vector<float>& y) {
    double concordant = 0, discordant = 0, tiedX = 0, tiedY = 0, pairs = 0;
    for (std::size_t i = 0; i < x.size(); ++i)
        for (std::size_t j = i + 1; j < x.size(); ++j) {
            pairs += 1;
            // The product is positive when x and y move the same way, negative when they move
            // oppositely, and zero for a tie in either, which then counts as neither.
            const double s = (x[i] - x[j]) * (y[i] - y[j]);
            if (x[i] == x[j])
                tiedX += 1;
            // Not an else branch: a pair tied in both vectors has to be taken out of both factors
            // of the denominator.
            if (y[i] == y[j])
                tiedY += 1;
            if (s > 0)
                concordant += 1;
            else if (s < 0)
                discordant += 1;
        }
    // Vectors without an untied pair give 0/0 here, so this count cannot serve as reference for
    // the zero-denominator cases.
    return (concordant - discordant) / std::sqrt((pairs - tiedX) * (pairs - tiedY));
}

TEST_F(KendallTest, MatchesTauB) {
    struct Case {
        const char* what;
        std::vector<float> x;
        std::vector<float> y;
        double expected; // hand-worked
    };
    // For the ties in y, 2 of the 10 pairs are tied and the other 8 are concordant: 8 / sqrt(10 *
    // 8).
    const Case cases[] = {
        {"identical", {1, 2, 3, 4, 5}, {1, 2, 3, 4, 5}, 1.0},
        {"reversed", {1, 2, 3, 4, 5}, {5, 4, 3, 2, 1}, -1.0},
        {"6 concordant, 4 discordant", {1, 2, 3, 4, 5}, {3, 1, 4, 5, 2}, 0.2},
        {"ties in y only", {1, 2, 3, 4, 5}, {1, 1, 2, 2, 3}, 8.0 / std::sqrt(80.0)},
        {"ties in x only (vectors exchanged)", {1, 1, 2, 2, 3}, {1, 2, 3, 4, 5}, 8.0 / std::sqrt(80.0)},
        // In x order y runs 2,2,3,3,1,1: 4 concordant, 8 discordant, 3 pairs tied in y.
        {"unsorted, ties in y, mixed signs",
         {4, 1, 6, 3, 5, 2},
         {3, 2, 1, 3, 1, 2},
         -4.0 / std::sqrt(15.0 * 12.0)},
    };
    for (const Case& c : cases) {
        // The hand value first confirms the pair count itself, which the long-vector test then
        // relies on as its only reference.
        const double direct = tauB(c.x, c.y);
        EXPECT_NEAR(direct, c.expected, 1e-12) << c.what << ": the hand value";
        std::vector<float> x = c.x;
        std::vector<float> y = c.y;
        float tau = 99;
        std::int32_t status = -1;
        ASSERT_EQ(calc::KENDALL(x.data(), y.data(), tau, static_cast<std::int32_t>(x.size()), status, out_),
                  0);
        EXPECT_NEAR(tau, c.expected, 1e-6) << c.what;
    }
    // Ordinary ties must leave no note in the report. This stays after the loop because reading
    // the report closes it.
    EXPECT_EQ(result(), "");
}

TEST_F(KendallTest, LongVectorsMatchTauB) {
    std::uint32_t state = 5;
    auto next = [&] {
        // Unsigned overflow wraps by definition, so the sequence is repeatable. The upper 16 bits
        // are used because the low bits of such a generator repeat after a short cycle.
        state = state * 1664525u + 1013904223u;
        return static_cast<int>(state >> 16);
    };
    std::vector<float> x(300);
    std::vector<float> y(300);
    for (std::size_t i = 0; i < x.size(); ++i) {
        // 7 and 300 have no common factor, so the values are a permutation of 0 to 299: i = 43
        // gives 301 % 300 = 1.
        x[i] = static_cast<float>(i * 7 % 300);                               // distinct
        y[i] = static_cast<float>(next() % 20) + 0.01f * x[i] * (next() % 2); // ties and some trend
    }
    const double expected = tauB(x, y);
    float tau = 0;
    std::int32_t status = -1;
    ASSERT_EQ(calc::KENDALL(x.data(), y.data(), tau, 300, status, out_), 0);
    EXPECT_NEAR(tau, expected, 1e-6);
}

TEST_F(KendallTest, ZeroDenominatorSetsTauToZeroWithANote) {
    struct Case {
        const char* what;
        std::vector<float> x;
        std::vector<float> y;
    };
    // With all x equal the 6 pairs are all tied in x, so that factor is 6 - 6 = 0; a single value
    // has no pairs at all.
    const Case cases[] = {
        {"all x equal", {2, 2, 2, 2}, {1, 2, 3, 4}},
        {"a single value", {1}, {3}},
    };
    for (const Case& c : cases) {
        // The previous pass closed the report by reading it. Each case needs it open and empty
        // again, as the note is compared with the whole file.
        out_.close();
        ASSERT_TRUE(out_.open("RESULT.TXT", calc::TextFile::Mode::Write));
        std::vector<float> x = c.x;
        std::vector<float> y = c.y;
        // Lies outside the range -1 to 1, so a tau left unset could not pass for a result.
        float tau = 99;
        std::int32_t status = -1;
        ASSERT_EQ(calc::KENDALL(x.data(), y.data(), tau, static_cast<std::int32_t>(x.size()), status, out_),
                  0)
            << c.what;
        EXPECT_EQ(tau, 0.0f) << c.what;
        EXPECT_EQ(result(),
                  " Attempt to divide by zero in Kendall correlation.    Coefficient set to zero.\r\n")
            << c.what;
    }
}

} // namespace
