#include "endpointord7/EndpointRules.h"

#include "CalcRunFixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace endpointord;

std::vector<float> matrix(const std::vector<std::vector<float>>& rows) {
    const std::size_t n = rows.size();
    std::vector<float> d(n * n);
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = 0; j < n; ++j)
            d[i + j * n] = rows[i][j];
    return d;
}

// Four points on a line at 0, 1, 2, 3.
const std::vector<std::vector<float>> Line = {{0, 1, 2, 3}, {1, 0, 1, 2}, {2, 1, 0, 1}, {3, 2, 1, 0}};

class EndpointRulesTest : public testsupport::CalcRunFixture {
  protected:
    std::int32_t find(int method, const std::vector<float>& d, int n, EndpointChoice& c, int minimizing = 1) {
        std::int32_t status = -99;
        std::vector<float> work;
        FINDENDPOINTS(method, status, minimizing, DistanceView{d.data(), n}, work, c);
        return status;
    }
};

// Rule 1: sums 5, 4, 4, 3 make row 1 the first endpoint; rows 2 and 3 are
// equally far from it and the last of them is the second.
TEST_F(EndpointRulesTest, OriginalRuleTies) {
    const auto d = matrix({{0, 2, 2, 1}, {2, 0, 1, 1}, {2, 1, 0, 1}, {1, 1, 1, 0}});
    EndpointChoice c;
    EXPECT_EQ(find(1, d, 4, c), 0);
    EXPECT_EQ(c.a, 0);
    EXPECT_EQ(c.b, 2);
    // On the line rows 1 and 4 share the largest sum (6): the first wins.
    const auto line = matrix(Line);
    EXPECT_EQ(find(1, line, 4, c), 0);
    EXPECT_EQ(c.a, 0);
    EXPECT_EQ(c.b, 3);
}

// Rule 2 on the line, by hand: spreads (q - s^2/c) are 2, 2/3, 2/3, 2, the
// last row of largest spread is the first endpoint (row 4, distances
// x = 3, 2, 1, 0, v = (14 - 36/4) / 4 = 1.25); the slopes of rows 1..3 on it
// are (4 - 9)/1.25 = -4, (4 - 6)/1.25 = -1.6 and (8 - 6)/1.25 = 1.6.
TEST_F(EndpointRulesTest, VarianceRegressionRule) {
    const auto d = matrix(Line);
    EndpointChoice c;
    EXPECT_EQ(find(2, d, 4, c), 0);
    EXPECT_EQ(c.a, 3);
    EXPECT_EQ(c.b, 0);
    EXPECT_FLOAT_EQ(c.variance, 2.0f);
    EXPECT_FLOAT_EQ(c.regression, -4.0f);
}

// Rule 3: on the line every candidate axis passes through every point
// (deviation 0), so the last pair in (i, j) order wins.
TEST_F(EndpointRulesTest, MinimumDeviationTakesTheLastOfEqualSums) {
    const auto d = matrix(Line);
    EndpointChoice c;
    EXPECT_EQ(find(3, d, 4, c), 0);
    EXPECT_EQ(c.a, 2);
    EXPECT_EQ(c.b, 3);
    EXPECT_FLOAT_EQ(c.deviation, 0.0f);
}

// City-block candidates by hand on d(1,2) = 4, d(1,3) = 3, d(2,3) = 2 with
// x = L (L + a - b) / 2 and deviation |a - x|: pair (1,2) sums 0 + 12 + 7 = 19,
// pair (1,3) 0 + 3.5 + 6 = 9.5, pair (2,3) 1 + 0 + 2 = 3.
TEST_F(EndpointRulesTest, MinimumDeviationCityBlockCandidateValue) {
    const auto d = matrix({{0, 4, 3}, {4, 0, 2}, {3, 2, 0}});
    EndpointChoice c;
    EXPECT_EQ(find(3, d, 3, c, 2), 0);
    EXPECT_EQ(c.a, 1);
    EXPECT_EQ(c.b, 2);
    EXPECT_FLOAT_EQ(c.deviation, 3.0f);
}

// Two identical rows (distance 0) are never taken as the axis.
TEST_F(EndpointRulesTest, MinimumDeviationSkipsIdenticalRows) {
    const auto d = matrix({{0, 0, 5}, {0, 0, 5}, {5, 5, 0}});
    EndpointChoice c;
    EXPECT_EQ(find(3, d, 3, c), 0);
    // Pairs (1,3) and (2,3) both leave no deviation; the later one wins.
    EXPECT_EQ(c.a, 1);
    EXPECT_EQ(c.b, 2);
}

TEST_F(EndpointRulesTest, AllDistancesZero) {
    const auto d = matrix({{0, 0, 0}, {0, 0, 0}, {0, 0, 0}});
    EndpointChoice c;
    EXPECT_EQ(find(1, d, 3, c), 0); // no first endpoint: the caller stops
    EXPECT_EQ(c.a, -1);
    EXPECT_EQ(errorText(), "");

    EXPECT_EQ(find(3, d, 3, c), 1); // no candidate: not reported
    EXPECT_EQ(errorText(), "");

    EXPECT_EQ(find(2, d, 3, c), 324);
    EXPECT_NE(errorText().find("No variation is present in the distance matrix."), std::string::npos);
}

TEST_F(EndpointRulesTest, OtherMethodsChangeNothing) {
    const auto d = matrix(Line);
    EndpointChoice c;
    c.a = 1;
    c.b = 2;
    EXPECT_EQ(find(4, d, 4, c), 0);
    EXPECT_EQ(c.a, 1);
    EXPECT_EQ(c.b, 2);
}

} // namespace
