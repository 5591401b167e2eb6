// Percent of variance in the distance matrix: coefficients of determination
// worked by hand, the error codes of the data checks, and the same result
// whatever the number of threads.
#include "graphs/ordination/core/PercentOfVariance.h"

#include "Tolerance.h"

#include <cmath>
#include <gtest/gtest.h>
#include <random>

using namespace graphs;

namespace {

// Owns the test data as rows of floats. input() passes raw pointers into these rows, so the Matrix
// must outlive the run and its rows must not be resized in between.
struct Matrix {
    std::vector<std::vector<float>> values;
    PercentOfVarianceInput input(int measure, std::vector<std::array<float, 3>> coords, int axes) const {
        PercentOfVarianceInput in;
        for (const auto& r : values)
            in.rows.push_back(r.data());
        // The width comes from the first row alone, so all rows must have equal length; without
        // rows it is 0.
        in.columns = values.empty() ? 0 : static_cast<int>(values[0].size());
        in.categorical.assign(static_cast<size_t>(in.columns), false);
        in.measure = measure;
        in.coordinates = std::move(coords);
        in.axisCount = axes;
        return in;
    }
};

// r^2 of two lists by the textbook formula, on the test side.
double rSquared(const std::vector<double>& a, const std::vector<double>& b) {
    // Means come first, since the second pass sums products of deviations from them. The lists
    // need equal length and neither may be constant, or the division at the end is 0 / 0.
    double ma = 0, mb = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        ma += a[i];
        mb += b[i];
    }
    ma /= static_cast<double>(a.size());
    mb /= static_cast<double>(b.size());
    double sab = 0, saa = 0, sbb = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        sab += (a[i] - ma) * (b[i] - mb);
        saa += (a[i] - ma) * (a[i] - ma);
        sbb += (b[i] - mb) * (b[i] - mb);
    }
    // Squaring the cross sum drops the sign, so a correlation of -1/2 also gives 0.25.
    return sab * sab / (saa * sbb);
}

} // namespace

TEST(PercentOfVariance, OneAxisByHand) {
    // D = 1, 3, 2 (Euclidean on one column); d1 = 2, 3, 1: r = 1/2.
    const Matrix m{{{0}, {1}, {3}}};
    const auto r = PercentOfVariance::run(m.input(VarEuclidean, {{0, 0, 0}, {2, 0, 0}, {3, 0, 0}}, 1));
    ASSERT_EQ(r.error, 0);
    // Three rows make 3 * 2 / 2 = 3 pairs.
    EXPECT_EQ(r.pairs, 3);
    EXPECT_NEAR_REL(r.cumulative[0], 0.25, 1e-6);
    // Nothing precedes the first axis, so its increment equals its cumulative value.
    EXPECT_NEAR_REL(r.increment[0], 0.25, 1e-6);
}

TEST(PercentOfVariance, SorensenOnTwoAxesAgreesWithTheTextbookFormula) {
    const Matrix m{{{1, 0, 2}, {0, 1, 1}, {1, 1, 0}, {3, 0, 1}}};
    const std::vector<std::array<float, 3>> c{{0, 0, 0}, {1, 2, 0}, {2, 1, 0}, {0.5f, -1, 0}};
    const auto r = PercentOfVariance::run(m.input(VarSorensen, c, 2));
    ASSERT_EQ(r.error, 0);
    std::vector<double> d, d1, d12;
    for (size_t i = 0; i < 4; ++i)
        for (size_t k = i + 1; k < 4; ++k) {
            // Sorensen distance is the sum of absolute differences over the sum of both rows. Rows
            // 0 and 1 give (1 + 1 + 1) / (3 + 2) = 0.6. No row is empty, so t is never zero.
            double s = 0, t = 0;
            for (size_t j = 0; j < 3; ++j) {
                s += std::fabs(m.values[i][j] - m.values[k][j]);
                t += m.values[i][j] + m.values[k][j];
            }
            d.push_back(s / t);
            // The cumulative value for axis 2 uses the distance in the plane of both axes, not
            // along axis 2 alone: points 0 and 1 are 1 apart on the first axis and sqrt(5) in the
            // plane.
            const double dx = c[i][0] - c[k][0], dy = c[i][1] - c[k][1];
            d1.push_back(std::fabs(dx));
            d12.push_back(std::hypot(dx, dy));
        }
    EXPECT_NEAR_REL(r.cumulative[0], rSquared(d, d1), 1e-5);
    EXPECT_NEAR_REL(r.cumulative[1], rSquared(d, d12), 1e-5);
    EXPECT_NEAR(r.increment[1], r.cumulative[1] - r.cumulative[0], 1e-6);
}

TEST(PercentOfVariance, DataChecksGiveTheirCodes) {
    // The expected number is the 1-based row or column at fault, or 0 where the error names none:
    // the constant second Gower column gives 2, the empty third row gives 3.
    struct Case {
        const char* what;
        Matrix m;
        int measure;
        int code;
        long long number;
    };
    const std::vector<Case> cases{
        {"two rows: no variation to correlate", {{{1, 2}, {2, 1}}}, VarEuclidean, 1, 0},
        {"two empty rows with Sorensen", {{{0, 0}, {0, 0}, {1, 1}}}, VarSorensen, 63, 0},
        {"negative value with Jaccard", {{{1, -1}, {0, 1}, {1, 1}}}, VarJaccard, 185, 0},
        {"Gower with a constant column", {{{1, 5}, {2, 5}, {3, 5}}}, VarGower, 63, 2},
        {"Chi-squared with an empty row", {{{1, 1}, {0, 0}, {1, 2}}}, VarChiSquared, 77, 2},
        {"Relative Euclidean with an empty row", {{{1, 1}, {2, 1}, {0, 0}}}, VarRelativeEuclidean, 77, 3},
    };
    const std::vector<std::array<float, 3>> c{{0, 0, 0}, {1, 0, 0}, {3, 0, 0}};
    for (const Case& k : cases) {
        // Takes one coordinate triple per row. The list holds three, so a case with more rows
        // needs a longer list, or the copy runs past its end.
        std::vector<std::array<float, 3>> coords(c.begin(), c.begin() + static_cast<long>(k.m.values.size()));
        const auto r = PercentOfVariance::run(k.m.input(k.measure, coords, 1));
        EXPECT_EQ(r.error, k.code) << k.what;
        EXPECT_EQ(r.number, k.number) << k.what;
    }
    EXPECT_EQ(PercentOfVariance::errorText(63, 2),
              "Empty variables; attempt to divide by zero. Variable number 2");
    EXPECT_EQ(PercentOfVariance::errorText(63, 0), "Empty variables; attempt to divide by zero. ");
}

// The input points at the matrix's own rows, so a transformation done in place would show up
// against the copy taken before the run.
TEST(PercentOfVariance, MorisitaHornLeavesTheMatrixAsItWas) {
    const Matrix m{{{2, 2}, {1, 3}, {4, 0}}};
    const Matrix before = m;
    const auto r = PercentOfVariance::run(m.input(VarMorisitaHorn, {{0, 0, 0}, {1, 0, 0}, {3, 0, 0}}, 1));
    EXPECT_EQ(r.error, 0);
    EXPECT_EQ(m.values, before.values);
}

TEST(PercentOfVariance, AnyNumberOfThreadsGivesTheSameBits) {
    // The fixed seed gives the same data on each run.
    std::mt19937 random(3);
    Matrix m;
    std::vector<std::array<float, 3>> c;
    for (int i = 0; i < 300; ++i) {
        m.values.push_back({static_cast<float>(random() % 9), static_cast<float>(random() % 5),
                            static_cast<float>(random() % 3)});
        c.push_back({static_cast<float>(random() % 100) / 10, static_cast<float>(random() % 100) / 10,
                     static_cast<float>(random() % 100) / 10});
    }
    const auto one = PercentOfVariance::run(m.input(VarSorensen, c, 3), {}, 1);
    const auto four = PercentOfVariance::run(m.input(VarSorensen, c, 3), {}, 4);
    ASSERT_EQ(one.error, 0);
    // Compared exactly, not within a tolerance: floating-point sums depend on the order of
    // addition, so partial sums must be combined in the same way for one thread and for four.
    for (size_t a = 0; a < 3; ++a)
        EXPECT_EQ(one.cumulative[a], four.cumulative[a]);
    EXPECT_EQ(one.pairs, 300 * 299 / 2);
}

TEST(PercentOfVariance, ACancelEndsTheRunAsAborted) {
    Matrix m;
    std::vector<std::array<float, 3>> c;
    // 20000 rows make 199,990,000 pairs, and the callback returns false from its first call, which
    // asks the run to stop.
    for (int i = 0; i < 20000; ++i) {
        m.values.push_back({static_cast<float>(i % 7), 1});
        c.push_back({static_cast<float>(i), 0, 0});
    }
    const auto r = PercentOfVariance::run(
        m.input(VarEuclidean, c, 1), [](long long) { return false; }, 2);
    EXPECT_TRUE(r.aborted);
}

TEST(PercentOfVariance, ReportLines) {
    // The result is filled by hand, so only the formatting is under test. With two axes the third
    // entries stay out of the axis lines.
    PercentOfVarianceResult r;
    r.axes = 2;
    r.pairs = 10;
    r.cumulative = {0.5f, 0.75f, 0};
    r.increment = {0.5f, 0.25f, 0};
    const auto lines = PercentOfVarianceReport(r, 5, {}, {0.1f, 0, 0}, false, VarSorensen, true, '.');
    // The checks go by position, so a line added or removed higher up in the report shifts the
    // indexes below it.
    EXPECT_EQ(lines[5], " 1       .500        .500");
    EXPECT_EQ(lines[6], " 2       .250        .750");
    // The last column agrees with 100 * (1 - r^2): for r = 0.1 that is 100 * (1 - 0.01) = 99.0.
    EXPECT_EQ(lines[12], "  1 vs 2     0.100     99.0");
    EXPECT_EQ(lines[15], "Number of entity pairs used in correlation = 10");
    EXPECT_EQ(lines[16], "Distance measure for ORIGINAL distance: Sorensen (Bray-Curtis)");
    EXPECT_EQ(lines.back(), "to the axis with the maximum range.");
}
