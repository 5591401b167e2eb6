// The clustering library's rules that need no work folder: the cached
// closest-pair search against the full scan, the chaining bounds, group
// column names and codes, number fields and the text dendrogram's scale.
#include "hierjoin7/ChainBounds.h"
#include "hierjoin7/ClosestPair.h"
#include "hierjoin7/ClusterReport.h"
#include "hierjoin7/GroupVariables.h"
#include "hierjoin7/Linkage.h"
#include "hierjoin7/TextDendrogram.h"

#include "GoldenText.h"
#include "TempDir.h"
#include "Tolerance.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

namespace {

using namespace hierjoin;

ClusterState stateFrom(const std::vector<float>& upper, std::int32_t n) {
    ClusterState s;
    s.n = n;
    s.m = 0;
    s.allocateDistances();
    std::size_t k = 0;
    for (std::int32_t i = 1; i <= n; ++i)
        for (std::int32_t j = i + 1; j <= n; ++j)
            s.set(i, j, upper[k++]);
    s.rowTotals.assign(static_cast<std::size_t>(n) + 1, 0.0f);
    s.startGroups();
    return s;
}

// Distances drawn from a handful of integers, so that ties are everywhere:
// the cache must give the very pair of the full scan in every cycle, with
// every method (some of which lower distances when groups fuse).
TEST(ClosestPairTest, CachedMinimaGiveTheFullScansPairWithTiesUnderEveryMethod) {
    std::mt19937 gen(12345);
    for (std::int32_t method = 1; method <= 8; ++method) {
        for (int trial = 0; trial < 5; ++trial) {
            const std::int32_t n = 30 + 7 * trial;
            std::uniform_int_distribution<int> pick(1, 4);
            std::vector<float> upper(static_cast<std::size_t>(n * (n - 1) / 2));
            for (float& v : upper)
                v = static_cast<float>(pick(gen));
            ClusterState s = stateFrom(upper, n);
            ClosestPairCache cache;
            cache.reset(s);
            float beta = -0.25f;
            for (std::int32_t t = 1; t < n; ++t) {
                std::int32_t i = 0, j = 0, ci = 0, cj = 0, status = 0;
                float d = 0.0f, cd = 0.0f;
                ASSERT_EQ(CLOSESTPAIR(s, i, j, d, status), 0);
                ASSERT_TRUE(cache.find(ci, cj, cd));
                ASSERT_EQ(ci, i) << "method " << method << " cycle " << t;
                ASSERT_EQ(cj, j) << "method " << method << " cycle " << t;
                ASSERT_EQ(cd, d);
                ASSERT_LT(i, j);
                ASSERT_EQ(LINKUPDATE(i, j, s, 4, method, beta, status), 0);
                MERGEGROUPS(s, i, j);
                cache.fused(s, i, j);
            }
            EXPECT_EQ(s.sizes[1], n); // item 1 ends as the one group
        }
    }
}

TEST(ClosestPairTest, EqualSmallestDistancesFuseTheSmallestNumbers) {
    // Pairs (2,3) and (1,4) share the smallest value: (1,4) has the smaller
    // first number. Then (2,3) at once, as its value is still the smallest.
    ClusterState s = stateFrom({5, 5, 1, 1, 5, 5}, 4); // (1,2) (1,3) (1,4) (2,3) (2,4) (3,4)
    std::int32_t i = 0, j = 0, status = 0;
    float d = 0;
    ClosestPairCache cache;
    cache.reset(s);
    ASSERT_TRUE(cache.find(i, j, d));
    EXPECT_EQ(i, 1);
    EXPECT_EQ(j, 4);
    CLOSESTPAIR(s, i, j, d, status);
    EXPECT_EQ(i, 1);
    EXPECT_EQ(j, 4);
}

TEST(ClosestPairTest, NoSecondGroupIsError33) {
    ClusterState s = stateFrom({1}, 2);
    s.sizes[2] = 0;
    std::int32_t i = 0, j = 0, status = 0;
    float d = 0;
    EXPECT_EQ(CLOSESTPAIR(s, i, j, d, status), 33);
}

TEST(LinkageTest, MergeAppendsTheAbsorbedChainBehindTheSurvivorsLastMember) {
    ClusterState s = stateFrom(std::vector<float>(10, 1.0f), 5);
    MERGEGROUPS(s, 2, 4); // 2 -> 4
    MERGEGROUPS(s, 1, 5); // 1 -> 5
    MERGEGROUPS(s, 1, 2); // 1 -> 5 -> 2 -> 4
    EXPECT_EQ(s.chain[1], 5);
    EXPECT_EQ(s.chain[5], 2);
    EXPECT_EQ(s.chain[2], 4);
    EXPECT_EQ(s.chain[4], -4);
    EXPECT_EQ(s.sizes[1], 4);
    EXPECT_EQ(s.sizes[2], 0);
    EXPECT_STREQ(LINKAGEMETHODS[5], "  WARD`S METHOD     ");
}

struct ChainCase {
    std::int32_t n;
    float balanced, chained;
};

// Depths worked by hand: a chained dendrogram of n items has depths n-1,
// n-1, n-2, .., 1; a balanced one of 5 items ((ab)(c(de))) has 2,2,2,3,3.
TEST(ChainBoundsTest, BoundsMatchDepthsWorkedByHand) {
    const ChainCase cases[] = {{2, 1.0f, 1.0f},           {3, 5.0f / 3, 5.0f / 3}, {4, 2.0f, 9.0f / 4},
                               {5, 12.0f / 5, 14.0f / 5}, {8, 3.0f, 35.0f / 8},    {16, 4.0f, 135.0f / 16}};
    for (const ChainCase& c : cases) {
        float b = 0, ch = 0;
        CHAINBOUNDS(c.n, b, ch);
        EXPECT_NEAR_REL(b, c.balanced, 1e-6) << c.n;
        EXPECT_NEAR_REL(ch, c.chained, 1e-6) << c.n;
    }
    // A chained run of 5 is 100 %, a balanced one 0 %.
    float percent = -1;
    ASSERT_TRUE(percentChaining({0, 4, 4, 3, 2, 1}, 5, percent));
    EXPECT_FLOAT_EQ(percent, 100.0f);
    ASSERT_TRUE(percentChaining({0, 2, 2, 2, 3, 3}, 5, percent));
    EXPECT_FLOAT_EQ(percent, 0.0f);
    EXPECT_FALSE(percentChaining({0, 2, 2, 1}, 3, percent)); // no room between the bounds
}

TEST(GroupVariablesTest, ColumnNamesTakeTheLevelDigitsEndingByPositionEight) {
    const struct {
        const char* name;
        std::int32_t g;
        const char* expected;
    } cases[] = {{"Clus", 5, "Clus5       "},     {"CLUSTERS", 12, "CLUSTE12    "},
                 {"Clus", 4, "Clus4       "},     {"ABCDEFG", 3, "ABCDEFG3    "},
                 {"ABCDEFGH", 3, "ABCDEFG3    "}, {"Groups of it", 10, "Groups10f it"}};
    for (const auto& c : cases)
        EXPECT_EQ(groupColumnName(c.name, c.g), c.expected) << c.name << " " << c.g;
}

TEST(GroupVariablesTest, CodesCountGroupsInOrderOfFirstOccurrence) {
    double column[] = {5, 1, 12, 5};
    const std::vector<std::int32_t> groups = firstOccurrenceCodes(column, 4);
    EXPECT_EQ(groups, (std::vector<std::int32_t>{5, 1, 12}));
    EXPECT_EQ(column[0], 1.0);
    EXPECT_EQ(column[1], 2.0);
    EXPECT_EQ(column[2], 3.0);
    EXPECT_EQ(column[3], 1.0);
}

TEST(ReportFieldTest, ScaledExponentHasOneDigitBeforeThePoint) {
    EXPECT_EQ(scaledExponent(0.12345, 10, 4), "1.2345E-01");
    EXPECT_EQ(scaledExponent(0.0, 10, 4), "0.0000E+00");
    EXPECT_EQ(scaledExponent(1234.5, 10, 4), "1.2345E+03");
    EXPECT_EQ(scaledExponent(1.0, 9, 3), "1.000E+00");
    EXPECT_EQ(scaledExponent(9.99996, 10, 4), "1.0000E+01");
    EXPECT_EQ(scaledExponent(-1.0, 10, 4), "**********");
}

// The long report lists the new group's members nine to a line; a full
// last line is followed by an empty one.
TEST(CycleReportTest, LongReportListsMembersNineToALine) {
    for (const std::int32_t members : {9, 10}) {
        testsupport::TempDir dir;
        const std::string path = dir.file("r.txt").string();
        ClusterState s = stateFrom(
            std::vector<float>(static_cast<std::size_t>(members * (members - 1) / 2), 1.0f), members);
        std::vector<std::string> names;
        for (std::int32_t k = 1; k <= members; ++k)
            names.push_back(std::string("N").append(std::to_string(k)));
        for (std::int32_t k = 2; k <= members; ++k)
            MERGEGROUPS(s, 1, k);
        {
            calc::TextFile out;
            ASSERT_TRUE(out.open(path, calc::TextFile::Mode::Write));
            CycleReportInput in;
            in.t = members - 1;
            in.objective = 0.5f;
            in.i = 1;
            in.j = members;
            in.level = 3;
            in.entityName = "Plot";
            std::vector<std::string> work;
            CLUSTERCYCLE(out, in, s, work, names);
            EXPECT_EQ(work.size(), static_cast<std::size_t>(members));
        }
        const auto lines = testsupport::textLines(testsupport::readFileBytes(path));
        ASSERT_GE(lines.size(), 3u);
        EXPECT_EQ(lines[4], " leaving the following groups:");
        EXPECT_EQ(lines[8], "      1" + std::string(members < 10 ? 7 : 6, ' ') + std::to_string(members));
        EXPECT_EQ(lines[9].size(), 18u + 9u * 13u);
        EXPECT_EQ(lines[9].substr(18, 13), " N1          ");
        if (members == 9) {
            ASSERT_EQ(lines.size(), 11u);
            EXPECT_EQ(lines[10], "");
        } else {
            ASSERT_EQ(lines.size(), 11u);
            EXPECT_EQ(lines[10], std::string(18, ' ') + " N10         ");
        }
        for (std::int32_t k = 1; k <= members; ++k)
            EXPECT_EQ(s.depth[static_cast<std::size_t>(k)], 1);
    }
}

TEST(TextScaleTest, ColumnsRunFromOneToTheWidthAndAZeroRangeDoesNotDivide) {
    std::vector<std::int32_t> col;
    float range = -1;
    SCALECOLUMNS(2.5f, 0.5f, col, {0.0f, 0.5f, 1.0f, 2.5f}, 64, range);
    EXPECT_FLOAT_EQ(range, 2.0f);
    EXPECT_EQ(col[1], 1);  // 0 is raised to 1
    EXPECT_EQ(col[2], 16); // (0.5 / 2) * 64
    EXPECT_EQ(col[3], 64);
    SCALECOLUMNS(0.0f, 0.0f, col, {0.0f, 0.0f}, 128, range);
    EXPECT_EQ(range, 0.0f);
    EXPECT_EQ(col[1], 128);
}

} // namespace
