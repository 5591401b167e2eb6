/*
 * Checks the arithmetic behind the plots without painting anything: arrow heads, dash patterns,
 * title banners, turned contour labels, colour lookups, shade ramps and symbol pixels. Most tests
 * call a function with plain numbers and compare the result with values worked out by hand. Dashed
 * lines are different, because a DashState carries the place in the pattern from one call to the
 * next and has to be reset before an independent line. Colours are written as 0xBBGGRR, with red
 * in the lowest byte.
 */
#include "graphs/common/core/ColorTables.h"
#include "graphs/common/core/PlotPrimitives.h"
#include "graphs/common/core/PlotSymbolGeometry.h"
#include "graphs/common/core/ShadeTable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace graphs;

TEST(ArrowHead, ShortVerticalLineIsTiltedByTheWiderXDifference) {
    // dx = 0 + 1, dy = 5, L = sqrt(26): base = (0 - rnd(1.569), 5 - rnd(7.845)) = (-2, -3),
    // a = rnd(0.588) = 1, b = rnd(2.942) = 3.
    const auto p = arrowHeadPoints({0, 0}, {0, 5}, 0, true);
    // The points run base centre, one corner, tip, other corner. The corners are the base plus and
    // minus (b, -a) = (3, -1), which gives (1, -4) and (-5, -2).
    EXPECT_EQ(p[0], (Pixel{-2, -3}));
    EXPECT_EQ(p[1], (Pixel{1, -4}));
    EXPECT_EQ(p[2], (Pixel{0, 5}));
    EXPECT_EQ(p[3], (Pixel{-5, -2}));
}

// Equal end points give no direction, so the flag picks it: true points right and false left. The
// base lies 8 pixels behind the tip, at x = 2 or x = 18, and the corners are 3 pixels to each
// side. They swap places between the two cases because the head is turned round, not mirrored.
TEST(ArrowHead, ZeroLengthPointsByTheFlag) {
    const auto right = arrowHeadPoints({10, 10}, {10, 10}, 0, true);
    EXPECT_EQ(right[0], (Pixel{2, 10}));
    EXPECT_EQ(right[1], (Pixel{2, 7}));
    EXPECT_EQ(right[3], (Pixel{2, 13}));
    const auto left = arrowHeadPoints({10, 10}, {10, 10}, 0, false);
    EXPECT_EQ(left[0], (Pixel{18, 10}));
    EXPECT_EQ(left[1], (Pixel{18, 13}));
    EXPECT_EQ(left[3], (Pixel{18, 7}));
}

TEST(ArrowHead, GrowsByAThirdPerSizeStep) {
    // Size 3: f = 2, a head 16 long and 12 wide on a horizontal line.
    const auto p = arrowHeadPoints({0, 0}, {20, 0}, 3, true);
    EXPECT_EQ(p[0], (Pixel{4, 0}));
    EXPECT_EQ(p[1], (Pixel{4, -6}));
    EXPECT_EQ(p[3], (Pixel{4, 6}));
}

namespace {
// Writes each step as a letter and its end point, "d" for a drawn stretch and "m" for a move
// across a gap, so that a whole walk can be compared as one string.
std::string describe(const std::vector<DashStep>& steps) {
    std::string s;
    for (const DashStep& d : steps)
        s.append(d.draw ? "d" : "m")
            .append(std::to_string(d.x))
            .append(",")
            .append(std::to_string(d.y))
            .append(" ");
    return s;
}
} // namespace

TEST(DashedLine, WalksDashesAndGapsOverTheWholeSegment) {
    DashState st;
    // The last two arguments are the line style and the pen width. Style 1 repeats a dash of 16
    // and a gap of 1 + 3 = 4, and the walk stops exactly at the end of the segment.
    EXPECT_EQ(describe(dashedLineSteps(st, 0, 0, 40, 0, 1, 1)), "d16,0 m20,0 d36,0 m40,0 ");
    st.reset();
    // Style 3 alternates a long dash of 16 with a short one of 4, each followed by a gap of 4, so
    // the pattern repeats every 28 pixels. Without the reset above, the walk would go on from
    // where the previous line left the pattern.
    EXPECT_EQ(describe(dashedLineSteps(st, 0, 0, 48, 0, 3, 1)), "d16,0 m20,0 d24,0 m28,0 d44,0 m48,0 ");
    st.reset();
    // Gaps are the pen width plus 3.
    EXPECT_EQ(describe(dashedLineSteps(st, 0, 0, 0, 30, 2, 2)), "d0,4 m0,9 d0,13 m0,18 d0,22 m0,27 d0,30 ");
    st.reset();
    // Style 0 is solid: one step to the end, however long the segment is.
    EXPECT_EQ(describe(dashedLineSteps(st, 0, 0, 1000, 0, 0, 1)), "d1000,0 ");
}

TEST(DashedLine, SuccessiveSegmentsContinueThePattern) {
    DashState st;
    dashedLineSteps(st, 0, 0, 40, 0, 1, 1); // ends at the end of a gap
    EXPECT_EQ(describe(dashedLineSteps(st, 40, 0, 50, 0, 1, 1)), "d50,0 ");
    // The previous segment used 10 of the 16 pixels of its dash. The remaining 6 are drawn round
    // the corner down to y = 6, and the gap of 4 then ends at y = 10.
    EXPECT_EQ(describe(dashedLineSteps(st, 50, 0, 50, 10, 1, 1)), "d50,6 m50,10 ");
}

TEST(TitleBanner, CentresTheTitleInSeventyEightColumns) {
    const std::string b = TitleBanner("abc");
    // The title and its two spaces take 5 columns and leave 73 for stars. The odd star goes to the
    // right, 36 + 5 + 37 = 78.
    EXPECT_EQ(b, std::string(36, '*').append(" abc ").append(37, '*'));
    EXPECT_EQ(TitleBanner("").size(), 78u);
    // With its two spaces this title needs 79 columns, one more than the banner has. It is then
    // neither cut nor given stars.
    const std::string longTitle(77, 'x');
    EXPECT_EQ(TitleBanner(longTitle), std::string(" ").append(longTitle).append(" "));
}

TEST(ContourLabelTurning, StepsWrapsAndKeepsTheTextUpright) {
    struct Case {
        int angle, step, dx, dy, expected;
    };
    // Angles are in tenths of a degree and wrap at 3600, so 0 - 5 gives 3595 and 3595 + 5 gives 0.
    // Past 900 the text would stand on its head, so 900 + 5 = 905 is turned by half a circle to
    // 2705. The step may itself be negative, as in 100 - 5 = 95.
    for (const Case c :
         {Case{0, 5, 3, 0, 5}, Case{0, 5, -3, 0, 3595}, Case{900, 5, 3, 0, 2705}, Case{2700, 5, 0, 3, 2705},
          Case{3595, 5, -1, 0, 0}, Case{100, -5, 2, 1, 95}, Case{100, 5, 0, -4, 95}})
        EXPECT_EQ(turnContourAngle(c.angle, c.step, c.dx, c.dy), c.expected)
            << c.angle << " " << c.step << " " << c.dx << "," << c.dy;
}

TEST(ContourLabelTurning, ShiftsAndBoxFollowTheAngle) {
    struct Case {
        int angle, xShift, yShift, width, height;
    };
    // Text 50 wide, 10 high.
    for (const Case c : {Case{0, 0, 0, 50, 10}, Case{900, 0, 50, 10, 50}, Case{2700, -10, 0, 10, 50},
                         Case{450, 0, 35, 42, 42}}) {
        // The box encloses the turned text. At 45 degrees its width and height are both (50 + 10)
        // × 0.7071 = 42.4, so 42, and the vertical shift is 50 × 0.7071 = 35.4, so 35. At 900 and
        // 2700 the width and height simply change places.
        const ContourLabelBox b = contourLabelBox(c.angle, 50, 10);
        EXPECT_EQ(b.xShift, c.xShift) << c.angle;
        EXPECT_EQ(b.yShift, c.yShift) << c.angle;
        EXPECT_EQ(b.width, c.width) << c.angle;
        EXPECT_EQ(b.height, c.height) << c.angle;
    }
}

TEST(ColorTables, LastTwoCategoriesFollowTheBackground) {
    const ColorTables tables = ColorTables::factory();
    EXPECT_EQ(colorOfIndex(tables, 30, 0), 0x800000u);
    EXPECT_EQ(colorOfIndex(tables, 31, 0), 0x111111u);
    EXPECT_EQ(colorOfIndex(tables, 30, 3), 0x111111u);
    EXPECT_EQ(colorOfIndex(tables, 31, 3), 0xEFEFEFu);
    EXPECT_EQ(colorOfIndex(tables, 31, 2), 0xFFFFFFu);
    EXPECT_EQ(colorOfIndex(tables, 0, 2), 0x0000FFu);
    // An out-of-range background reads as white, an index as 0.
    EXPECT_EQ(colorOfIndex(tables, 31, 9), 0x111111u);
    // Index 40 is past the last category, so it gives the colour of category 0 and not that of the
    // nearest valid one, 31.
    EXPECT_EQ(colorOfIndex(tables, 40, 0), 0x0000FFu);
    // The last argument chooses the black-and-white table, in which background 3 is black instead
    // of 0x800000.
    EXPECT_EQ(backgroundColor(tables, 3, false), 0x800000u);
    EXPECT_EQ(backgroundColor(tables, 3, true), 0x000000u);
    EXPECT_EQ(foregroundColor(tables, 2), 0xEFEFEFu);
    const ColorTables f = ColorTables::factory();
    EXPECT_EQ(f.shade[0], 0x666666u);
    EXPECT_EQ(f.shade[8], 0x666666u);
    // Index 29 is step 5 of the repeating eight shades, 0x66 + 5 × 0x10 = 0xB6. Index 30 would be
    // step 6, but the factory table holds white there.
    EXPECT_EQ(f.shade[29], 0xB6B6B6u);
    EXPECT_EQ(f.shade[30], 0xFFFFFFu);
}

TEST(ColorTables, LookupsReadTheTablesTheyAreGiven) {
    ColorTables edited = ColorTables::factory();
    edited.category[5] = 0x123456;
    // The first colour of a pair belongs to category 31 and the second to category 30, the reverse
    // of their index order. The cases below depend on this.
    edited.backgroundPair[2] = {0x010101, 0x020202};
    edited.background[1] = 0x0A0B0C;
    edited.backgroundBW[1] = 0x0D0E0F;
    edited.foregroundBW[3] = 0x303030;
    const ColorTables factory = ColorTables::factory();
    struct Case {
        TColor edited, factory, expected;
    };
    const Case cases[] = {
        {colorOfIndex(edited, 5, 0), colorOfIndex(factory, 5, 0), 0x123456},
        {colorOfIndex(edited, 31, 2), colorOfIndex(factory, 31, 2), 0x010101},
        {colorOfIndex(edited, 30, 2), colorOfIndex(factory, 30, 2), 0x020202},
        {backgroundColor(edited, 1, false), backgroundColor(factory, 1, false), 0x0A0B0C},
        {backgroundColor(edited, 1, true), backgroundColor(factory, 1, true), 0x0D0E0F},
        {foregroundColor(edited, 3), foregroundColor(factory, 3), 0x303030},
    };
    // The second check matters as much as the first: if a factory value were equal to the edited
    // one, a lookup that ignored the table it was given would pass unnoticed.
    for (const Case& c : cases) {
        EXPECT_EQ(c.edited, c.expected);
        EXPECT_NE(c.factory, c.expected);
    }
}

TEST(ShadeTable, RampsAndRepeats) {
    std::array<TColor, kCategoryCount> t{};
    // 150 / 7 per step: 50, 71.4, 92.9, 114.3, 135.7, 157.1, 178.6, 200.
    FillShadeTable(0, 0, 50, t, 8, 200);
    const int up[8] = {50, 71, 93, 114, 136, 157, 179, 200};
    // The table has 32 places for 8 shades, so the ramp starts again at every eighth index.
    // Multiplying by 0x010101 puts the same level into all three colour bytes, which makes a grey.
    for (int i = 0; i < 32; ++i)
        EXPECT_EQ(t[i], static_cast<TColor>(up[i % 8] * 0x010101)) << i;
    FillShadeTable(1, 1, 200, t, 8, 50);
    const int down[8] = {200, 179, 157, 136, 114, 93, 71, 50};
    // Here the red byte stays at 0xFF and only green and blue follow the ramp, which may also run
    // downwards.
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(t[i], static_cast<TColor>(0xFF + down[i] * 0x010100)) << i;
    // With two shades the single step spans the whole range from 0 to 255. The blue byte stays
    // full, so the entries alternate between pure blue and white.
    FillShadeTable(3, 0, 0, t, 2, 255);
    EXPECT_EQ(t[0], 0xFF0000u);
    EXPECT_EQ(t[1], 0xFFFFFFu);
    EXPECT_EQ(t[2], 0xFF0000u);
    // Fewer than two shades cannot divide by zero: the factory eight shades
    // step 10/7 from 10 to 20.
    FillShadeTable(0, 0, 10, t, 0, 20);
    EXPECT_EQ(t[1], 0x0B0B0Bu);
    EXPECT_EQ(t[7], 0x141414u);
    EXPECT_EQ(t[8], 0x0A0A0Au);
}

// A pixel where strokes cross counts once. The plus of size 3 has 9 + 9 - 1 = 17 pixels, the open
// square 19 has 3 × 9 - 2 = 25, and the thick cross 31 has 27 + 27 - 9 = 45. Symbol 32 has no
// shape and gives no pixels.
TEST(PlotSymbolGeometry, PixelCountsOfSimpleShapes) {
    struct Case {
        int symbol, size;
        std::size_t pixels;
    };
    // h = size + 1; size 3 spans 9 pixels.
    for (const Case c : {Case{8, 0, 8}, Case{9, 0, 9}, Case{8, 3, 32}, Case{9, 3, 81}, Case{11, 3, 17},
                         Case{10, 0, 5}, Case{31, 0, 9}, Case{31, 3, 45}, Case{6, 0, 4}, Case{7, 0, 5},
                         Case{23, 3, 17}, Case{19, 3, 25}, Case{32, 0, 0}})
        EXPECT_EQ(plotSymbolPixels(c.symbol, c.size, 50, 50).size(), c.pixels) << c.symbol << "/" << c.size;
}
