// The groups the exclude-groups dialog lists: values truncated toward zero,
// at most 100 distinct ones in row order, sorted with their first rows; and
// the marks an earlier group file gives them.
#include "options/core/GroupList.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

using namespace tavrel::app;

namespace {

GroupList groupsOf(const std::vector<float>& column, int maxGroups = MaxListedGroups) {
    return FindGroups(
        static_cast<std::int64_t>(column.size()),
        [&column](std::int64_t r) { return column[static_cast<std::size_t>(r)]; }, maxGroups);
}

} // namespace

TEST(GroupList, ValuesAreTruncatedTowardZeroAndSortedWithTheirFirstRows) {
    const GroupList g = groupsOf({2.7f, 2.2f, 3.9f, -1.5f});
    EXPECT_EQ(g.values, (std::vector<float>{-1.0f, 2.0f, 3.0f}));
    // File rows: data row + 4; 2.2 joins the group that 2.7 opened.
    EXPECT_EQ(g.fileRows, (std::vector<std::int64_t>{7, 4, 6}));
    EXPECT_FALSE(g.truncated);

    // -0.5 and 0.5 both fall into group 0; a NaN cell tells no group.
    const GroupList zero = groupsOf({-0.5f, 0.5f, std::numeric_limits<float>::quiet_NaN(), 1.0f});
    EXPECT_EQ(zero.values, (std::vector<float>{0.0f, 1.0f}));
    EXPECT_FALSE(std::signbit(zero.values[0]));
}

TEST(GroupList, TheScanStopsAtTheHundredAndFirstDistinctValue) {
    // 150 distinct values, in descending order with repeats in between.
    std::vector<float> column;
    for (int v = 150; v >= 1; --v) {
        column.push_back(static_cast<float>(v));
        column.push_back(150.0f); // a repeat never counts as new
    }
    const GroupList g = groupsOf(column);
    EXPECT_TRUE(g.truncated);
    ASSERT_EQ(g.values.size(), 100u);
    // The first 100 met are 150 down to 51, listed ascending.
    EXPECT_EQ(g.values.front(), 51.0f);
    EXPECT_EQ(g.values.back(), 150.0f);
    EXPECT_EQ(g.fileRows.back(), 4);

    // Exactly 100 distinct values: no warning.
    std::vector<float> hundred;
    for (int v = 0; v < 100; ++v)
        hundred.push_back(static_cast<float>(v));
    EXPECT_FALSE(groupsOf(hundred).truncated);
}

TEST(GroupList, MarksComeBackOnlyForTheSameMatrixAndVariable) {
    const GroupList g = groupsOf({2.7f, 2.2f, 3.9f, -1.5f});
    tavrel::GroupFileContent file;
    ASSERT_TRUE(tavrel::ParseGroupFile("/d/Env.qel\r\nSite\r\n-1\r\n3\r\n17\r\n", file));
    EXPECT_EQ(GroupMarks(g, file, "/d/Env.qel", "Site"), (std::vector<bool>{true, false, true}));
    EXPECT_EQ(GroupMarks(g, file, "/d/Other.qel", "Site"), (std::vector<bool>{false, false, false}));
    EXPECT_EQ(GroupMarks(g, file, "/d/Env.qel", "Plot"), (std::vector<bool>{false, false, false}));
    EXPECT_EQ(MarkedValues(g, {true, false, true}), (std::vector<double>{-1.0, 3.0}));
}
