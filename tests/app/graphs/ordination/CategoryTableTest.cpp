// The grouping variable's categories: byte-wise order, first rows, and the
// limit of 32.
#include "graphs/ordination/core/CategoryTable.h"

#include <gtest/gtest.h>

using namespace graphs;

TEST(CategoryTable, NamesInByteOrderEachWithItsFirstRow) {
    CategoryTable t;
    // Digits sort before capitals and capitals before small letters; "10" precedes "2" because
    // names compare as text, not numbers.
    ASSERT_TRUE(t.build("Grp", {"A", "10", "2", "10", "A", "a"}));
    EXPECT_EQ(t.variable(), "Grp");
    EXPECT_EQ(t.names(), (std::vector<std::string>{"10", "2", "A", "a"}));
    // Indexes follow the sorted names, rows count from 0: "10" is in rows 1 and 3, and the first
    // counts.
    EXPECT_EQ(t.firstRow(0), 1);
    EXPECT_EQ(t.firstRow(1), 2);
    EXPECT_EQ(t.firstRow(2), 0);
    EXPECT_EQ(t.firstRow(3), 5);
}

TEST(CategoryTable, ThirtyThreeCategoriesLeaveTheTableEmpty) {
    std::vector<std::string> cells;
    for (int i = 0; i < 32; ++i)
        cells.push_back("c" + std::to_string(i));
    CategoryTable t;
    EXPECT_TRUE(t.build("Grp", cells));
    EXPECT_EQ(t.count(), 32);
    cells.push_back("one more");
    // The 33rd distinct name fails the build and also clears the earlier successful one.
    EXPECT_FALSE(t.build("Grp", cells));
    EXPECT_EQ(t.count(), 0);
    EXPECT_TRUE(t.variable().empty());
}
