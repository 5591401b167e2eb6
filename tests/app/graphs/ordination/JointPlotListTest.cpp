// The joint plot's records without a window: the r-squared cutoff, the
// biplot tips matched against the second matrix, the vector ends and the
// cutoff text of the dialog.
#include "graphs/ordination/core/JointPlotList.h"

#include "Tolerance.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

using namespace graphs;

// r = (0.5, -0.5) gives signed components 0.25 and -0.25 and a length of
// 0.354: shown at .200, hidden at .400. Every variable shows at .000.
TEST(JointPlotList, CutoffComparesTheLengthOfTheSignedSquaredCorrelations) {
    JointPlotList list;
    list.fromColumns({"Elev", "Soil", "Moist"}, {"Q", "C", "Q"});
    ASSERT_EQ(list.records.size(), 2u);
    EXPECT_EQ(list.records[1].name, "Moist");
    EXPECT_EQ(list.records[1].column, 2);
    list.records[0].r = {0.5f, -0.5f, 0.9f};
    list.records[1].r = {0.1f, 0.2f, 0.0f};

    EXPECT_NEAR_REL(list.applyCutoff(0.2f, 0, 1), std::sqrt(0.125), 1e-6);
    EXPECT_FLOAT_EQ(list.records[0].signedX, 0.25f);
    EXPECT_FLOAT_EQ(list.records[0].signedY, -0.25f);
    EXPECT_TRUE(list.records[0].shown);
    EXPECT_FALSE(list.records[1].shown);

    list.applyCutoff(0.4f, 0, 1);
    EXPECT_FALSE(list.anyShown());

    list.applyCutoff(0.0f, 0, 1);
    EXPECT_TRUE(list.records[0].shown && list.records[1].shown);

    // The plotted pair 3 vs 1: axis 3 horizontal.
    list.applyCutoff(0.4f, 2, 0);
    EXPECT_FLOAT_EQ(list.records[0].signedX, 0.81f);
    EXPECT_TRUE(list.records[0].shown);
}

TEST(JointPlotList, BiplotTipsFollowTheQuantitativeColumnsInOrder) {
    auto line = [](const char* name, double x, double y, double z) {
        char buffer[80];
        std::snprintf(buffer, sizeof buffer, "%-12s%12.5f%12.5f%12.5f", name, x, y, z);
        return std::string(buffer);
    };
    const std::vector<std::string> lines = {"CCA cols",
                                            "       1 points",
                                            line("SpecA", 0.5, 0.25, 0),
                                            line("Elevation", 0.8, -0.1, 0.3),
                                            line("Moisture", -0.2, 0.6, 0),
                                            "",
                                            "trailing text"};
    JointPlotList list;
    BiplotTipMismatch mismatch;
    ASSERT_TRUE(list.readBiplotTips(lines, 1, {"Grazing", "Elevation", "Moisture", "SoilpH"},
                                    {"C", "Q", "Q", "Q"}, mismatch));
    EXPECT_TRUE(list.biplot);
    ASSERT_EQ(list.records.size(), 2u);
    EXPECT_EQ(list.records[0].name, "Elevation");
    EXPECT_EQ(list.records[0].column, 1);
    EXPECT_FLOAT_EQ(list.records[0].storedTip[1], -0.1f);
    EXPECT_FLOAT_EQ(list.records[1].storedTip[0], -0.2f);
    EXPECT_EQ(list.records[1].column, 2);

    // Out of order: the expected name and the tip's name.
    ASSERT_FALSE(list.readBiplotTips(lines, 1, {"Moisture", "Elevation"}, {"Q", "Q"}, mismatch));
    EXPECT_EQ(mismatch.expected, "Moisture");
    EXPECT_EQ(mismatch.found, "Elevation");
    EXPECT_TRUE(list.records.empty());
    // More tips than columns.
    ASSERT_FALSE(list.readBiplotTips(lines, 1, {"Elevation"}, {"Q"}, mismatch));
    EXPECT_EQ(mismatch.expected, "");
    EXPECT_EQ(mismatch.found, "Moisture");
}

// Vector length: half the longer side (the height on a tie); the end is the
// centre plus round(s v) x scale / 100, truncated towards zero.
TEST(JointPlotList, VectorEndsScaleWithTheLongerSideAndTheVectorScale) {
    EXPECT_FLOAT_EQ(JointPlotList::vectorLength(2.0f, 100.0f, 1.0f, 150.0f), 100.0f);
    EXPECT_FLOAT_EQ(JointPlotList::vectorLength(1.0f, 100.0f, 2.0f, 60.0f), 60.0f);
    struct Case {
        float s, v;
        int scale, x, y;
    };
    const Case cases[] = {
        {0.25f, 100.0f, 100, 225, 75},                                 // 25 pixels
        {-0.25f, 100.0f, 100, 175, 125}, {0.25f, 100.0f, 50, 212, 88}, // 25 x 50 / 100 = 12.5 -> 12
        {-0.25f, 100.0f, 50, 188, 112},                                // -12.5 -> -12, towards zero
        {0.333f, 30.0f, 1000, 300, 0},                                 // round(9.99) = 10, x 10
    };
    for (const Case& c : cases) {
        EXPECT_EQ(JointPlotList::vectorEndX(200, c.s, c.v, c.scale), c.x);
        EXPECT_EQ(JointPlotList::vectorEndY(100, c.s, c.v, c.scale), c.y);
    }
}

// Room from the centre to the frame: 400 right, 200 left, 162 up, 200
// down. Moisture (0, 0.81) at v = 300 would end 243 pixels up: every
// vector shrinks to 162 / 0.81 = 200; a hidden vector takes no part; a
// vector scale of 50 % fits as it is, 200 % halves the length; a rounding
// that still crosses the frame (0.335 x 98.5 = 33.0 but 0.335 x 100 rounds
// to 34 with 33 of room) takes the exact limit.
TEST(JointPlotList, VectorsShrinkTogetherUntilTheLongestStaysInsideTheFrame) {
    JointPlotList list;
    list.fromColumns({"Moisture", "Elevation", "Hidden"}, {"Q", "Q", "Q"});
    list.records[0].signedY = 0.81f;
    list.records[1].signedX = -0.5f;
    list.records[2].signedX = list.records[2].signedY = 0.9f;
    list.records[0].shown = list.records[1].shown = true;
    struct Case {
        int scale, right, left, up, down;
        float expected;
    };
    const Case cases[] = {
        {100, 400, 200, 162, 200, 200.0f}, {50, 400, 200, 162, 200, 300.0f},
        {200, 400, 200, 162, 200, 100.0f}, {100, 400, 120, 500, 200, 240.0f}, // Elevation leftward: 120 / 0.5
        {100, 400, 200, 0, 200, 0.0f},                                        // no room above
    };
    for (const Case& c : cases)
        EXPECT_NEAR_REL(list.fittedVectorLength(300.0f, c.scale, c.right, c.left, c.up, c.down), c.expected,
                        1e-5)
            << c.scale << " " << c.left << " " << c.up;
    list.records[1].shown = false;
    list.records[0].signedY = 0.335f;
    EXPECT_NEAR_REL(list.fittedVectorLength(100.0f, 100, 400, 200, 33, 200), 33.0f / 0.335f, 1e-5);
    EXPECT_EQ(
        JointPlotList::vectorEndY(100, 0.335f, list.fittedVectorLength(100.0f, 100, 400, 200, 33, 200), 100),
        67);
}

TEST(JointPlotList, CutoffTextsAreRealsFromZeroTo0999StoredWithThreeDecimals) {
    struct Case {
        const char* text;
        bool ok;
        const char* stored;
    };
    const Case cases[] = {{".2", true, ".200"},   {"0.35", true, ".350"}, {",4", true, ".400"},
                          {".000", true, ".000"}, {"1", false, ""},       {".9999", false, ""},
                          {"-.1", false, ""},     {"abc", false, ""},     {"", false, ""}};
    for (const Case& c : cases) {
        float v = -1;
        EXPECT_EQ(ParseJointPlotCutoff(c.text, ',', v), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(FormatJointPlotCutoff(v, '.'), c.stored) << c.text;
        }
    }
    EXPECT_EQ(FormatJointPlotCutoff(0.2f, ','), ",200");
}
