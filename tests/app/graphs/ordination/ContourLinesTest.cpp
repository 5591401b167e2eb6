// Levels, line pieces, colours and label geometry of the contour overlay,
// each against values worked by hand.
#include "graphs/ordination/core/ContourLines.h"

#include <gtest/gtest.h>

using namespace graphs;

TEST(ContourLines, LevelsFollowTheIntervalRule) {
    // 20 intervals on 0..21: steps of 1, the levels 1 to 21.
    const std::vector<float> levels = contourLevels(0, 21, {});
    ASSERT_EQ(levels.size(), 21u);
    for (std::size_t k = 0; k < levels.size(); ++k)
        EXPECT_FLOAT_EQ(levels[k], static_cast<float>(k + 1));

    // Specify: a start below the range is stepped past.
    ContourLevelRule rule;
    rule.specify = true;
    rule.start = -3;
    rule.interval = 2;
    EXPECT_EQ(contourLevels(0, 6, rule), (std::vector<float>{1, 3, 5}));

    // A constant grid and a zero interval have no levels (and do not hang).
    EXPECT_TRUE(contourLevels(4, 4, {}).empty());
    rule.interval = 0;
    EXPECT_TRUE(contourLevels(0, 6, rule).empty());
    // An interval lost against the level's size ends the levels.
    rule.start = 1e9f;
    rule.interval = 1;
    EXPECT_EQ(contourLevels(0, 2e9f, rule).size(), 1u);
}

TEST(ContourLines, CellCrossingsInterpolateAlongTheEdges) {
    struct Case {
        const char* what;
        float bl, br, tl, tr, level;
        std::vector<CellSegment> expected;
    };
    const Case cases[] = {
        // Only the left edge is a first crossing that finds a partner: the
        // bottom edge's crossing has none on the top or right edge.
        {"corner cut", 0, 2, 2, 4, 1, {{{0, 0.5f}, {0.5f, 0}}}},
        {"quarter along", 0, 4, 0, 4, 1, {{{0.25f, 0}, {0.25f, 1}}}},
        // A level equal to both ends of the bottom edge is no first
        // crossing there; the left edge crosses at its bottom corner and
        // pairs with the bottom (at its start) and the right edge.
        {"flat edge", 1, 1, 3, 3, 1, {{{0, 0}, {0, 0}}, {{0, 0}, {1, 0}}}},
        // A saddle gives a piece for every first crossing and partner.
        {"saddle",
         0,
         2,
         2,
         0,
         1,
         {{{0.5f, 0}, {0.5f, 1}},
          {{0.5f, 0}, {1, 0.5f}},
          {{0, 0.5f}, {0.5f, 0}},
          {{0, 0.5f}, {1, 0.5f}},
          {{0.5f, 1}, {0, 0.5f}},
          {{0.5f, 1}, {1, 0.5f}}}},
        {"outside", 0, 1, 0, 1, 5, {}},
    };
    for (const Case& c : cases) {
        std::vector<CellSegment> got;
        cellSegments(c.bl, c.br, c.tl, c.tr, c.level, got);
        ASSERT_EQ(got.size(), c.expected.size()) << c.what;
        for (std::size_t k = 0; k < got.size(); ++k) {
            EXPECT_FLOAT_EQ(got[k].a.u, c.expected[k].a.u) << c.what << " " << k;
            EXPECT_FLOAT_EQ(got[k].a.v, c.expected[k].a.v) << c.what << " " << k;
            EXPECT_FLOAT_EQ(got[k].b.u, c.expected[k].b.u) << c.what << " " << k;
            EXPECT_FLOAT_EQ(got[k].b.v, c.expected[k].b.v) << c.what << " " << k;
        }
    }
}

TEST(ContourLines, HslToRgbEndpointsAndShades) {
    // Hue 0.75 at full saturation and half lightness: red 127.5 rounds to
    // the even 128, no green, full blue (violet); hue 0 is pure red.
    EXPECT_EQ(HslToRgb(0.5f, 1, 0.75f), 0xFF0080u);
    EXPECT_EQ(HslToRgb(0.5f, 1, 0), 0x0000FFu);
    // Greys: 0.2 x 255 = 51, 0.78 x 255 = 198.9, 0.5 x 255 = 127.5 -> 128.
    EXPECT_EQ(HslToRgb(0.2f, 0, 0), 0x333333u);
    EXPECT_EQ(HslToRgb(0.78f, 0, 0), 0xC7C7C7u);
    EXPECT_EQ(HslToRgb(0.5f, 0, 0.3f), 0x808080u);
    // The factory scale runs from violet at the low end to red at the top.
    const ContourScaleRule rule;
    EXPECT_EQ(contourScaleColor(0, rule), 0xFF0080u);
    EXPECT_EQ(contourScaleColor(1, rule), 0x0000FFu);
    ContourScaleRule grey;
    grey.grayScale = true;
    EXPECT_EQ(contourScaleColor(0, grey), 0x333333u);
    EXPECT_EQ(contourScaleColor(1, grey), 0xC7C7C7u);
    // Reversed, the highest value sits at the low end of the scale.
    EXPECT_EQ(contourScalePosition(9, 1, 9, true), 0.0);
    EXPECT_EQ(contourScalePosition(3, 1, 9, false), 0.25);
    EXPECT_EQ(contourScalePosition(3, 3, 3, false), 0.0);
}

TEST(ContourLines, LabelAnglesStayUpright) {
    struct Case {
        float ax, ay, bx, by;
        bool slope;
        int angle;
    };
    const Case cases[] = {
        {0, 10, 10, 0, true, 450},  // rising to the right at 45 degrees
        {10, 0, 0, 10, true, 450},  // the same line drawn leftwards
        {0, 0, 10, 10, true, 3150}, // falling to the right
        {5, 0, 5, 10, true, 2700},  // straight down: -90 degrees, upright
        {0, 10, 10, 0, false, 0},   // horizontal labels
    };
    for (const Case& c : cases)
        EXPECT_EQ(contourLabelAngle(c.ax, c.ay, c.bx, c.by, c.slope), c.angle)
            << c.ax << "," << c.ay << " " << c.bx << "," << c.by;
}

TEST(ContourLines, HillTopThresholdIsTheTopPercentOfTheRange) {
    EXPECT_FLOAT_EQ(hillTopThreshold(10, 60, 20), 50.0f);
    EXPECT_FLOAT_EQ(hillTopThreshold(0, 1, 99), 0.01f);
}

TEST(ContourLines, HillPatchesCoverThePartAboveTheThreshold) {
    struct Case {
        const char* what;
        float bl, br, tl, tr, level;
        HillPatch kind;
        std::vector<CellPoint> polygon;
    };
    const Case cases[] = {
        {"flat at the threshold", 5, 5, 5, 5, 5, HillPatch::Whole, {}},
        {"all above", 6, 7, 8, 9, 5, HillPatch::Whole, {}},
        {"all below", 1, 2, 3, 4, 5, HillPatch::None, {}},
        // Rising to the right: the right half, from the bottom crossing up.
        {"right half", 0, 4, 0, 4, 2, HillPatch::Partial, {{0.5f, 0}, {0.5f, 1}, {1, 1}, {1, 0}}},
        // Only the bottom-right corner is high: a triangle.
        {"corner", 0, 4, 0, 0, 2, HillPatch::Partial, {{0.5f, 0}, {1, 0.5f}, {1, 0}}},
        // Only the bottom-left corner is low: the bottom edge's crossing
        // has no partner on the top or right edge, so the left edge's
        // crossing leads to a pentagon round the three high corners.
        {"all but a corner",
         0,
         4,
         4,
         4,
         2,
         HillPatch::Partial,
         {{0, 0.5f}, {0.5f, 0}, {1, 0}, {1, 1}, {0, 1}}},
    };
    for (const Case& c : cases) {
        std::vector<CellPoint> polygon;
        CellSegment border;
        EXPECT_EQ(hillCellPatch(c.bl, c.br, c.tl, c.tr, c.level, polygon, border), c.kind) << c.what;
        ASSERT_EQ(polygon.size(), c.polygon.size()) << c.what;
        for (std::size_t k = 0; k < polygon.size(); ++k) {
            EXPECT_FLOAT_EQ(polygon[k].u, c.polygon[k].u) << c.what << " " << k;
            EXPECT_FLOAT_EQ(polygon[k].v, c.polygon[k].v) << c.what << " " << k;
        }
    }
}
