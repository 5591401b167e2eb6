// The scatterplot's layout against hand-worked numbers: a 500 x 400 client
// area, two points (0, 0) and (10, 20), every text 7 pixels a character
// wide and 10 high, so that each margin can be added up on paper.
#include "graphs/plots/core/ScatterplotLayout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using graphs::ScatterplotLayoutInput;
using graphs::ScatterplotLayoutResult;

struct Fixture {
    graphs::TScatterplotOptions options;
    graphs::ScatterPoints points;
    std::vector<std::int32_t> codes;
    ScatterplotLayoutInput in;

    explicit Fixture(std::vector<float> x = {0, 10}, std::vector<float> y = {0, 20}) {
        options.TickMarks = false;
        options.GraphTitle = false;
        options.AxisTitles = false;
        points.names.assign(x.size(), "P");
        for (std::size_t i = 0; i < x.size(); ++i)
            points.names[i] = "P" + std::to_string(i);
        graphs::setScatterAxis(points, 0, x);
        graphs::setScatterAxis(points, 1, y);
        in.options = &options;
        in.points = &points;
        in.measure = [](int, const std::string& text) {
            return graphs::ScatterTextSize{7 * static_cast<int>(text.size()), 10};
        };
        in.labelSize = [this](std::size_t i) {
            return graphs::ScatterTextSize{7 * static_cast<int>(points.names[i].size()), 10};
        };
        in.clientWidth = 500;
        in.clientHeight = 400;
    }
    ScatterplotLayoutResult run() { return graphs::layoutScatterplot(in); }
};

} // namespace

// Points only: right pad 2 x frame + 2 x symbol + 2 = 12, top pad 12, the
// plot 464 x 364 pixels, the box 488 x 388 centred at (6, 6).
TEST(ScatterplotLayout, PointsOnlyMarginsScalesAndOffsets) {
    Fixture f;
    const ScatterplotLayoutResult r = f.run();
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.rightPad, 12);
    EXPECT_EQ(r.topPad, 12);
    EXPECT_FLOAT_EQ(r.xScale, 46.4f);
    EXPECT_FLOAT_EQ(r.yScale, 18.2f);
    EXPECT_EQ(r.xOffset, -11);
    EXPECT_EQ(r.yOffset, -11);
    EXPECT_EQ(r.width, 488);
    EXPECT_EQ(r.height, 388);
    EXPECT_EQ(r.left, 6);
    EXPECT_EQ(r.top, 6);
    EXPECT_EQ(r.px(0), 11);
    EXPECT_EQ(r.px(10), 475);
    EXPECT_EQ(r.py(0), 377);
    EXPECT_EQ(r.py(20), 13);
}

// Outward ticks with labels, both axis titles and the graph title: x ticks
// every 2 (5 intervals), y every 5 (4); left margin 10 + 6 + (14 + 12) = 42,
// bottom 10 + 6 + (10 + 12) = 38, top 10 + 12 = 22, plot 418 x 300.
TEST(ScatterplotLayout, TicksAndTitlesTakeTheirRoom) {
    Fixture f;
    f.options.TickMarks = true;
    f.options.TickLabels = true;
    f.options.TickType = 1;
    f.options.GraphTitle = true;
    f.options.AxisTitles = true;
    f.in.title = "T";
    f.in.axisTitleX = "AB";
    f.in.axisTitleY = "CD";
    const ScatterplotLayoutResult r = f.run();
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.outerTick, 4);
    EXPECT_EQ(r.innerTick, 0);
    EXPECT_EQ(r.tickCount[0], 5);
    EXPECT_FLOAT_EQ(r.tickInterval[0], 2);
    EXPECT_EQ(r.tickCount[1], 4);
    EXPECT_FLOAT_EQ(r.tickInterval[1], 5);
    EXPECT_EQ(r.tickTexts[1], (std::vector<std::string>{"0", "5", "10", "15", "20"}));
    EXPECT_EQ(r.leftMargin, 42);
    EXPECT_EQ(r.bottomMargin, 38);
    EXPECT_EQ(r.topMargin, 22);
    EXPECT_FLOAT_EQ(r.xScale, 41.8f);
    EXPECT_FLOAT_EQ(r.yScale, 15.0f);
    EXPECT_EQ(r.xOffset, -57);
    EXPECT_EQ(r.yOffset, -53);
    EXPECT_EQ(r.width, 488);
    EXPECT_EQ(r.height, 388);
    EXPECT_EQ(r.xAxisStart, 57);
    EXPECT_EQ(r.yAxisStart, 335);
    EXPECT_FLOAT_EQ(r.tickStep[0], 83.6f);
    EXPECT_FLOAT_EQ(r.tickStep[1], 75.0f);
    EXPECT_EQ(r.title.left, 271);
    EXPECT_EQ(r.title.top, 12);
    EXPECT_EQ(r.xTitle.left, 266);
    EXPECT_EQ(r.xTitle.top, 378);
    EXPECT_EQ(r.yTitle.left, 12);
    EXPECT_EQ(r.yTitle.top, 183);
    EXPECT_EQ(r.yTitle.height, 17);
}

// The legend: title "Zone" (28 wide), rows max(10, 2 x 3 + 8) = 14 high.
// With "a" and "bb" the labels decide the width (1 + 8 + 17 + 18 = 44);
// with "bb" hidden the title does (28 + 1 + 12 = 41).
TEST(ScatterplotLayout, LegendSizeFollowsItsWidestEntry) {
    struct Case {
        bool hideSecond;
        int width, height, symbolCentre;
    } cases[] = {{false, 44, 58, 13}, {true, 41, 44, 15}};
    for (const Case& c : cases) {
        Fixture f;
        f.codes = {0, 1};
        f.in.groupCodes = &f.codes;
        f.in.categoryNames = {"a", "bb"};
        f.in.groupVariableName = "Zone";
        f.in.categoryHidden = [&c](int k) { return c.hideSecond && k == 1; };
        const ScatterplotLayoutResult r = f.run();
        ASSERT_TRUE(r.ok);
        ASSERT_TRUE(r.legendShown);
        EXPECT_EQ(r.legendRow, 14);
        EXPECT_EQ(r.legend.width, c.width);
        EXPECT_EQ(r.legend.height, c.height);
        EXPECT_EQ(r.legendSymbolCentre, c.symbolCentre);
        // The legend's room comes off the plot; it sits 6 pixels right of the box.
        EXPECT_EQ(r.width, 488 - (c.width + 12));
        EXPECT_EQ(r.legend.left, r.left + r.width + 6);
        EXPECT_EQ(r.graphWidth, r.width + c.width + 12);
    }
}

TEST(ScatterplotLayout, NothingToPlotSaysWhy) {
    Fixture f;
    f.options.PlotPointsRow = false;
    EXPECT_FALSE(f.run().ok);
    EXPECT_EQ(f.run().message,
              "Nothing to plot. Check Graph Options Label Points and/or Plot Points and/or Plot Lines.");
    Fixture g;
    g.in.userRange = true;
    g.in.plotRange = {graphs::ScatterAxisRange{-1, 1}, graphs::ScatterAxisRange{-1, 1}};
    const ScatterplotLayoutResult r = g.run();
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.message, "Nothing to plot. User-defined graph range excludes values.");
    EXPECT_EQ(r.inRange, (std::vector<std::uint8_t>{1, 0}));
}

// All-equal x values are widened to 1.6e-5 around the value and drawn.
TEST(ScatterplotLayout, EqualValuesAreWidened) {
    Fixture f({3, 3, 3}, {0, 1, 2});
    const ScatterplotLayoutResult r = f.run();
    ASSERT_TRUE(r.ok);
    // Single precision near 3 resolves steps of 2.4e-7.
    EXPECT_NEAR(r.xMaximum - r.xMinimum, 1.6e-5f, 5e-7f);
    EXPECT_NEAR((r.xMaximum + r.xMinimum) / 2, 3.0f, 1e-6f);
}

// Quadrant labelling: points left of the mean x (4.67) carry their label's
// width as their shift; only the labels of the leftmost and the rightmost
// points count as sticking out.
TEST(ScatterplotLayout, QuadrantLabelsShiftLeftOfTheMean) {
    Fixture f({0, 10, 4}, {0, 20, 5});
    f.points.names = {"LEFTMOST", "R", "MID"};
    f.options.QuadrantLabeling = true;
    f.in.labelsInEffect = true;
    const ScatterplotLayoutResult r = f.run();
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.labelShift, (std::vector<int>{56, 0, 21}));
    EXPECT_EQ(r.labelWidthLeft, 56);
    EXPECT_EQ(r.labelWidthRight, 7);
    EXPECT_EQ(r.labelHeight, 10);
}

// Jitter of 10 % over an x range of 10: every point moves by (u - 0.5) x 1,
// and without a user range the axis grows by half of it at each end; with
// a user range a point pushed outside is no longer drawn.
TEST(ScatterplotLayout, JitterMovesPointsAndWidensTheAxis) {
    Fixture f;
    f.options.XJitteringPercent = 10;
    f.in.xJitter = true;
    f.in.uniform = [] { return 0.75f; };
    ScatterplotLayoutResult r = f.run();
    ASSERT_TRUE(r.ok);
    EXPECT_FLOAT_EQ(r.plotted[0][0], 0.25f);
    EXPECT_FLOAT_EQ(r.plotted[0][1], 10.25f);
    EXPECT_EQ(r.plotted[1], f.points.values[1]);
    EXPECT_FLOAT_EQ(r.xMinimum, -0.5f);
    EXPECT_FLOAT_EQ(r.xMaximum, 10.5f);
    f.in.userRange = true;
    f.in.plotRange = {graphs::ScatterAxisRange{0, 10}, graphs::ScatterAxisRange{0, 20}};
    r = f.run();
    EXPECT_EQ(r.inRange, (std::vector<std::uint8_t>{1, 0}));
}

// Centroids are the means of the file values of every member.
TEST(ScatterplotLayout, CentroidsAreCategoryMeans) {
    Fixture f({0, 10, 2, 4}, {0, 20, 6, 8});
    f.codes = {0, 1, 0, 0};
    f.in.groupCodes = &f.codes;
    f.in.categoryNames = {"a", "b"};
    f.options.GroupCentroids = true;
    const ScatterplotLayoutResult r = f.run();
    ASSERT_EQ(r.centroids.size(), 2u);
    EXPECT_FLOAT_EQ(r.centroids[0].x, 2.0f);
    EXPECT_FLOAT_EQ(r.centroids[0].y, 14.0f / 3);
    EXPECT_EQ(r.centroids[0].count, 3);
    EXPECT_FLOAT_EQ(r.centroids[1].x, 10.0f);
    EXPECT_EQ(r.centroids[1].count, 1);
}

TEST(ScatterplotLayout, PointsNearAClickWithinTheReachOnBothAxes) {
    // Scale 10 both ways, no offsets, a box 100 high at (5, 5) in the
    // client area: (1, 1) lands on (15, 95), (2, 1) on (25, 95),
    // (1.1, 1) on (16, 95) and (1, 1.3) on (15, 92).
    ScatterplotLayoutResult r;
    r.xScale = r.yScale = 10;
    r.height = 100;
    r.left = r.top = 5;
    r.plotted[0] = {1, 2, 1.1f, 1};
    r.plotted[1] = {1, 1, 1, 1.3f};
    r.inRange = {1, 1, 1, 1};
    using Near = std::vector<std::size_t>;
    EXPECT_EQ(scatterPointsNear(r, 0, 1, 15, 95, 0), (Near{0}));
    EXPECT_EQ(scatterPointsNear(r, 0, 1, 15, 95, 1), (Near{0, 2}));
    EXPECT_EQ(scatterPointsNear(r, 0, 1, 15, 95, 3), (Near{0, 2, 3}));
    EXPECT_EQ(scatterPointsNear(r, 0, 1, 15, 95, 3, [](std::size_t i) { return i == 0; }), (Near{2, 3}));
    r.inRange[2] = 0;
    EXPECT_EQ(scatterPointsNear(r, 0, 1, 15, 95, 3), (Near{0, 3}));
    // Slots swapped: (1, 1) stays, (1, 2) lands on (15, 85).
    EXPECT_EQ(scatterPointsNear(r, 1, 0, 15, 85, 0), (Near{1}));
}

TEST(ScatterplotLayout, CentroidsNearAClickSkipThoseOutOfRange) {
    // Scale 10, a box 100 high at (5, 5): (1, 1) lands on (15, 95),
    // (1.2, 1) on (17, 95), (3, 3) on (35, 75).
    ScatterplotLayoutResult r;
    r.xScale = r.yScale = 10;
    r.height = 100;
    r.left = r.top = 5;
    r.centroids = {{1, 1, 4, true}, {1.2f, 1, 2, true}, {3, 3, 1, true}, {1, 1, 5, false}};
    using Near = std::vector<std::size_t>;
    EXPECT_EQ(scatterCentroidsNear(r, 15, 95, 1), (Near{0}));
    EXPECT_EQ(scatterCentroidsNear(r, 15, 95, 2), (Near{0, 1}));
    EXPECT_EQ(scatterCentroidsNear(r, 35, 75, 0), (Near{2}));
    EXPECT_TRUE(scatterCentroidsNear(r, 25, 85, 5).empty());
}

TEST(ScatterplotLabelPlace, QuadrantLabellingPutsLabelsLeftOfPointsLeftOfTheMean) {
    using graphs::scatterLabelShift;
    // Mean 5; a label 40 wide.
    EXPECT_EQ(scatterLabelShift(true, 4.5f, 5.0f, 40), 40);
    EXPECT_EQ(scatterLabelShift(true, -3.0f, 5.0f, 40), 40);
    // On the mean or right of it: starts at the point.
    EXPECT_EQ(scatterLabelShift(true, 5.0f, 5.0f, 40), 0);
    EXPECT_EQ(scatterLabelShift(true, 9.0f, 5.0f, 40), 0);
    // Without quadrant labelling every label starts at its point.
    EXPECT_EQ(scatterLabelShift(false, 4.5f, 5.0f, 40), 0);
}

TEST(ScatterplotLabelPlace, BottomLiftedAboveTheAnchorAndMovedByTheDrag) {
    struct Case {
        int x, y, lift, shift, width, height, dx, dy;
        int left, top;
    };
    // A label 40 x 12 at anchor (100, 200): top = 200 - lift - 12 + dy,
    // left = 100 - shift + dx.
    const Case cases[] = {
        {100, 200, 0, 0, 40, 12, 0, 0, 100, 188},   // a point drawn without symbol
        {100, 200, 7, 0, 40, 12, 0, 0, 100, 181},   // above a symbol of size 5 (5 + 2)
        {100, 200, 7, 40, 40, 12, 0, 0, 60, 181},   // left of the point
        {100, 200, 7, 40, 40, 12, -8, 15, 52, 196}, // dragged 8 left and 15 down
        {0, 10, 10, 0, 40, 12, 3, -2, 3, -14},      // may lie above the surface
    };
    for (const Case& c : cases) {
        const graphs::ScatterPlace p =
            graphs::scatterLabelPlace(c.x, c.y, c.lift, c.shift, c.width, c.height, c.dx, c.dy);
        EXPECT_EQ(p.left, c.left) << c.x << "," << c.y << " lift " << c.lift << " shift " << c.shift;
        EXPECT_EQ(p.top, c.top) << c.x << "," << c.y << " lift " << c.lift << " shift " << c.shift;
        EXPECT_EQ(p.width, c.width);
        EXPECT_EQ(p.height, c.height);
    }
}
