// Messages of the sample-unit by traits set-up when the second matrix
// cannot take the product's columns.
#include "modify/core/ModifyMessages.h"

#include <gtest/gtest.h>

using namespace tavrel::app;

TEST(ModifyMessages, MismatchedRowNamesNameTheFirstDifferenceAsTheWindowNumbersIt) {
    EXPECT_EQ(
        RowNameMismatchText("Plot", {"SU01", "SU02", "SU03"}, "Main", {"SU01", "SU03", "SU02"}, "Second"),
        "Plot row 6 name SU02 of Main matrix doesn't match SU03 of Second matrix.\r\rRow names need to "
        "match and in same order");
    EXPECT_EQ(RowNameMismatchText("Plot", {"SU01"}, "Main", {"SU01"}, "Second"), "");
    EXPECT_EQ(AugmentRowCountText(30, 28),
              "Main Matrix has 30 rows.\rSecond Matrix has 28 rows.\rCannot augment "
              "two matrices with different numbers of rows.");
}
