// Pearson and Kendall correlations of the ordination graph, checked against
// values worked by hand and against a brute-force tau-b on the test side.
#include "graphs/ordination/core/GraphCorrelations.h"

#include "base/core/TGraphRec.h"
#include "graphs/ordination/core/JointPlotList.h"
#include "matrix/core/MatrixSingles.h"
#include "matrix/core/TChildParams.h"

#include "Tolerance.h"

#include <cmath>
#include <gtest/gtest.h>
#include <random>

using namespace graphs;

namespace {

// Tau-b by counting every pair: (C - D) / sqrt((n0 - tx)(n0 - ty)), with
// tx, ty the pairs tied in each variable.
double bruteTauB(const std::vector<float>& x, const std::vector<float>& y) {
    long long c = 0, d = 0, tx = 0, ty = 0;
    const size_t n = x.size();
    for (size_t i = 0; i < n; ++i)
        for (size_t j = i + 1; j < n; ++j) {
            const float a = x[i] - x[j], b = y[i] - y[j];
            if (a == 0)
                ++tx;
            if (b == 0)
                ++ty;
            if (a != 0 && b != 0)
                (a > 0) == (b > 0) ? ++c : ++d;
        }
    const double n0 = static_cast<double>(n) * (n - 1) / 2;
    return (c - d) / std::sqrt((n0 - tx) * (n0 - ty));
}

} // namespace

TEST(GraphCorrelations, PearsonGivesRSlopeAndInterceptWorkedByHand) {
    // x 1..4, y 2 4 5 9: Sxy 11, Sxx 5, Syy 26.
    const float x[] = {1, 2, 3, 4}, y[] = {2, 4, 5, 9};
    float a = 0, b = 0, r = 0;
    std::string error;
    ASSERT_TRUE(AxisCorrelation(x, y, 4, a, b, r, error));
    EXPECT_NEAR_REL(r, 11 / std::sqrt(130.0), 1e-6);
    EXPECT_NEAR_REL(b, 2.2, 1e-6);
    EXPECT_NEAR_REL(a, -0.5, 1e-5);
    EXPECT_TRUE(error.empty());
}

TEST(GraphCorrelations, PearsonFailsWithTheTextsOfTheReport) {
    const float x[] = {1, 2, 3}, flat[] = {5, 5, 5};
    float a = 0, b = 0, r = 1;
    std::string error;
    EXPECT_FALSE(AxisCorrelation(x, flat, 3, a, b, r, error));
    EXPECT_EQ(error, "is empty or has no variance. Attempt to divide by zero");
    EXPECT_EQ(r, 0.0f);
    EXPECT_FLOAT_EQ(a, 5.0f);
    EXPECT_FALSE(AxisCorrelation(x, flat, 1, a, b, r, error));
    EXPECT_EQ(error, "Sample size = 1 in Correlation function");
}

TEST(GraphCorrelations, KendallCountsTheTieGroupOfTheUnsortedArray) {
    // TA = 2, TB = 0: B is sorted; d = 0.5, f = 12, g = 120.
    std::vector<float> a{1, 2, 3, 3}, b{4, 3, 2, 1};
    float tau = 0;
    std::string error;
    ASSERT_TRUE(KendallTau(a, b, tau, error));
    EXPECT_NEAR_REL(tau, -10 / std::sqrt(120.0), 1e-6);
    EXPECT_NEAR(tau, -0.913, 5e-4);
}

TEST(GraphCorrelations, KendallHandWorkedCases) {
    struct Case {
        std::vector<float> a, b;
        double tau;
    };
    // No ties: 6 concordant, 4 discordant pairs. Two values: +-1. Equal tie
    // sums (2 and 2): the first array is sorted by the exchange rule, which
    // leaves its tied pair reversed, so the order of the arguments counts:
    // d = 5.5 one way, 4.5 the other, g = 100.
    const std::vector<Case> cases{
        {{1, 2, 3, 4, 5}, {3, 1, 4, 5, 2}, 0.2},
        {{1, 2}, {5, 3}, -1.0},
        {{1, 1, 2, 3}, {1, 2, 2, 3}, 1.0},
        {{1, 2, 2, 3}, {1, 1, 2, 3}, 0.6},
    };
    for (const Case& c : cases) {
        std::vector<float> a = c.a, b = c.b;
        float tau = 0;
        std::string error;
        ASSERT_TRUE(KendallTau(a, b, tau, error));
        EXPECT_NEAR(tau, c.tau, 1e-6) << c.a.size();
    }
}

TEST(GraphCorrelations, KendallFailsWhenEveryPairIsTied) {
    std::vector<float> a{2, 2, 2}, b{1, 2, 3};
    float tau = 1;
    std::string error;
    EXPECT_FALSE(KendallTau(a, b, tau, error));
    EXPECT_EQ(error, "Attempt to divide by zero in Kendall correlation. ");
}

TEST(GraphCorrelations, FastCountAgreesWithEveryPairCounted) {
    // S without ties (the fast count), T with ties, at sizes that cross the
    // old single-precision counting limit in spirit.
    std::mt19937 random(7);
    for (int n : {3, 17, 200, 1500}) {
        std::vector<float> x(static_cast<size_t>(n)), y(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i) {
            x[static_cast<size_t>(i)] = static_cast<float>(i) + 0.5f * static_cast<float>(random() % 2);
            y[static_cast<size_t>(i)] = static_cast<float>(random() % 7);
        }
        std::shuffle(x.begin(), x.end(), random);
        const double expected = bruteTauB(x, y);
        std::vector<float> a = x, b = y;
        float tau = 0;
        std::string error;
        ASSERT_TRUE(KendallTau(a, b, tau, error)) << n;
        EXPECT_NEAR(tau, expected, 1e-5) << n;
    }
}

TEST(GraphCorrelations, AnAbortStopsWithoutAnError) {
    std::vector<float> a{1, 1, 2}, b{1, 2, 3};
    float tau = 0;
    std::string error = "old";
    EXPECT_FALSE(KendallTau(a, b, tau, error, [] { return true; }));
    EXPECT_TRUE(error.empty());
}

TEST(GraphCorrelations, ReportColumnsStartAtFourteenThirtyFiveAndFiftySix) {
    const std::string header = CorrelationColumnHeader();
    const std::string fields = CorrelationFields(0.5f, -0.25f, '.');
    EXPECT_EQ(fields, "  0.500  0.250 -0.250");
    // Name padded to 12, one blank, then 21 characters per axis.
    const std::string line = std::string("Var1").append(8, ' ') + " " + fields + fields + fields;
    EXPECT_EQ(line.find("  0.500"), 13u);
    EXPECT_EQ(line.find("  0.500", 14), 34u);
    EXPECT_EQ(line.find("  0.500", 35), 55u);
    // The header's "r" of each axis stands over the r field's last digit.
    EXPECT_EQ(header.find('r'), 19u);
    EXPECT_EQ(CorrelationFields(1.0f, 1.0f, ',').substr(0, 7), "  1,000");
}

TEST(GraphCorrelations, JointPlotRecordsTakeTheirColumnsRWithTheChosenAxes) {
    // Four rows; second matrix column 0 is 2 4 5 9 (r with 1..4 is
    // 11 / sqrt(5 * 26), with 4..1 its negative), column 1 has no variance.
    tavrel::app::MatrixSingles second;
    second.begin(tavrel::app::SecondSlot, 4, 2);
    const float cells[4][2] = {{2, 3}, {4, 3}, {5, 3}, {9, 3}};
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(second.allocateRow(i, 1u << 20));
        second.row(i)[0] = cells[i][0];
        second.row(i)[1] = cells[i][1];
    }
    std::vector<TGraphRec> rows(4);
    for (int i = 0; i < 4; ++i) {
        rows[static_cast<std::size_t>(i)].Coordinates = {float(i + 1), float(4 - i), float(i * i)};
        rows[static_cast<std::size_t>(i)].Scores = {float(4 - i), float(i + 1), 0};
    }
    std::vector<JointPlotRecord> records(3);
    records[0].column = 0;
    records[1].column = 1;
    records[2].column = 5; // not in the matrix
    for (JointPlotRecord& r : records)
        r.r = {9, 9, 9};
    const float expected = static_cast<float>(11 / std::sqrt(130.0));

    CorrelateJointPlotRecords(records, second, rows, &TGraphRec::Coordinates, 2);
    EXPECT_NEAR(records[0].r[0], expected, 1e-6);
    EXPECT_NEAR(records[0].r[1], -expected, 1e-6);
    EXPECT_EQ(records[0].r[2], 0.0f); // beyond the axes asked for
    for (std::size_t k : {1u, 2u})
        EXPECT_EQ(records[k].r, (std::array<float, 3>{0, 0, 0}));

    CorrelateJointPlotRecords(records, second, rows, &TGraphRec::Scores, 2);
    EXPECT_NEAR(records[0].r[0], -expected, 1e-6);
    EXPECT_NEAR(records[0].r[1], expected, 1e-6);

    // The main matrix loaded instead: no record is correlated.
    tavrel::app::MatrixSingles main;
    main.begin(tavrel::app::MainSlot, 4, 2);
    CorrelateJointPlotRecords(records, main, rows, &TGraphRec::Coordinates, 3);
    EXPECT_EQ(records[0].r, (std::array<float, 3>{0, 0, 0}));
}
