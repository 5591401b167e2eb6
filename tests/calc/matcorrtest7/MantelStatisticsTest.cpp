// The Mantel statistics checked against hand-worked values and test-side
// double-precision references (exact enumeration of all relabellings).
#include "matcorrtest7/MantelStatistics.h"
#include "matcorrtest7/PermutationSweep.h"

#include "CalcRunFixture.h"
#include "GoldenText.h"
#include "MantelInputs.h"
#include "Tolerance.h"
#include "calc/Random.h"
#include "calc/TextFile.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <set>

namespace {

using namespace matcorrtest;
using mantel_test::Rows;
using mantel_test::Triangle;

// Places element (i, j) at index i + j * n, so with n = 3 element (2, 1) lands at index 5. The
// column count is taken from the number of rows, so m must be square; a shorter row would be read
// past its end.
std::vector<float> columnMajor(const Rows& m) {
    const std::size_t n = m.size();
    std::vector<float> v(n * n);
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = 0; j < n; ++j)
            v[i + j * n] = static_cast<float>(m[i][j]);
    return v;
}

// Small integer-valued distances so that single-precision storage is exact.
Triangle integerTriangle(std::size_t n, unsigned seed) {
    // A fixed seed repeats the same triangle on one standard library, but the mapping done by
    // uniform_int_distribution may differ between libraries. The tests therefore compute their
    // expected values from the triangle and do not quote its entries.
    std::mt19937 gen(seed);
    std::uniform_int_distribution<int> d(1, 9);
    Triangle t(n * (n - 1) / 2);
    for (double& v : t)
        v = d(gen);
    return t;
}

class MantelStatisticsTest : public testsupport::CalcRunFixture {};

// d(2,1) = 1, d(3,1) = 2, d(3,2) = 3: S = 2(1+2+3) = 12, Q = P = 2(1+4+9) = 28,
// row sums 3, 4, 5 so RR = CC = RC = 50, and W = 144 + 56 - 100 - 100 = 0 (no
// four distinct units among three).
TEST_F(MantelStatisticsTest, SumsOfASymmetricMatrixWorkedByHand) {
    std::vector<float> m = columnMajor(mantel_test::fullFrom({1, 2, 3}, 3));
    MantelSums s;
    std::vector<double> rows, cols;
    std::int32_t st = -1;
    ASSERT_EQ(MANTELSTAT(3, m.data(), s, rows, cols, 0, st), 0);
    // Small whole numbers are exact in float and double, which is why these sums can be compared
    // without a tolerance.
    EXPECT_EQ(s.S, 12);
    EXPECT_EQ(s.Q, 28);
    EXPECT_EQ(s.P, 28);
    EXPECT_EQ(s.RR, 50);
    EXPECT_EQ(s.CC, 50);
    EXPECT_EQ(s.RC, 50);
    EXPECT_EQ(s.S2, 144);
    // The three differences are RR - Q, CC - Q and RC - P, here 50 - 28 = 22 each.
    EXPECT_EQ(s.RRmQ, 22);
    EXPECT_EQ(s.CCmQ, 22);
    EXPECT_EQ(s.RCmP, 22);
    EXPECT_EQ(s.W, 0);
    EXPECT_EQ(rows, (std::vector<double>{3, 4, 5}));
}

// M = [1 2; 3 4]: S 10, Q 30, P = 1 + 2*3 + 3*2 + 16 = 29, rows 3 and 7
// (RR 58), columns 4 and 6 (CC 52), RC = 12 + 42 = 54,
// W = 100 + 30 + 29 - 58 - 52 - 108 = -59.
TEST_F(MantelStatisticsTest, SumsOfAnAsymmetricMatrixKeepRowsAndColumnsApart) {
    std::vector<float> m = {1, 3, 2, 4}; // column by column
    MantelSums s;
    std::vector<double> rows, cols;
    std::int32_t st = -1;
    ASSERT_EQ(MANTELSTAT(2, m.data(), s, rows, cols, 0, st), 0);
    EXPECT_EQ(s.S, 10);
    EXPECT_EQ(s.Q, 30);
    EXPECT_EQ(s.P, 29);
    // Unequal row and column sums make a mix-up visible: reading the array row by row would
    // exchange 58 and 52, while S, Q and P would stay the same.
    EXPECT_EQ(s.RR, 58);
    EXPECT_EQ(s.CC, 52);
    EXPECT_EQ(s.RC, 54);
    // W is S2 + Q + P - RR - CC - 2 RC. It amounts to a sum over four distinct units when the
    // diagonal is zero; here the diagonal holds 1 and 4, so the result is not 0 although there are
    // just two units.
    EXPECT_EQ(s.W, -59);
}

// Lower triangle {1, 2, 3}: mean 2, sd 1, so d -> d - 2 and the diagonal
// becomes -2, which the sums then include.
TEST_F(MantelStatisticsTest, StandardizingUsesTheLowerTriangleAndShiftsTheDiagonal) {
    std::vector<float> m = columnMajor(mantel_test::fullFrom({1, 2, 3}, 3));
    MantelSums s;
    std::vector<double> rows, cols;
    std::int32_t st = -1;
    // The flag 1 asks for standardizing, which overwrites m in place. The sd divides by one less
    // than the number of distances: (1 + 0 + 1) / 2 = 1.
    ASSERT_EQ(MANTELSTAT(3, m.data(), s, rows, cols, 1, st), 0);
    const std::vector<float> expected = {-2, -1, 0, -1, -2, 1, 0, 1, -2};
    EXPECT_EQ(m, expected);
    // The off-diagonal values -1, 0 and 1 cancel, leaving three diagonal entries of -2. Q is 2(1 +
    // 0 + 1) + 3 * 4 = 16.
    EXPECT_EQ(s.S, -6);
    EXPECT_EQ(s.Q, 16);
}

// Six equal distances have an sd of 0, which cannot be divided by; the refusal shows both in the
// return code and in the error text.
TEST_F(MantelStatisticsTest, ConstantMatrixCannotBeStandardized) {
    std::vector<float> m = columnMajor(mantel_test::fullFrom({2, 2, 2, 2, 2, 2}, 4));
    MantelSums s;
    std::vector<double> rows, cols;
    std::int32_t st = 0;
    EXPECT_EQ(MANTELSTAT(4, m.data(), s, rows, cols, 1, st), 26);
    EXPECT_NE(errorText().find("Zero variance in one or more variables;"), std::string::npos);
}

// The moments agree with the full enumeration of all n! relabellings.
TEST_F(MantelStatisticsTest, MomentsEqualExactEnumeration) {
    // Enumeration visits 24, 120 and 720 orders, so n has to stay small. Four is the smallest size
    // at which two distances can have no unit in common.
    for (std::size_t n : {4u, 5u, 6u}) {
        SCOPED_TRACE(n);
        const Rows a = mantel_test::fullFrom(integerTriangle(n, 11 + n), n);
        const Rows b = mantel_test::fullFrom(integerTriangle(n, 97 + n), n);
        std::vector<float> fa = columnMajor(a), fb = columnMajor(b);
        MantelSums sa, sb;
        std::vector<double> rows, cols;
        std::int32_t st = 0;
        ASSERT_EQ(MANTELSTAT(static_cast<std::int32_t>(n), fa.data(), sa, rows, cols, 0, st), 0);
        ASSERT_EQ(MANTELSTAT(static_cast<std::int32_t>(n), fb.data(), sb, rows, cols, 0, st), 0);
        double expected = 0, variance = 0, mean = 0, var = 0;
        // The moments come from the two sets of sums alone, without the matrices. S counts both
        // halves of a symmetric matrix while Z runs over i > j, so the mean equals S_a * S_b /
        // (2n(n - 1)); two matrices with S = 12 and n = 3 would give 144 / 12 = 12.
        MANTELMOMENTS(sa, sb, static_cast<std::int32_t>(n), expected, variance);
        mantel_test::enumerateZ(a, b, mean, var);
        EXPECT_NEAR_REL(expected, mean, 1e-12);
        // The tolerance is wider than for the mean because the reference variance is a difference
        // of two large numbers, ss / count - mean * mean, and loses digits in the subtraction.
        EXPECT_NEAR_REL(variance, var, 1e-9);
    }
}

TEST_F(MantelStatisticsTest, DistPearsonIsPearsonOfTheLowerTriangles) {
    const std::size_t n = 7;
    const Triangle ta = integerTriangle(n, 3), tb = integerTriangle(n, 4);
    std::vector<float> a = columnMajor(mantel_test::fullFrom(ta, n)),
                       b = columnMajor(mantel_test::fullFrom(tb, n));
    // Starting outside [-1, 1] makes a result that was never written fail the comparison.
    float r = 9;
    std::int32_t st = -1;
    ASSERT_EQ(DISTPEARSON(a.data(), b.data(), r, 7, st), 0);
    // The result is a float, so it can match the double reference to about seven digits at best.
    EXPECT_NEAR_REL(r, mantel_test::pearson(ta, tb), 1e-6);
    ASSERT_EQ(DISTPEARSON(a.data(), a.data(), r, 7, st), 0);
    EXPECT_EQ(r, 1.0f);
}

TEST_F(MantelStatisticsTest, DistPearsonRefusesWhatHasNoCorrelation) {
    struct Case {
        std::int32_t n;
        std::int32_t code;
        const char* message;
    };
    std::vector<float> constant = columnMajor(mantel_test::fullFrom({3, 3, 3, 3, 3, 3}, 4));
    std::vector<float> other = columnMajor(mantel_test::fullFrom({1, 2, 3, 4, 5, 6}, 4));
    // With n = 1 the lower triangle has 1 * 0 / 2 = 0 entries, so the same constant matrix must be
    // reported as empty (63) and not as having zero variance (26).
    for (const Case& c : {Case{4, 26, "Zero variance in one or more variables;"},
                          Case{1, 63, "Empty variables; attempt to divide by zero."}}) {
        float r = 5;
        std::int32_t st = 0;
        EXPECT_EQ(DISTPEARSON(constant.data(), other.data(), r, c.n, st), c.code);
        // A refusal here sets r to 0, replacing the 5 it started with. PARTIALR differs: it leaves
        // r as it was.
        EXPECT_EQ(r, 0.0f);
        EXPECT_NE(errorText().find(c.message), std::string::npos) << errorText();
    }
}

TEST_F(MantelStatisticsTest, PartialCorrelationWorkedByHand) {
    calc::TextFile out;
    ASSERT_TRUE(out.open("RESULT.TXT", calc::TextFile::Mode::Write));
    struct Case {
        float rAB, rAC, rBC, expected;
    };
    // (0.5 - 0.25) / 0.75 = 1/3; (0.6 - 0.06) / sqrt(0.91 * 0.96) = 0.577747;
    // (-0.2 - 0.4*0.7) / sqrt(0.84 * 0.51) = -0.733359.
    for (const Case& c : {Case{0.5f, 0.5f, 0.5f, 0.333333f}, Case{0.6f, 0.3f, 0.2f, 0.577747f},
                          Case{-0.2f, 0.4f, 0.7f, -0.733359f}}) {
        float r = 0;
        std::int32_t st = -1;
        // The value is (rAB - rAC * rBC) / sqrt((1 - rAC^2)(1 - rBC^2)). The tolerance covers the
        // six-decimal rounding of the expected values and float precision.
        ASSERT_EQ(PARTIALR(c.rAB, c.rAC, c.rBC, r, out, st), 0);
        EXPECT_NEAR(r, c.expected, 2e-6);
    }
}

TEST_F(MantelStatisticsTest, PartialCorrelationRefusesBoundsAndIdenticalMatrices) {
    {
        // The inner block ends the life of the output file object before RESULT.TXT is read back
        // below.
        calc::TextFile out;
        ASSERT_TRUE(out.open("RESULT.TXT", calc::TextFile::Mode::Write));
        float r = 7;
        std::int32_t st = 0;
        EXPECT_EQ(PARTIALR(0.2f, 1.01f, 0.1f, r, out, st), 257);
        EXPECT_EQ(r, 7.0f);
        EXPECT_NE(errorText().find("Correlation coefficient is out of bounds."), std::string::npos);
        // A correlation of exactly 1 passes the bounds check and is refused by the separate test
        // for identical matrices, with its own code.
        EXPECT_EQ(PARTIALR(1.0f, 0.3f, 0.1f, r, out, st), 258);
        EXPECT_EQ(r, 7.0f);
    }
    // The whole file is compared, so this also shows that the out-of-bounds refusal wrote nothing
    // to it. The file splits the message over two lines, whereas the error text joins them with a
    // space.
    EXPECT_EQ(testsupport::textLines(read("RESULT.TXT")),
              (std::vector<std::string>{"", "", "Two matrices are essentially identical.",
                                        "Check selection of file names."}));
    EXPECT_NE(errorText().find("Two matrices are essentially identical. Check selection of file names."),
              std::string::npos);
}

// Every one of the 24 orders of four units is drawn equally often: the
// chi-square statistic over 24,000 draws stays below 49.73, the 0.001 point
// of chi-square with 23 degrees of freedom.
TEST_F(MantelStatisticsTest, RelabellingsOfFourUnitsAreUniform) {
    // The generator state is global; resetting it keeps draws made by earlier tests from changing
    // this sequence.
    calc::RANDSTATE = calc::RandState{};
    std::int32_t seed = -1234, s1 = 0, s2 = 0, s3 = 0;
    calc::UNIFRAND(seed, s1, s2, s3);
    std::map<std::vector<std::int32_t>, int> counts;
    std::int32_t perm[4], work[4];
    const int draws = 24000;
    for (int k = 0; k < draws; ++k) {
        PERMUTEDIST(perm, work, 4, s1, s2, s3);
        ++counts[std::vector<std::int32_t>(perm, perm + 4)];
    }
    // This must come before the chi-square sum: an order that was never drawn has no map entry, so
    // its contribution of 1000 would be missing from the statistic.
    ASSERT_EQ(counts.size(), 24u);
    double chi2 = 0;
    for (const auto& [p, c] : counts) {
        EXPECT_EQ(std::set<std::int32_t>(p.begin(), p.end()).size(), 4u);
        // The expected count is 24000 / 24 = 1000; an order drawn 1050 times adds 2500 / 1000 =
        // 2.5.
        chi2 += (c - 1000.0) * (c - 1000.0) / 1000.0;
    }
    EXPECT_LT(chi2, 49.73);
}

// With an odd number of units the observed order itself must be reachable,
// along with the orders of both parities.
TEST_F(MantelStatisticsTest, RelabellingsOfThreeUnitsReachBothParities) {
    calc::RANDSTATE = calc::RandState{};
    std::int32_t seed = -77, s1 = 0, s2 = 0, s3 = 0;
    calc::UNIFRAND(seed, s1, s2, s3);
    std::set<std::vector<std::int32_t>> seen;
    std::int32_t perm[3], work[3];
    // Six orders share 600 draws, about 100 each, so a reachable order is very unlikely to be
    // missed.
    for (int k = 0; k < 600; ++k) {
        PERMUTEDIST(perm, work, 3, s1, s2, s3);
        seen.insert(std::vector<std::int32_t>(perm, perm + 3));
    }
    EXPECT_EQ(seen.size(), 6u);
    EXPECT_TRUE(seen.count({0, 1, 2}));
}

TEST_F(MantelStatisticsTest, PermutedSumsGatherThroughTheIndexVector) {
    const std::size_t n = 9;
    const Rows x = mantel_test::fullFrom(integerTriangle(n, 5), n);
    const Triangle y = integerTriangle(n, 6), c = integerTriangle(n, 7);
    std::vector<float> fx = columnMajor(x), fy(y.begin(), y.end()), fc(c.begin(), c.end());
    const std::vector<std::int32_t> perm = {3, 0, 8, 5, 1, 7, 2, 6, 4};
    double expectY = 0, expectC = 0, identityY = 0;
    std::size_t k = 0;
    for (std::size_t i = 1; i < n; ++i)
        for (std::size_t j = 0; j < i; ++j, ++k) {
            // Just X is relabelled; y and c stay in packed order. The first term has i = 1, j = 0
            // and so takes x[0][3] * y[0].
            expectY += x[perm[i]][perm[j]] * y[k];
            expectC += x[perm[i]][perm[j]] * c[k];
            identityY += x[i][j] * y[k];
        }
    double sy = 0, sc = 0;
    permutedCrossSums(fx.data(), 9, perm.data(), fy.data(), nullptr, sy, sc);
    EXPECT_EQ(sy, expectY);
    permutedCrossSums(fx.data(), 9, perm.data(), fy.data(), fc.data(), sy, sc);
    EXPECT_EQ(sy, expectY);
    EXPECT_EQ(sc, expectC);
    // A null index vector stands for the observed order, and a null third matrix leaves its sum
    // out of the check.
    permutedCrossSums(fx.data(), 9, nullptr, fy.data(), nullptr, sy, sc);
    EXPECT_EQ(sy, identityY);
    std::vector<float> packed(n * (n - 1) / 2);
    packLowerTriangle(fx.data(), 9, packed.data());
    // Packing X first and taking a plain dot product must give the same sum as the unpermuted
    // pass.
    EXPECT_EQ(packedDot(packed.data(), fy.data(), static_cast<std::int64_t>(packed.size())), identityY);
}

// X is read row by row, so an asymmetric X contributes X(perm[i], perm[j])
// and not its mirror element.
TEST_F(MantelStatisticsTest, PermutedSumsOfAnAsymmetricMatrixTakeRowThenColumn) {
    const std::size_t n = 6;
    std::mt19937 gen(3);
    std::uniform_int_distribution<int> d(0, 9);
    Rows x(n, std::vector<double>(n));
    for (auto& row : x)
        for (double& v : row)
            v = d(gen);
    const Triangle y = integerTriangle(n, 8);
    std::vector<float> rowsOfX(n * n), fy(y.begin(), y.end());
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = 0; j < n; ++j)
            rowsOfX[j + i * n] = static_cast<float>(x[i][j]);
    // The first term reads x[2][4], stored at 4 + 2 * 6 = 16; its mirror x[4][2] is at 26.
    const std::vector<std::int32_t> perm = {4, 2, 5, 0, 3, 1};
    double expected = 0, mirrored = 0;
    std::size_t k = 0;
    for (std::size_t i = 1; i < n; ++i)
        for (std::size_t j = 0; j < i; ++j, ++k) {
            expected += x[perm[i]][perm[j]] * y[k];
            mirrored += x[perm[j]][perm[i]] * y[k];
        }
    // If both sums happened to agree for this data, the final check could not tell the two reading
    // orders apart.
    ASSERT_NE(expected, mirrored);
    double sy = 0, sc = 0;
    permutedCrossSums(rowsOfX.data(), static_cast<std::int32_t>(n), perm.data(), fy.data(), nullptr, sy, sc);
    EXPECT_EQ(sy, expected);
}

// Spreading the passes over threads changes nothing: every sum equals the
// one formed alone.
TEST_F(MantelStatisticsTest, SweepOverThreadsEqualsOnePassAtATime) {
    const std::int32_t n = 400;
    std::mt19937 gen(42);
    std::uniform_real_distribution<float> u(0.0f, 1.0f);
    std::vector<float> x(static_cast<std::size_t>(n) * n), y(static_cast<std::size_t>(n) * (n - 1) / 2),
        c(y.size());
    for (std::int32_t j = 0; j < n; ++j)
        for (std::int32_t i = j + 1; i < n; ++i)
            x[i + j * n] = x[j + i * n] = u(gen);
    for (float& v : y)
        v = u(gen);
    for (float& v : c)
        v = u(gen);
    const std::int32_t count = 39; // nine groups of four and one of three
    // The index vectors lie end to end, number k starting at k * n.
    std::vector<std::int32_t> perms(static_cast<std::size_t>(count) * n);
    for (std::int32_t k = 0; k < count; ++k) {
        std::iota(perms.begin() + k * n, perms.begin() + (k + 1) * n, 0);
        std::shuffle(perms.begin() + k * n, perms.begin() + (k + 1) * n, gen);
    }
    PermutationSweep sweep(x.data(), n, y.data(), c.data());
    // With a single worker the comparison below would say nothing about threads.
    ASSERT_GT(sweep.workers(count), 1);
    std::vector<double> sy(count), sc(count);
    sweep.evaluate(perms.data(), count, sy.data(), sc.data());
    for (std::int32_t k = 0; k < count; ++k) {
        double one = 0, oneC = 0;
        permutedCrossSums(x.data(), n, perms.data() + k * n, y.data(), c.data(), one, oneC);
        // The data are not whole numbers, so exact equality also requires grouped passes to round
        // just as a lone pass does; adding the terms in another order could break it.
        EXPECT_EQ(sy[k], one);
        EXPECT_EQ(sc[k], oneC);
    }
}

} // namespace
