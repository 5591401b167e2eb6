// Each distance measure of the writer against its formula, computed here in
// double precision from the data.
#include "distwriter7/DistanceTriangle.h"

#include "CalcRunFixture.h"
#include "Tolerance.h"
#include "calc/Distances.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace {

using Row = std::vector<double>;

// Five rows by four columns, no empty row, no constant row; rows 1 and 2
// share a double zero in the last column.
const std::vector<Row> Data = {{1, 4, 2, 0}, {3, 1, 5, 0}, {2, 2, 2, 7}, {6, 0, 1, 3}, {0.5, 3, 4, 1}};

// Stores the values column by column: for Data the first five are 1, 3, 2, 6, 0.5. Needs at least
// one row, since the column count comes from rows[0]. Without a types string each column is marked
// Q.
calc::CalcMatrix matrixOf(const std::vector<Row>& rows, const std::string& types = "") {
    calc::CalcMatrix m;
    m.nent = static_cast<std::int32_t>(rows.size());
    m.natt = static_cast<std::int32_t>(rows[0].size());
    for (std::int32_t j = 0; j < m.natt; ++j) {
        m.colNames.push_back(calc::errName("c" + std::to_string(j + 1)));
        for (const Row& r : rows)
            m.values.push_back(static_cast<float>(r[static_cast<std::size_t>(j)]));
    }
    for (std::int32_t i = 0; i < m.nent; ++i)
        m.rowNames.push_back(calc::errName("r" + std::to_string(i + 1)));
    m.types = types.empty() ? std::string(static_cast<std::size_t>(m.natt), 'Q') : types;
    return m;
}

double total(const Row& a) {
    double t = 0;
    for (double v : a)
        t += v;
    return t;
}
double squares(const Row& a) {
    double s = 0;
    for (double v : a)
        s += v * v;
    return s;
}
// Always sums over Data, whatever rows are being compared, so code 7 of formula() holds only for
// rows of Data. The totals are 12.5, 10, 14 and 11.
double columnTotal(std::size_t k) {
    double t = 0;
    for (const Row& r : Data)
        t += r[k];
    return t;
}
// A constant column would give 0, and the callers divide by the result without a check. The first
// column of Data gives 6 - 0.5 = 5.5.
double columnRange(const std::vector<Row>& rows, std::size_t k) {
    double lo = rows[0][k], hi = rows[0][k];
    for (const Row& r : rows) {
        lo = std::min(lo, r[k]);
        hi = std::max(hi, r[k]);
    }
    return hi - lo;
}
// Works from sums of products and squares, less the product of the totals over m. Rows 1 and 2 of
// Data give (17 - 7 * 9 / 4) / sqrt(8.75 * 14.75), about 0.110. A constant row would make this 0 /
// 0.
double pearson(const Row& a, const Row& b) {
    const double m = static_cast<double>(a.size());
    double p = 0;
    for (std::size_t k = 0; k < a.size(); ++k)
        p += a[k] * b[k];
    return (p - total(a) * total(b) / m) /
           std::sqrt((squares(a) - total(a) * total(a) / m) * (squares(b) - total(b) * total(b) / m));
}

// The formula of each code for rows a and b.
double formula(int code, const Row& a, const Row& b) {
    // Several codes divide by these totals, so neither row may add up to 0.
    const double ta = total(a), tb = total(b);
    double s = 0;
    switch (code) {
    // Rows 1 and 2 of Data: (2 + 3 + 3 + 0) / (7 + 9) = 0.5.
    case 1:
        for (std::size_t k = 0; k < a.size(); ++k)
            s += std::fabs(a[k] - b[k]);
        return s / (ta + tb);
    // Each row is first scaled to a total of 1, so the differences add up to at most 2 for
    // non-negative data and halving keeps the result within 0 to 1.
    case 2:
        for (std::size_t k = 0; k < a.size(); ++k)
            s += std::fabs(a[k] / ta - b[k] / tb);
        return s / 2;
    // ta + tb - s is the sum of the larger values. Rows 1 and 2 share 1 + 1 + 2 + 0 = 4, giving 1
    // - 4 / 12, about 0.667.
    case 3:
        for (std::size_t k = 0; k < a.size(); ++k)
            s += std::min(a[k], b[k]);
        return 1 - s / (ta + tb - s);
    // Both codes use one sum and differ only in the root: rows 1 and 2 give 22 for code 8 and
    // about 4.690 for code 4.
    case 4:
    case 8:
        for (std::size_t k = 0; k < a.size(); ++k)
            s += (a[k] - b[k]) * (a[k] - b[k]);
        return code == 4 ? std::sqrt(s) : s;
    // Each row is scaled to length 1 first, so proportional rows are at distance 0.
    case 5:
        for (std::size_t k = 0; k < a.size(); ++k) {
            const double d = a[k] / std::sqrt(squares(a)) - b[k] / std::sqrt(squares(b));
            s += d * d;
        }
        return std::sqrt(s);
    // Turns r from 1 down to -1 into a distance from 0 up to 1; r = 0.110 becomes about 0.445.
    case 6:
        return (1 - pearson(a, b)) / 2;
    // Dividing by the column total gives a difference in a sparse column more influence, and makes
    // the distance of two rows depend on the other rows as well.
    case 7:
        for (std::size_t k = 0; k < a.size(); ++k) {
            const double d = a[k] / ta - b[k] / tb;
            s += d * d / columnTotal(k);
        }
        return std::sqrt(s);
    // Scales copies, as a and b are const.
    case 9: {
        Row pa = a, pb = b;
        for (double& v : pa)
            v /= ta;
        for (double& v : pb)
            v /= tb;
        for (std::size_t k = 0; k < a.size(); ++k)
            s += (pa[k] - pb[k]) * (pa[k] - pb[k]);
        return s / (squares(pa) + squares(pb));
    }
    case 10:
    case 11: {
        // Code 11 leaves a double zero out of the divisor too. Rows 1 and 2 sum to about 1.864
        // over the ranges: divided by 4 for code 10 it is 0.466, by 3 for code 11 it is 0.621.
        double counted = 0;
        for (std::size_t k = 0; k < a.size(); ++k) {
            if (code == 11 && a[k] == 0 && b[k] == 0)
                continue;
            s += std::fabs(a[k] - b[k]) / columnRange(Data, k);
            ++counted;
        }
        return s / counted;
    }
    default:
        return NAN;
    }
}

class DistanceTriangle : public testsupport::CalcRunFixture {};

TEST_F(DistanceTriangle, EveryMeasureFollowsItsFormula) {
    for (int code = 1; code <= 11; ++code) {
        // Built anew for each code, so nothing one measure does to the matrix can reach the next.
        calc::CalcMatrix m = matrixOf(Data);
        std::vector<float> triangle;
        std::string name;
        ASSERT_EQ(distwriter::distanceTriangle(m, code, false, nullptr, triangle, name), 0)
            << "code " << code;
        // Codes start at 1, the name table at 0.
        EXPECT_EQ(name, calc::DISTMEASURES[code - 1]);
        // Five rows make 5 * 4 / 2 = 10 pairs; the diagonal is not stored.
        ASSERT_EQ(triangle.size(), 10u);
        for (std::int32_t i = 1; i < 5; ++i)
            for (std::int32_t j = 0; j < i; ++j)
                EXPECT_TRUE(testsupport::nearRel(
                    triangle[distwriter::pairIndex(i, j)],
                    formula(code, Data[static_cast<std::size_t>(i)], Data[static_cast<std::size_t>(j)]), 2e-5,
                    1e-6))
                    << "code " << code << " pair " << i + 1 << "," << j + 1;
    }
}

TEST_F(DistanceTriangle, CorrelationIsPearsonsR) {
    calc::CalcMatrix m = matrixOf(Data);
    std::vector<float> triangle;
    std::string name;
    // With the correlation flag set the values are r itself, not the distance that code 3 would
    // give.
    ASSERT_EQ(distwriter::distanceTriangle(m, 3, true, nullptr, triangle, name), 0);
    for (std::int32_t i = 1; i < 5; ++i)
        for (std::int32_t j = 0; j < i; ++j)
            EXPECT_NEAR(triangle[distwriter::pairIndex(i, j)],
                        pearson(Data[static_cast<std::size_t>(i)], Data[static_cast<std::size_t>(j)]), 2e-6);
    // Equal indices return the last argument, since the triangle has no diagonal entry; indices in
    // the other order find the same pair.
    EXPECT_EQ(distwriter::valueAt(triangle, 2, 2, 1.0f), 1.0f);
    EXPECT_EQ(distwriter::valueAt(triangle, 1, 3, 0.0f), triangle[distwriter::pairIndex(3, 1)]);
}

// Weighted Gower on traits with a categorical column (codes 1..3): sum of
// w g over sum of w, g = 0/1 for the category, |a-b|/range otherwise.
TEST_F(DistanceTriangle, WeightedGowerWeighsEachTrait) {
    // The second trait is 0 in the first two rows, which gives the ignoring variant a double zero
    // to skip.
    const std::vector<Row> traits = {{1.0, 0, 2}, {3.0, 0, 1}, {2.0, 5, 2}, {4.0, 1, 3}};
    const std::vector<double> w = {2.0, 0.5, 1.0};
    for (const bool ignoreZeros : {false, true}) {
        calc::CalcMatrix m = matrixOf(traits, "QQC");
        std::vector<float> triangle;
        std::string name;
        ASSERT_EQ(distwriter::distanceTriangle(m, ignoreZeros ? 11 : 10, false, &w, triangle, name), 0);
        for (std::size_t i = 1; i < traits.size(); ++i)
            for (std::size_t j = 0; j < i; ++j) {
                double s = 0, counted = 0;
                for (std::size_t k = 0; k < 3; ++k) {
                    const double a = traits[i][k], b = traits[j][k];
                    // Only the two quantitative traits can be skipped; in the third a 0 would be a
                    // category like any other.
                    if (k < 2 && ignoreZeros && a == 0 && b == 0)
                        continue;
                    const double g =
                        k == 2 ? (a == b ? 0.0 : 1.0) : std::fabs(a - b) / columnRange(traits, k);
                    s += w[k] * g;
                    // A skipped trait loses its weight here as well. The first two rows give (4/3
                    // + 0 + 1) / 3.5, about 0.667, or the same sum over 3, about 0.778, when
                    // double zeros are ignored.
                    counted += w[k];
                }
                EXPECT_TRUE(
                    testsupport::nearRel(triangle[distwriter::pairIndex(static_cast<std::int32_t>(i),
                                                                        static_cast<std::int32_t>(j))],
                                         s / counted, 1e-6, 1e-7))
                    << "pair " << i << "," << j << (ignoreZeros ? " ignoring 0,0" : "");
            }
    }
}

TEST_F(DistanceTriangle, WeightsOfOneGiveTheUnweightedGower) {
    // One weight for each of the four columns of Data.
    const std::vector<double> ones(4, 1.0);
    for (const int code : {10, 11}) {
        calc::CalcMatrix a = matrixOf(Data), b = matrixOf(Data);
        std::vector<float> weighted, plain;
        std::string name;
        ASSERT_EQ(distwriter::distanceTriangle(a, code, false, &ones, weighted, name), 0);
        ASSERT_EQ(distwriter::distanceTriangle(b, code, false, nullptr, plain, name), 0);
        for (std::size_t p = 0; p < plain.size(); ++p)
            EXPECT_TRUE(testsupport::nearRel(weighted[p], plain[p], 1e-6, 1e-7)) << "code " << code;
    }
}

// A single row forms no pair, so the call returns 5 and leaves a message in the error text.
TEST_F(DistanceTriangle, OneRowIsTooSmall) {
    calc::CalcMatrix m = matrixOf({{1, 2}});
    std::vector<float> triangle;
    std::string name;
    EXPECT_EQ(distwriter::distanceTriangle(m, 1, false, nullptr, triangle, name), 5);
    EXPECT_NE(errorText().find("Matrix too small."), std::string::npos);
}

} // namespace
