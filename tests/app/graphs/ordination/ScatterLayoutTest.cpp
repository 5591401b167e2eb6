#include "graphs/ordination/core/ScatterLayout.h"

#include "Tolerance.h"

#include <gtest/gtest.h>

using namespace graphs;

namespace {

TGraphRec point(float x, float y) {
    TGraphRec r;
    r.Coordinates = {x, y, 0};
    return r;
}

// Plain options: no ticks, titles, labels or symbols, so the margins are
// only the frame weight (2) and the fixed paddings.
TGraphOptions plainOptions() {
    TGraphOptions o;
    o.TickMarks = false;
    o.GraphTitle = false;
    o.AxisTitles = false;
    o.LabelPointsRow = o.LabelPointsCol = false;
    o.PlotPointsRow = true;
    o.SymbolsRow = 9 * 32; // filled square, size 0
    o.WeightFrame = 2;
    o.ShowLegend = false;
    return o;
}

struct Fixture {
    TGraphOptions options = plainOptions();
    std::vector<TGraphRec> rows;
    ScatterLayoutInput in;
    Fixture() {
        in.options = &options;
        in.measure = [](int, const std::string& t) { return TextExtent{static_cast<int>(t.size()) * 7, 10}; };
        in.clientWidth = 400;
        in.clientHeight = 330;
        in.toolBarHeight = 30;
        in.axisScaling = ScalingProportionOfMax;
    }
    ScatterLayoutResult run() {
        in.lists[0] = &rows;
        return layoutScatterPlot(in);
    }
};

} // namespace

// Worked by hand: ranges 2 and 3; available 388 x 288; reserves 4 (frame
// 2 x 2); plot area 372 x 272; scales 186 and 90.667, the smaller for both.
TEST(ScatterLayout, ThreePointsGiveEqualScalesAndHandWorkedPixels) {
    Fixture f;
    f.rows = {point(0, 0), point(2, 1), point(1, 3)};
    const ScatterLayoutResult r = f.run();
    ASSERT_TRUE(r.ok);
    EXPECT_FLOAT_EQ(r.hScale, r.vScale);
    EXPECT_NEAR_REL(r.hScale, 272.0 / 3.0, 1e-6);
    EXPECT_EQ(r.hOffset, -8);
    EXPECT_EQ(r.vOffset, -8);
    EXPECT_EQ(r.width, 181 + 4 + 12);
    EXPECT_EQ(r.height, 272 + 4 + 12);
    EXPECT_EQ(r.top, 36);
    EXPECT_EQ(r.left, (400 - 197) / 2);
    const int expected[3][2] = {{8, 280}, {189, 189}, {99, 8}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(r.px(f.rows[i].Coordinates[0]), expected[i][0]) << i;
        EXPECT_EQ(r.py(f.rows[i].Coordinates[1]), expected[i][1]) << i;
    }
}

TEST(ScatterLayout, MinToMaxFillsASquareWithUnequalScales) {
    Fixture f;
    f.rows = {point(0, 0), point(2, 1), point(1, 3)};
    f.in.axisScaling = ScalingMinToMax;
    const ScatterLayoutResult r = f.run();
    // The square's side is the smaller of 372 and 272.
    EXPECT_NEAR_REL(r.hScale, 272.0 / 2.0, 1e-6);
    EXPECT_NEAR_REL(r.vScale, 272.0 / 3.0, 1e-6);
    EXPECT_EQ(r.width - 16, r.height - 16);
}

TEST(ScatterLayout, SinglePointWidensToTheMinimumRangeAboutItself) {
    Fixture f;
    f.rows = {point(0.75f, -2.5f)};
    const ScatterLayoutResult r = f.run();
    ASSERT_TRUE(r.ok);
    EXPECT_FLOAT_EQ(r.rangeX, 1.6e-5f);
    EXPECT_FLOAT_EQ(r.rangeY, 1.6e-5f);
    // The ends sit 8e-6 either side of the point, to single precision.
    EXPECT_NEAR(r.minX, 0.75 - 8e-6, 1e-7);
    EXPECT_NEAR(r.maxX, 0.75 + 8e-6, 1e-7);
    EXPECT_NEAR(r.minY, -2.5 - 8e-6, 3e-7);
    EXPECT_NEAR(r.maxY, -2.5 + 8e-6, 3e-7);
}

TEST(ScatterLayout, SameXWidensOnlyThatAxis) {
    Fixture f;
    f.rows = {point(1, 0), point(1, 4)};
    const ScatterLayoutResult r = f.run();
    EXPECT_FLOAT_EQ(r.rangeX, 1.6e-5f);
    EXPECT_NEAR(r.minX, 1 - 8e-6, 1e-7);
    EXPECT_FLOAT_EQ(r.rangeY, 4);
}

TEST(ScatterLayout, NothingPlottedOrLabelledFails) {
    Fixture f;
    f.rows = {point(0, 0), point(1, 1)};
    f.options.PlotPointsRow = false;
    EXPECT_FALSE(f.run().ok);
    ScatterLayoutInput none;
    none.options = &f.options;
    EXPECT_FALSE(layoutScatterPlot(none).ok);
}

TEST(ScatterLayout, TinyWindowFollowsTheArithmetic) {
    Fixture f;
    f.rows = {point(0, 0), point(1, 1)};
    f.in.clientWidth = 10;
    f.in.clientHeight = 40;
    const ScatterLayoutResult r = f.run();
    ASSERT_TRUE(r.ok);
    // Plot area -18 x -18: the scales become negative, nothing is clamped.
    EXPECT_FLOAT_EQ(r.hScale, -18.0f);
    EXPECT_FLOAT_EQ(r.vScale, -18.0f);
}

// Symbol reserve: size 3 with an unlabelled list reserves 2s + 2 on both
// axes besides the frame; offsets move by s.
TEST(ScatterLayout, SymbolReserveEntersReservesAndOffsets) {
    Fixture f;
    f.options.SymbolsRow = 9 * 32 + 3;
    f.rows = {point(0, 0), point(2, 2)};
    const ScatterLayoutResult r = f.run();
    EXPECT_EQ(r.symbolReserve, 3);
    EXPECT_EQ(r.horizontalReserve, 4 + 8);
    EXPECT_EQ(r.verticalReserve, 4 + 8);
    EXPECT_EQ(r.hOffset, -(3 + 2 + 6));
    // Plot area: 388 - (12 + 12) = 364 wide, 288 - 24 = 264 high.
    EXPECT_FLOAT_EQ(r.hScale, 132.0f);
}

TEST(ScatterLayout, RawTicksWidenToWholeIntervals) {
    Fixture f;
    f.options.TickMarks = true;
    f.options.TickLabels = true;
    f.options.TickType = 1; // out
    f.in.axisScaling = ScalingRaw;
    f.rows = {point(0.3f, 0.1f), point(2.7f, 1.9f)};
    const ScatterLayoutResult r = f.run();
    ASSERT_TRUE(r.ticksComputed[0]);
    EXPECT_EQ(r.outerTick, 4);
    EXPECT_EQ(r.innerTick, 0);
    // Range 2.4 takes the 0.5 interval (threshold 4): 0 .. 3 in 6 ticks.
    EXPECT_FLOAT_EQ(r.tickInterval[0], 0.5f);
    EXPECT_FLOAT_EQ(r.minX, 0.0f);
    EXPECT_FLOAT_EQ(r.maxX, 3.0f);
    EXPECT_EQ(r.tickCount[0], 6);
    EXPECT_EQ(r.tickTexts[0], "0.0");
    EXPECT_EQ(r.tickTexts[2], "3.0");
    EXPECT_EQ(r.tickValueTexts[0].size(), 6u);
    EXPECT_EQ(r.tickValueTexts[0][0], "0.5");
    // Bottom tick margin: text height 10 + 12.
    EXPECT_EQ(r.bottomTickMargin, 22);
}

TEST(ScatterLayout, EveryOtherTickLabelsEvenTicksFromFiveOn) {
    struct Case {
        int count;
        bool everyOther;
        std::vector<int> labelled;
    };
    const Case cases[] = {
        {4, true, {0, 1, 2, 3, 4}},
        {6, true, {0, 2, 4, 6}},
        {5, true, {0, 2, 4}},
        {6, false, {0, 1, 2, 3, 4, 5, 6}},
    };
    for (const Case& c : cases) {
        std::vector<int> got;
        for (int k = 0; k <= c.count; ++k)
            if (tickLabelled(k, c.count, c.everyOther))
                got.push_back(k);
        EXPECT_EQ(got, c.labelled) << c.count << " " << c.everyOther;
    }
}

TEST(ScatterLayout, QuadrantLabelingPutsLeftLabelsLeft) {
    Fixture f;
    f.options.LabelPointsRow = true;
    f.options.QuadrantLabeling = true;
    f.in.labelsExist = {true, false};
    f.in.labelExtent = [](int, int i) { return TextExtent{20 + 10 * i, 12}; };
    f.in.axisCentre = {1, 1, 0};
    f.rows = {point(0, 0), point(2, 2)};
    const ScatterLayoutResult r = f.run();
    EXPECT_EQ(f.rows[0].LabelLeftOffset, 20);
    EXPECT_EQ(f.rows[1].LabelLeftOffset, 0);
    EXPECT_EQ(r.leftOverhang, 20);
    EXPECT_EQ(r.rightOverhang, 30);
    EXPECT_EQ(r.tallestLabel, 12);
}

TEST(ScatterLayout, GroupLegendTakesItsWidthAndCentroidsAreMeans) {
    Fixture f;
    f.options.ShowLegend = true;
    f.options.ColorCode = true;
    f.options.ShowLegendFrame = true;
    f.options.WeightLegendFrame = 1;
    f.options.GroupCentroids = true;
    f.options.GroupCentroidsSymbol = 0;
    f.rows = {point(0, 0), point(2, 0), point(1, 3)};
    const std::vector<std::int32_t> codes{0, 0, 1};
    f.in.groupCodes = &codes;
    f.in.categoryNames = {"A", "BB"};
    f.in.groupVariableName = "Grp";
    const ScatterLayoutResult r = f.run();
    ASSERT_TRUE(r.legend.shown);
    // Symbol size 0: line height max(10, 8) = 10; widest "BB" 14 + 3 = 17.
    EXPECT_EQ(r.legend.height, 2 + 16 + 2 * 10 + 12);
    EXPECT_EQ(r.legend.width, 2 + 12 + std::max(21, 2 + 17 + 6));
    EXPECT_EQ(r.legend.left, r.left + r.width + 6);
    EXPECT_FLOAT_EQ(r.centroids[0].x, 1.0f);
    EXPECT_FLOAT_EQ(r.centroids[0].y, 0.0f);
    EXPECT_EQ(r.centroids[1].count, 1);
}

TEST(ScatterLayoutLegend, EntriesFollowTheCategoryOrderAndHiddenOnesTakeNoLine) {
    Fixture f;
    f.options.ShowLegend = true;
    f.options.ColorCode = true;
    f.rows = {point(0, 0), point(2, 0), point(1, 3)};
    const std::vector<std::int32_t> codes{0, 1, 2};
    f.in.groupCodes = &codes;
    f.in.categoryNames = {"A", "B", "C"};
    f.in.categoryOrder[0] = 2;
    f.in.categoryOrder[1] = 0;
    f.in.categoryOrder[2] = 1;
    f.in.categoryHidden = [](int c) { return c == 0; };
    const ScatterLayoutResult r = f.run();
    ASSERT_EQ(r.legendEntries.size(), 3u);
    EXPECT_FALSE(r.legendEntries[0].shown);
    EXPECT_TRUE(r.legendEntries[2].shown);
    EXPECT_EQ(r.legendEntries[1].top - r.legendEntries[2].top, r.legendLineHeight);
    // Two visible lines.
    EXPECT_EQ(r.legend.height, 2 + 16 + 2 * r.legendLineHeight + 12);
}

// Tick texts are read by people: they carry the user's decimal separator.
TEST(ScatterLayout, TickTextsTakeTheUsersDecimalSeparator) {
    Fixture f;
    f.options.TickMarks = true;
    f.options.TickLabels = true;
    f.rows = {point(0.25f, 0.5f), point(1.75f, 1.25f), point(1, 0.75f)};
    f.in.axisScaling = ScalingRaw;
    f.in.decimalSeparator = ',';
    const ScatterLayoutResult r = f.run();
    ASSERT_TRUE(r.ok);
    bool anyDecimal = false;
    for (const std::string& t : r.tickTexts) {
        EXPECT_EQ(t.find('.'), std::string::npos) << t;
        anyDecimal = anyDecimal || t.find(',') != std::string::npos;
    }
    for (const auto& texts : r.tickValueTexts)
        for (const std::string& t : texts)
            EXPECT_EQ(t.find('.'), std::string::npos) << t;
    EXPECT_TRUE(anyDecimal);
}

namespace {

// An overlay that reaches beyond the points and takes room on every side.
struct TestOverlay : ScatterOverlay {
    OverlayBands taken{40, 30, 20, 10};
    float reach = 0;
    bool placed = false;
    int placedSurfaceLeft = 0;
    void addExtents(const ScatterLayoutInput&, float&, float&, float& maxX, float&) const override {
        maxX = std::max(maxX, reach);
    }
    OverlayBands bands(const ScatterLayoutInput&) const override { return taken; }
    void place(const ScatterLayoutInput&, ScatterLayoutResult& r) override {
        placed = true;
        placedSurfaceLeft = r.left;
    }
};

} // namespace

// The bands come off the room of the hand-worked layout above: width
// 388 - 70 leaves 318 - 16 = 302 for the plot, height 288 - 10 - 20 leaves
// 258 - 16 = 242; the overlay's reach to x = 4 makes the X range 4.
TEST(ScatterLayout, OverlaysWidenTheExtentsAndTakeTheirBands) {
    Fixture f;
    f.rows = {point(0, 0), point(2, 1), point(1, 3)};
    TestOverlay overlay;
    overlay.reach = 4;
    f.in.overlays = {&overlay};
    const ScatterLayoutResult r = f.run();
    ASSERT_TRUE(r.ok);
    EXPECT_FLOAT_EQ(r.maxX, 4.0f);
    EXPECT_NEAR_REL(r.hScale, std::min(302.0 / 4.0, 242.0 / 3.0), 1e-6);
    EXPECT_EQ(r.contourLegendHeight, 20);
    EXPECT_EQ(r.graphWidth, 30 + r.width + 40);
    EXPECT_EQ(r.left, (400 - r.graphWidth) / 2 + 30);
    EXPECT_EQ(r.graphHeight, r.height + 10);
    EXPECT_TRUE(overlay.placed);
    EXPECT_EQ(overlay.placedSurfaceLeft, r.left);
}

namespace {

// A legend that asks to stand with the group legend (as the hill tops do).
struct StackedOverlay : ScatterOverlay {
    OverlayBands bands(const ScatterLayoutInput&) const override {
        OverlayBands b;
        b.stackedWidth = 60;
        b.stackedHeight = 40;
        return b;
    }
};

} // namespace

// The group legend of the test above is 39 x 50. A second legend of 60 x 40
// stands under it when the window's height (less toolbar, title and 12)
// holds both and legends are not asked side by side: then only the wider
// width takes room (21 more); beside it, its width and gap (66) are taken.
// Without a group legend it stands where the group legend would.
TEST(ScatterLayoutLegend, SecondLegendStandsUnderTheGroupLegendWhenThereIsRoom) {
    struct Case {
        const char* name;
        bool grouped, sideBySide;
        int clientHeight;
        bool below;
        int extraWidth;
    };
    const Case cases[] = {
        {"tall window", true, false, 330, true, 21},
        {"asked side by side", true, true, 330, false, 66},
        {"too short for both: 78 < 90", true, false, 120, false, 66},
        {"just room: 90 = 90", true, false, 132, true, 21},
        {"no group legend", false, false, 330, false, 66},
    };
    for (const Case& c : cases) {
        Fixture f;
        f.options.ShowLegend = c.grouped;
        f.options.ColorCode = true;
        f.options.ShowLegendFrame = true;
        f.options.WeightLegendFrame = 1;
        f.options.LegendsSideBySide = c.sideBySide;
        f.rows = {point(0, 0), point(2, 0), point(1, 3)};
        const std::vector<std::int32_t> codes{0, 0, 1};
        f.in.groupCodes = &codes;
        f.in.categoryNames = {"A", "BB"};
        f.in.groupVariableName = "Grp";
        f.in.clientHeight = c.clientHeight;
        StackedOverlay overlay;
        f.in.overlays = {&overlay};
        const ScatterLayoutResult r = f.run();
        ASSERT_TRUE(r.ok) << c.name;
        ASSERT_TRUE(r.stackedLegend.shown) << c.name;
        EXPECT_EQ(r.stackedBelow, c.below) << c.name;
        const int groupWidth = c.grouped ? 39 + 6 : 0;
        EXPECT_EQ(r.graphWidth, r.width + groupWidth + c.extraWidth) << c.name;
        EXPECT_EQ(r.stackedLegend.width, 60) << c.name;
        if (c.below) {
            EXPECT_EQ(r.stackedLegend.left, r.legend.left) << c.name;
            EXPECT_EQ(r.stackedLegend.top, r.legend.top + 50 + 6) << c.name;
            EXPECT_EQ(r.graphHeight, std::max(r.height, 50 + 6 + 40)) << c.name;
        } else {
            EXPECT_EQ(r.stackedLegend.left, r.left + r.width + 6 + groupWidth) << c.name;
            EXPECT_EQ(r.stackedLegend.top, r.top) << c.name;
        }
    }
}

// Worked by hand: with a title of height 10 the title band is 22; the
// plot area is 372 x 250 and both scales 250 / 3, so the surface is
// round(166.67) + 4 + 12 = 183 wide and 250 + 4 + 22 + 12 = 288 high. Inside
// frame lines 2 wide: x from 2 to 181, y from 24 (under the title) to 286.
TEST(ScatterLayout, InsideTheFrameIsUnderTheTitleWithinTheFrameLines) {
    Fixture f;
    f.options.GraphTitle = true;
    f.in.graphTitle = "T";
    f.rows = {point(0, 0), point(2, 1), point(1, 3)};
    const ScatterLayoutResult r = f.run();
    ASSERT_TRUE(r.ok);
    ASSERT_EQ(r.titleHeight, 22);
    ASSERT_EQ(r.width, 183);
    ASSERT_EQ(r.height, 288);
    const PixelBox b = r.insideFrame(2);
    EXPECT_EQ(b.left, 2);
    EXPECT_EQ(b.top, 24);
    EXPECT_EQ(b.right, 181);
    EXPECT_EQ(b.bottom, 286);
}

// A box leaves the least way it must to stand whole inside; one too large
// keeps its left or top edge on the box's.
TEST(ScatterLayout, MoveInsideTakesTheLeastStepIn) {
    const PixelBox inside{2, 24, 181, 286};
    struct Case {
        const char* name;
        int width, height, left, top, wantLeft, wantTop;
    };
    const Case cases[] = {
        {"inside stays", 50, 14, 100, 100, 100, 100},
        {"touching the right edge stays", 50, 14, 131, 100, 131, 100},
        {"past the right", 50, 14, 150, 100, 131, 100},
        {"past the left", 50, 14, -10, 100, 2, 100},
        {"over the title", 50, 14, 100, 5, 100, 24},
        {"past the bottom", 50, 14, 100, 280, 100, 272},
        {"out at a corner", 50, 14, 170, 0, 131, 24},
        {"wider than the box", 200, 14, 10, 100, 2, 100},
        {"taller than the box", 50, 300, 100, 100, 100, 24},
    };
    for (const Case& c : cases) {
        int left = c.left, top = c.top;
        moveInside(inside, c.width, c.height, left, top);
        EXPECT_EQ(left, c.wantLeft) << c.name;
        EXPECT_EQ(top, c.wantTop) << c.name;
    }
}

// A label that would cover a placed one moves to the nearest free place
// just above, below, left or right of it inside the frame; one that covers
// nothing, or has nowhere to go, stays.
TEST(ScatterLayout, CoveringLabelsMoveToTheNearestFreePlaceInsideTheFrame) {
    struct Case {
        const char* what;
        std::vector<PixelBox> taken;
        PixelBox frame;
        int left, top, expectedLeft, expectedTop;
    };
    const PixelBox a{10, 10, 30, 20}, below{10, 20, 30, 30};
    const Case cases[] = {
        {"below is nearest", {a}, {0, 0, 100, 100}, 12, 12, 12, 20},
        {"covers nothing", {a}, {0, 0, 100, 100}, 50, 50, 50, 50},
        {"bottom edge: above", {a}, {0, 0, 100, 29}, 12, 15, 12, 0},
        {"below taken too", {a, below}, {0, 0, 100, 100}, 12, 12, 12, 0},
        {"nowhere to go", {a}, {10, 10, 30, 20}, 10, 10, 10, 10},
    };
    for (const Case& c : cases) {
        int left = c.left, top = c.top;
        moveClear(c.taken, c.frame, 20, 10, left, top);
        EXPECT_EQ(left, c.expectedLeft) << c.what;
        EXPECT_EQ(top, c.expectedTop) << c.what;
    }
}
