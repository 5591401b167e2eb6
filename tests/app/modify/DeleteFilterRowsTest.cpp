// The row filter of the deletions: which rows a numeric or text comparison
// selects, and the texts of its count and refusals.
#include "modify/core/DeleteFilterRows.h"

#include <gtest/gtest.h>

using namespace tavrel::app;

TEST(DeleteFilterRows, NumericComparisonsSkipCellsThatAreNotNumbers) {
    const std::vector<std::string> cells = {"1", "2.5", "x", "3"};
    struct Case {
        int logic;
        double value;
        std::vector<int> rows;
    };
    const Case cases[] = {
        {3, 2.5, {0, 1}}, // "<=": 1 and 2.5, x passed over
        {0, 2.5, {1}},    // "="
        {1, 2.5, {0}},    // "<"
        {2, 2.5, {3}},    // ">"
        {4, 2.5, {1, 3}}, // ">="
        {5, 2.5, {0, 3}}, // "<>": x is no number, so not different either
    };
    for (const Case& c : cases)
        EXPECT_EQ(NumericFilterRows(cells, c.logic, c.value, '.'), c.rows) << NumericOperators[c.logic];
    // Both sides in single precision: 1.00000001 rounds to 1 there.
    EXPECT_EQ(NumericFilterRows({"1", "1.00000001", "1.0001"}, 0, 1.0, '.'), (std::vector<int>{0, 1}));
    // A decimal comma as the user writes numbers.
    EXPECT_EQ(NumericFilterRows({"2,5", "3"}, 0, 2.5, ','), (std::vector<int>{0}));
}

TEST(DeleteFilterRows, TextComparisonsOfWholeCells) {
    const std::vector<std::string> cells = {"WET", "wet", " wet", "dry"};
    EXPECT_EQ(TextFilterRows(cells, 0, " wet ", false), (std::vector<int>{0, 1}));
    EXPECT_EQ(TextFilterRows(cells, 0, "wet", true), (std::vector<int>{1}));
    EXPECT_EQ(TextFilterRows(cells, 1, "wet", false), (std::vector<int>{2, 3}));
}

TEST(DeleteFilterRows, ColumnListsAndTexts) {
    EXPECT_FALSE(IsTextFilterColumn({"1", "2", "3"}, '.'));
    EXPECT_TRUE(IsTextFilterColumn({"1", "wet"}, '.'));
    EXPECT_FALSE(IsTextFilterColumn({}, '.'));
    EXPECT_EQ(RowsToDeleteText(0, "Rows"), "0 Rows To Delete");
    EXPECT_EQ(FilterResultRefusal(0, 5, "Rows"), "No rows met criterion.");
    EXPECT_EQ(FilterResultRefusal(5, 5, "Rows"), "All rows met criterion. Can not delete all rows.");
    EXPECT_EQ(FilterResultRefusal(2, 5, "Rows"), "");
}
