// The statistics of a data set profile against hand-worked values: item
// summaries, dust bunny indices, half changes, the measure check, and the
// blockwise average distances against a direct double-precision sum.
#include "calc/OutlierSearch.h"
#include "datasketch7/TotalStats.h"

#include "CalcRunFixture.h"
#include "Tolerance.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using datasketch::TotalStatsResult;

// Items given row by row, stored column by column as the engine holds them.
std::vector<float> byColumns(const std::vector<std::vector<float>>& rows) {
    std::vector<float> x;
    for (std::size_t j = 0; j < rows.front().size(); ++j)
        for (const auto& r : rows)
            x.push_back(r[j]);
    return x;
}

class ProfileStatsTest : public testsupport::CalcRunFixture {
  protected:
    TotalStatsResult stats(const std::vector<std::vector<float>>& rows, float sdBefore = -7.0f) {
        const auto x = byColumns(rows);
        TotalStatsResult r;
        r.sdOfTotals = sdBefore;
        EXPECT_EQ(datasketch::TOTALSTATS(x.data(), static_cast<std::int32_t>(rows.size()),
                                         static_cast<std::int32_t>(rows.front().size()), 99999.0f, r),
                  0);
        return r;
    }
};

TEST_F(ProfileStatsTest, SkewnessBetaAndZerosOfRows) {
    // Row 1: 1 2 3 10: mean 4, deviations -3 -2 -1 6, S2 = 50, S3 = 180,
    // s^2 = 50/3, g = 4/(3*2) * 180 / (50/3)^1.5 = 1.763632.
    // Row 2: 0 0 5 5: mean 2.5, S3 = 0, g = 0.
    const TotalStatsResult r = stats({{1, 2, 3, 10}, {0, 0, 5, 5}});
    EXPECT_NEAR_REL(r.highestSkewness, 1.763632, 1e-5);
    EXPECT_NEAR(r.lowestSkewness, 0.0f, 1e-6);
    EXPECT_NEAR_REL(r.averageSkewness, 1.763632 / 2, 1e-5);
    EXPECT_NEAR_REL(r.percentZeros, 25.0, 1e-6);
    EXPECT_NEAR_REL(r.averageNonzero, 3.0, 1e-6);
    EXPECT_NEAR_REL(r.betaDiversity, 4.0 / 3.0 - 1.0, 1e-6);
    EXPECT_FLOAT_EQ(r.highestValue, 10.0f);
    EXPECT_FLOAT_EQ(r.lowestNonzero, 1.0f);
    // Totals 16 and 10: mean 13, SD sqrt(18), CV 100 sqrt(18) / 13.
    EXPECT_NEAR_REL(r.sdOfTotals, std::sqrt(18.0), 1e-6);
    EXPECT_NEAR_REL(r.cvOfTotals, 100.0 * std::sqrt(18.0) / 13.0, 1e-5);
}

TEST_F(ProfileStatsTest, EdgeCasesOfTheTotals) {
    // Equal values and items of two values have skewness 0.
    EXPECT_FLOAT_EQ(stats({{4, 4, 4}}).averageSkewness, 0.0f);
    EXPECT_FLOAT_EQ(stats({{1, 9}, {3, 4}}).highestSkewness, 0.0f);
    // One item: SD 0 and CV 0.
    const TotalStatsResult one = stats({{1, 2, 3}});
    EXPECT_FLOAT_EQ(one.sdOfTotals, 0.0f);
    EXPECT_FLOAT_EQ(one.cvOfTotals, 0.0f);
    // Mean total 0 or less: CV missing, SD as it was.
    const TotalStatsResult neg = stats({{-1, -2}, {1, 0}}, -7.0f);
    EXPECT_FLOAT_EQ(neg.cvOfTotals, 99999.0f);
    EXPECT_FLOAT_EQ(neg.sdOfTotals, -7.0f);
    EXPECT_FLOAT_EQ(neg.lowestNonzero, -2.0f);
    // One total of 1 among 20000: CV = 100 sqrt(20000) = 14142 % > 9999.9
    // becomes missing; one among 9000 (CV 9487 %) stays.
    std::vector<std::vector<float>> wide(19999, std::vector<float>{0.0f});
    wide.push_back({1.0f});
    std::vector<std::vector<float>> narrow(8999, std::vector<float>{0.0f});
    narrow.push_back({1.0f});
    EXPECT_NEAR_REL(stats(narrow).cvOfTotals, 100.0 * std::sqrt(9000.0), 1e-4);
    EXPECT_FLOAT_EQ(stats(wide).cvOfTotals, 99999.0f);
    // All zero.
    const TotalStatsResult zero = stats({{0, 0}, {0, 0}}, 3.0f);
    EXPECT_FLOAT_EQ(zero.percentZeros, 100.0f);
    EXPECT_FLOAT_EQ(zero.betaDiversity, 0.0f);
    EXPECT_FLOAT_EQ(zero.highestValue, -1.0e10f);
    EXPECT_FLOAT_EQ(zero.lowestNonzero, 1.0e10f);
}

TEST_F(ProfileStatsTest, DustBunnyIndices) {
    // The 2 x 2 identity: A = 2 over P = 4 cells, B likewise; half zeros.
    {
        const auto x = byColumns({{1, 0}, {0, 1}});
        float dbi = -1, dbiLog = -1, zeros = -1;
        ASSERT_EQ(datasketch::DBINDICES(2, 2, x.data(), dbi, dbiLog, zeros), 0);
        EXPECT_FLOAT_EQ(dbi, 0.5f);
        EXPECT_FLOAT_EQ(dbiLog, 0.5f);
        EXPECT_FLOAT_EQ(zeros, 50.0f);
    }
    // 10 x 6 with row 4 and column 2 empty: P = 9 x 5 = 45.
    std::vector<std::vector<float>> rows(10, std::vector<float>(6, 0.0f));
    for (int i = 0; i < 10; ++i)
        for (int j = 0; j < 6; ++j)
            if (i != 3 && j != 1 && (i + j) % 3 != 0)
                rows[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)] =
                    static_cast<float>(1 + i + 2 * j);
    double a = 0, b = 0;
    int zeros = 0;
    for (int j = 0; j < 6; ++j) {
        if (j == 1)
            continue;
        double mx = 0;
        for (int i = 0; i < 10; ++i)
            mx = std::max<double>(mx, rows[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)]);
        for (int i = 0; i < 10; ++i) {
            if (i == 3)
                continue;
            const double v = rows[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)];
            a += v / mx;
            b += std::log10(v + 1) / std::log10(mx + 1);
            zeros += v == 0 ? 1 : 0;
        }
    }
    const auto x = byColumns(rows);
    float dbi = 0, dbiLog = 0, pz = 0;
    ASSERT_EQ(datasketch::DBINDICES(10, 6, x.data(), dbi, dbiLog, pz), 0);
    EXPECT_NEAR_REL(dbi, 1 - a / 45, 1e-5);
    EXPECT_NEAR_REL(dbiLog, 1 - b / 45, 1e-5);
    EXPECT_NEAR_REL(pz, 100.0 * zeros / 45, 1e-5);
}

TEST(ProfileHalfChanges, FromAverageDistance) {
    EXPECT_NEAR(datasketch::halfChanges(0.5f), 1.0f, 1e-5);
    EXPECT_NEAR(datasketch::halfChanges(0.75f), 2.0f, 1e-5);
    EXPECT_FLOAT_EQ(datasketch::halfChanges(1.0f), 0.0f);
    EXPECT_FLOAT_EQ(datasketch::halfChanges(99999.0f), 0.0f);
}

TEST_F(ProfileStatsTest, CheckMeasureReplacesMeasuresThatCannotTakeEmptyRows) {
    struct Case {
        std::int32_t measure;
        int emptyRows;
        std::int32_t after;
        std::string lastLine; // "" when nothing is written
    };
    const Case cases[] = {
        {1, 1, 1, ""},
        {1, 2, 10, "  was changed from   Sorensen to      Gower"},
        {2, 1, 1, "  was changed from Rel.Soren. to   Sorensen"},
        {2, 2, 10, "  was changed from Rel.Soren. to      Gower"},
        {7, 1, 10, "  was changed from Chi Square to      Gower"},
        {4, 2, 4, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.measure * 10 + c.emptyRows);
        std::vector<std::vector<float>> rows = {{1, 2}, {3, 0}, {0, 0}, {0, 0}};
        if (c.emptyRows == 1)
            rows[3] = {2, 2};
        const auto x = byColumns(rows);
        std::vector<std::string> lines;
        {
            calc::TextFile out;
            ASSERT_TRUE(out.open("check.txt", calc::TextFile::Mode::Write));
            std::int32_t measure = c.measure;
            calc::CHECKMEASURE(out, x.data(), 4, 2, measure, 1);
            EXPECT_EQ(measure, c.after);
        }
        const std::string text = read("check.txt");
        if (c.lastLine.empty()) {
            EXPECT_EQ(text, "");
        } else {
            EXPECT_NE(text.find("Problem with distance measure for matrix 1\r\n"), std::string::npos);
            EXPECT_NE(text.find(c.lastLine + "\r\n"), std::string::npos) << text;
        }
    }
}

// Blockwise average distance against a direct sum over all pairs of
// Bray-Curtis distances in double precision; 600 rows span several blocks.
TEST_F(ProfileStatsTest, AverageSorensenDistanceMatchesDirectSum) {
    const int n = 600, m = 5;
    std::vector<std::vector<float>> rows(n, std::vector<float>(m));
    unsigned state = 12345;
    for (auto& r : rows)
        for (auto& v : r) {
            state = state * 1103515245u + 12345u;
            v = static_cast<float>((state >> 16) % 7);
        }
    for (auto& r : rows)
        r[0] += 1.0f; // no empty rows
    double sum = 0;
    for (int i = 0; i < n; ++i)
        for (int j = i + 1; j < n; ++j) {
            double num = 0, den = 0;
            for (int k = 0; k < m; ++k) {
                num += std::fabs(rows[i][k] - rows[j][k]);
                den += rows[i][k] + rows[j][k];
            }
            sum += num / den;
        }
    const double expected = sum / (n * (n - 1) / 2.0);
    const auto x = byColumns(rows);
    std::vector<std::string> names(m, std::string(12, ' '));
    float avg = 0;
    ASSERT_EQ(calc::MEANDIST(x.data(), n, m, names, std::string(m, 'Q'), 1, avg), 0);
    EXPECT_NEAR_REL(avg, expected, 1e-5);
}

// 2000 rows on one column: 1950 at 0 and 50 at 100 (Euclidean). Each
// outlier's average distance is 1950*100/1999, far above the rest; the list
// keeps 40 and the count is 50. The mean of the row averages equals the mean
// over pairs: 1950*50*100 / (2000*1999/2).
TEST_F(ProfileStatsTest, FiftyOutliersListFortyAndCountFifty) {
    const int n = 2000;
    std::vector<float> x(n, 0.0f);
    std::vector<std::string> names(n);
    for (int i = 0; i < n; ++i) {
        names[static_cast<std::size_t>(i)] = "R" + std::to_string(i + 1);
        names[static_cast<std::size_t>(i)].resize(12, ' ');
        if (i % 40 == 7)
            x[static_cast<std::size_t>(i)] = 100.0f;
    }
    std::vector<calc::OutlierEntry> list;
    std::int32_t count = -1;
    float avg = 0;
    ASSERT_EQ(calc::FINDOUTLIERS(x.data(), n, 1, names, {"V1          "}, "Q", 2.0f, 4, 40, list, count, avg),
              0);
    EXPECT_EQ(count, 50);
    ASSERT_GE(list.size(), 40u);
    for (std::size_t k = 0; k < 40; ++k) {
        const int row = std::stoi(list[k].name.substr(1)) - 1;
        EXPECT_EQ(row % 40, 7) << list[k].name;
        EXPECT_GT(list[k].z, 2.0f);
    }
    EXPECT_NEAR_REL(avg, 1950.0 * 50 * 100 / (2000.0 * 1999 / 2), 1e-5);
}

TEST_F(ProfileStatsTest, NoOutliersWhenAllAveragesAreEqualOrCloseIsBelow) {
    std::vector<calc::OutlierEntry> list;
    std::int32_t count = -1;
    float avg = 0;
    // Two rows: both averages are the one distance, s = 0.
    const std::vector<float> two = {0.0f, 3.0f};
    const std::vector<std::string> names = {"A           ", "B           ", "C           ", "D           ",
                                            "E           ", "F           ", "G           "};
    ASSERT_EQ(calc::FINDOUTLIERS(two.data(), 2, 1, names, {"V"}, "Q", 2.0f, 4, 40, list, count, avg), 0);
    EXPECT_EQ(count, 0);
    EXPECT_FLOAT_EQ(avg, 3.0f);
    // A row at the centre of the others is far closer to them all (large
    // negative z) and is not listed.
    const std::vector<float> centre = {-10, -10, -10, 0, 10, 10, 10};
    count = -1;
    ASSERT_EQ(calc::FINDOUTLIERS(centre.data(), 7, 1, names, {"V"}, "Q", 2.0f, 4, 40, list, count, avg), 0);
    EXPECT_EQ(count, 0);
}

} // namespace
