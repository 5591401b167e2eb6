// The readers of Setgradient.opt, FuzzyOrder.txt and FuzzyKeep.txt.
#include "setgradient/FuzzyFiles.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace setgradient;

// A column's position here is the number the order file must give with its name: 0 is Elev, 3 is
// Slope. Reordering or renaming entries breaks the expected columns and refusal lines below.
const std::vector<std::string> kColumns = {"Elev", "Soil", "Moist", "Slope"};

TEST(FuzzyFiles, SettingsAsTheProgramWritesThem) {
    // Each setting takes two lines, a label and then its value. The labels end in numbers of their
    // own (1, 9999, 99, 0) that differ from the values below them, so a parser that picked up the
    // label's number would fail here.
    const Settings s = parseSettings("SetgradientDistanceMeasure\r\nRelative Sorensen\r\n"
                                     "SetgradientRandomSource 1 = time, 2 = seed; 1\r\n2\r\n"
                                     "SetgradientRandomSeeds 1, 9999\r\n321\r\n"
                                     "SetgradientRandomizationRuns 11, 15999; 99\r\n49\r\n"
                                     "Randomization Test 0 = no, 1 = yes; 0\r\n1\r\n");
    EXPECT_EQ(s.distance, "Relative Sorensen");
    EXPECT_EQ(s.source, 2);
    EXPECT_EQ(s.seed, 321);
    EXPECT_EQ(s.runs, 49);
    EXPECT_TRUE(s.test);
}

TEST(FuzzyFiles, SettingsOutOfRangeOrMissing) {
    struct Case {
        const char* text;
        std::int32_t source, seed, runs;
        bool test;
    };
    // Values are found by position, so the labels can be any text. A number out of range is
    // handled per setting: source 3 becomes 1, seed 0 rises to 1 and 20000 drops to 9999, runs 5
    // rises to 11 and 99999 drops to 15999. Missing or unreadable values give 1, 0, 99 and false,
    // so an absent seed is 0 while a written 0 is 1.
    const Case cases[] = {
        {"", 1, 0, 99, false},
        {"a\nb\nc\n3\nd\n0\ne\n5\nf\n2\n", 1, 1, 11, false},
        {"a\nb\nc\n2\nd\n20000\ne\n99999\n", 2, 9999, 15999, false},
        {"a\nb\nc\nx\nd\n\ne\nmany\nf\n1", 1, 0, 99, true},
    };
    for (const Case& c : cases) {
        const Settings s = parseSettings(c.text);
        EXPECT_EQ(s.source, c.source) << c.text;
        EXPECT_EQ(s.seed, c.seed) << c.text;
        EXPECT_EQ(s.runs, c.runs) << c.text;
        EXPECT_EQ(s.test, c.test) << c.text;
    }
}

TEST(FuzzyFiles, OrderInTheUsersOrder) {
    std::int32_t n = 0;
    std::vector<Variable> order;
    Refusal refusal;
    // The leading 2 is returned in n and does not cut the list: all three variables come back, in
    // file order rather than matrix order.
    ASSERT_TRUE(parseOrder("2\r\n2\tMoist\r\n0\tElev\r\n3\tSlope\r\n", kColumns, n, order, refusal))
        << refusal.message;
    EXPECT_EQ(n, 2);
    ASSERT_EQ(order.size(), 3u);
    EXPECT_EQ(order[0].column, 2);
    EXPECT_EQ(order[0].name, "Moist");
    EXPECT_EQ(order[2].column, 3);
}

TEST(FuzzyFiles, OrderRefusals) {
    struct Case {
        const char* text;
        std::int64_t line;
    };
    const Case cases[] = {
        {"", 1},
        {"two\n0\tElev\n", 1},
        {"3\n0\tElev\n1\tSoil\n", 1},  // more variables than listed
        {"0\n0\tElev\n", 1},           // none
        {"1\n0 Elev\n", 2},            // no tab
        {"1\n0\tElev\n4\tWind\n", 3},  // beyond the columns
        {"1\n0\tElev\n1\tMoist\n", 3}, // not that column's name
        {"1\n0\tElev\n-1\tElev\n", 3},
        {"2\n0\tElev\n0\tElev\n", 3}, // twice
    };
    for (const Case& c : cases) {
        // Fresh for each case, so a message left by an earlier refusal cannot satisfy the check
        // below.
        std::int32_t n = 0;
        std::vector<Variable> order;
        Refusal refusal;
        EXPECT_FALSE(parseOrder(c.text, kColumns, n, order, refusal)) << c.text;
        EXPECT_EQ(refusal.line, c.line) << c.text;
        EXPECT_FALSE(refusal.message.empty());
    }
}

TEST(FuzzyFiles, KeepGivesTheChosenColumnsInMatrixOrder) {
    std::vector<Variable> chosen;
    Refusal refusal;
    // The number before the tab is a 0 or 1 choice here, not a column index; the index comes from
    // the line's position, so Soil on the second line gives column 1.
    ASSERT_TRUE(parseKeep("0\tElev\r\n1\tSoil\r\n0\tMoist\r\n1\tSlope\r\n", kColumns, chosen, refusal))
        << refusal.message;
    ASSERT_EQ(chosen.size(), 2u);
    EXPECT_EQ(chosen[0].column, 1);
    EXPECT_EQ(chosen[1].name, "Slope");
}

TEST(FuzzyFiles, KeepRefusals) {
    const char* const cases[] = {
        "",                                       // no column chosen, none listed
        "0\tElev\n0\tSoil\n0\tMoist\n0\tSlope\n", // none chosen
        "1\tElev\n1\tSoil\n",                     // too few lines
        "1\tElev\n1\tSoil\n1\tMoist\n1\tSlope\n1\tWind\n",
        "1\tSoil\n1\tElev\n1\tMoist\n1\tSlope\n", // out of matrix order
        "2\tElev\n1\tSoil\n1\tMoist\n1\tSlope\n",
        "1 Elev\n",
    };
    for (const char* text : cases) {
        std::vector<Variable> chosen;
        Refusal refusal;
        EXPECT_FALSE(parseKeep(text, kColumns, chosen, refusal)) << text;
        EXPECT_FALSE(refusal.message.empty()) << text;
    }
}

} // namespace
