/*
 * Checks that masking replaces a line only when the whole line has the date or elapsed-time form,
 * and that the comparison built on it ignores CRs but not missing lines.
 */
#include "GoldenText.h"

#include <gtest/gtest.h>

using testsupport::maskDateAndTime;
using testsupport::sameTextMaskingDates;

TEST(GoldenText, MasksOnlyDateAndElapsedTimeLines) {
    EXPECT_EQ(maskDateAndTime(" 5 Sep 2016,  9:07:03"), "<date and time>");
    EXPECT_EQ(maskDateAndTime("31 Dec 2025, 23:59:59"), "<date and time>");
    EXPECT_EQ(maskDateAndTime("        0.25 minutes elapsed time."), "<elapsed time>");
    EXPECT_EQ(maskDateAndTime("Tavrel, 7.04                "), "Tavrel, 7.04                ");
    // Trailing text breaks the whole-line match, so the line stays as it is.
    EXPECT_EQ(maskDateAndTime(" 5 Sep 2016,  9:07:03 extra"), " 5 Sep 2016,  9:07:03 extra");
}

TEST(GoldenText, ComparesLinesIgnoringLineEndsAndDates) {
    EXPECT_TRUE(sameTextMaskingDates("A\r\n 5 Sep 2016,  9:07:03\r\nB\r\n", "A\n12 Jan 2020, 10:00:00\nB\n"));
    const auto differs = sameTextMaskingDates("A\r\nB\r\n", "A\r\nC\r\n");
    EXPECT_FALSE(differs);
    EXPECT_NE(std::string(differs.message()).find("line 2"), std::string::npos);
    EXPECT_FALSE(sameTextMaskingDates("A\r\n", "A\r\nB\r\n"));
}
