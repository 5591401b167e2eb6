// The steps of one division: ordination classes, the best split of the
// indicator-score by ordination-class table, and preference codes.
#include "divisplit7/DivisiveClassifier.h"

#include <gtest/gtest.h>

namespace {

using namespace divisplit::division;

TEST(DivisionTest, OrdinationClassesCutTheAxisIntoFourEightFour) {
    // Axis -1..1, central zone -0.2..0.2: outer classes 0.2 wide, inner 0.05.
    const double lo = -1.0, hi = 1.0, zl = -0.2, zu = 0.2;
    const struct {
        double score;
        std::int32_t cls;
    } cases[] = {{-1.0, 1}, {-0.79, 2}, {-0.5, 3}, {-0.21, 4}, {-0.2, 5}, {-0.16, 5}, {-0.01, 8},
                 {0.01, 9}, {0.19, 12}, {0.2, 12}, {0.21, 13}, {0.5, 14}, {1.0, 16}};
    for (const auto& c : cases)
        EXPECT_EQ(ordinationClass(c.score, lo, hi, zl, zu), c.cls) << c.score;
}

TEST(DivisionTest, BestSplitHandWorked) {
    // One positive indicator, neutral class 1. Members in ordination classes
    // 1..4 lack it (score class 1), members in 13..16 hold it (class 2), one
    // member in class 10 holds it and one in class 2 holds it too.
    std::vector<std::array<std::int32_t, 16>> table(2);
    for (auto& row : table)
        row.fill(0);
    for (int o = 1; o <= 4; ++o)
        table[0][static_cast<std::size_t>(o - 1)] = 2;
    for (int o = 13; o <= 16; ++o)
        table[1][static_cast<std::size_t>(o - 1)] = 2;
    table[1][9] = 1; // class 10
    table[1][1] = 1; // class 2: misclassified negative for every split
    const SplitChoice c = BESTSPLIT(table, 2, 1);
    // s = 8: negatives o <= 4 (9 members), positives o > 8 (9 members); with
    // threshold 1 only the class-2 member is misclassified; h = 0. s = 9
    // ties (9 and 9, h = 0) and is nearer the middle (|21 - 2s| = 3 < 5);
    // from s = 10 the class-10 member leaves the positive side, h = 1/17.
    EXPECT_EQ(c.misclassified, 1);
    EXPECT_EQ(c.thresholdClass, 1);
    EXPECT_EQ(c.splitClass, 9);
}

TEST(DivisionTest, BestSplitPrefersThresholdNearNeutralOnTies) {
    // Every member in score class 2 of three (neutral 2): thresholds 2 and
    // 3 misclassify the positives, threshold 1 the negatives; equal counts
    // tie and the threshold at the neutral class wins.
    std::vector<std::array<std::int32_t, 16>> table(3);
    for (auto& row : table)
        row.fill(0);
    table[1][0] = 3;  // class 1
    table[1][15] = 3; // class 16
    const SplitChoice c = BESTSPLIT(table, 3, 2);
    EXPECT_EQ(c.misclassified, 3);
    EXPECT_EQ(c.thresholdClass, 2);
    // All s give h = 0; |21 - 2s| is smallest at s = 10 or 11, reached
    // first at 10.
    EXPECT_EQ(c.splitClass, 10);
}

TEST(DivisionTest, PreferenceCodes) {
    const struct {
        double neg, pos;
        std::int32_t code;
    } cases[] = {
        {3.0, 0.0, 2}, // 30 % on the negative side only
        {0.0, 3.0, 3}, // positive preferential
        {1.0, 1.0, 0}, // 10 % each: too rare to list
        {5.0, 5.0, 1}, // common on both sides
        {4.0, 2.1, 1}, // less than twice as frequent
        {4.0, 2.0, 2}, // exactly twice counts, within the tolerance of 0.0001
        {1.0, 0.0, 0}, // rare, whatever its side
    };
    for (const auto& c : cases)
        EXPECT_EQ(preferenceCode(c.neg, 10.0, c.pos, 10.0), c.code) << c.neg << " " << c.pos;
}

} // namespace

namespace {

struct IndicatorCase {
    const char* name;
    std::vector<double> value;
    std::vector<std::int32_t> species;
    std::int32_t maxNumber;
    std::vector<std::int32_t> chosen;
    std::vector<std::int32_t> sign;
};

} // namespace

TEST(DivisionTest, IndicatorChoice) {
    // 3/10 - 2/10 is 0.1 in exact arithmetic but a rounding step below it
    // in floating point; it reaches the limit. 0.0999 never does.
    const double exactTenth = 3.0 / 10.0 - 2.0 / 10.0;
    const IndicatorCase cases[] = {
        {"exact limit", {exactTenth, 0.0999}, {0, 1}, 5, {0}, {1}},
        {"negative exact limit", {-exactTenth}, {0}, 5, {0}, {-1}},
        // Largest |I| first; the second pseudospecies of species 0 is
        // skipped and the next species follows.
        {"one per species", {0.5, 0.6, -0.4, 0.2}, {0, 0, 1, 2}, 5, {1, 2, 3}, {1, -1, 1}},
        // Equal keys (500 |I| = 150 for 0.3 and 0.3009) keep local order.
        {"ties in local order", {0.3009, -0.3, 0.3}, {0, 1, 2}, 2, {0, 1}, {1, -1}},
        {"maximum reached", {0.9, 0.8, 0.7}, {0, 1, 2}, 1, {0}, {1}},
        {"none", {0.05, -0.09}, {0, 1}, 5, {}, {}},
    };
    for (const IndicatorCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::int32_t> chosen, sign;
        divisplit::division::CHOOSEINDICATORS(c.value, c.species, c.maxNumber, chosen, sign);
        EXPECT_EQ(chosen, c.chosen);
        EXPECT_EQ(sign, c.sign);
    }
}
