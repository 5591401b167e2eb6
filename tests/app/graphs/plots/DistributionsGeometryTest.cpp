// The distributions plot's layout against hand-worked numbers: a 400 x 300
// area, the factory options (a box frame 2 wide, symbols of size 1, graph
// and axis titles, no ticks), titles 14 high, axis titles 10 high and tick
// labels 10 high and 6 pixels a character wide, so that every margin can be
// added up on paper.
#include "graphs/plots/core/DistributionsGeometry.h"

#include "graphs/common/core/TDistributionsPlotOptions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using graphs::DistributionsGeometry;
using graphs::DistributionsNothing;

struct Fixture {
    graphs::TDistributionsPlotOptions options;
    std::vector<graphs::TDistributionPoint> points;
    graphs::DistributionsLayoutInput in;
    graphs::DistributionsTextSizes text;

    Fixture() {
        for (auto [x, y] : {std::pair{0.f, 0.f}, {10.f, 20.f}, {4.f, 40.f}}) {
            graphs::TDistributionPoint p;
            p.Value[0] = x;
            p.Value[1] = y;
            points.push_back(p);
        }
        in.points = &points;
        in.meanValue[0] = 2;
        in.meanValue[1] = 10;
        text.titleHeight = 14;
        text.axisTitleHeight = 10;
        text.tickHeight = 10;
        text.tickWidth = [](const std::string& t) { return 6 * static_cast<int>(t.size()); };
        text.legendHeight = 12;
        text.legendTitleWidth = 30;
        text.legendEntryWidth = 40;
    }
    DistributionsGeometry layOut() const { return graphs::LayOutDistributions(options, in, text, 400, 300); }
};

TEST(DistributionsGeometry, FactoryOptionsPlaceThePlotInsideTitlesFrameAndSymbolMargins) {
    const Fixture f;
    const DistributionsGeometry l = f.layOut();
    ASSERT_TRUE(l.drawable());
    // Left: 6 + axis title (10 + 12) = frame at 28; + frame 2 + symbol 1 + 6.
    EXPECT_EQ(l.plotLeft, 37);
    // Bottom: 300 - 6 - 22 = frame at 272; - 2 - 1 - 6.
    EXPECT_EQ(l.plotBottom, 263);
    // Right: 394 less the margin 2 * 2 + 2 * (1 + 1) = 8; top: 6 + 14 + 12 + 8.
    EXPECT_EQ(l.plotWidth, 394 - 8 - 37);
    EXPECT_EQ(l.plotHeight, 263 - 40);
    EXPECT_DOUBLE_EQ(l.xMin, 0);
    EXPECT_DOUBLE_EQ(l.xMax, 10);
    EXPECT_DOUBLE_EQ(l.yMax, 40);
    EXPECT_EQ(l.x(10), 37 + 349);
    EXPECT_EQ(l.y(40), 263 - 223);
    // The crossing at the means (2, 10): 37 + 69.8 and 263 - 55.75.
    EXPECT_EQ(l.centreX, 107);
    EXPECT_EQ(l.centreY, 207);
    EXPECT_EQ(l.legendWidth, 0);
}

TEST(DistributionsGeometry, UserTicksWidenTheLeftAndBottomMarginsByTheirLabels) {
    Fixture f;
    f.options.TickMarks = true;
    f.options.TickLabels = true; // outward ticks (4) by default
    f.in.userRange = true;
    f.in.maximum[0] = 10;
    f.in.maximum[1] = 40;
    f.in.userTickInterval[0] = 2;
    f.in.userTickInterval[1] = 10;
    const DistributionsGeometry l = f.layOut();
    ASSERT_TRUE(l.drawable());
    EXPECT_EQ(l.xTickCount, 5);
    EXPECT_EQ(l.yTickCount, 4);
    EXPECT_TRUE(l.xEachTick);
    // Widest y label "40" (12) + 12 beside the axis title's 10 + 6:
    // frame at 6 + 40 + 4 outward, plot 2 + 1 + 6 further.
    EXPECT_EQ(l.plotLeft, 59);
    // Labels 10 + 12 under the axis title's 10 + 6, and the outward ticks.
    EXPECT_EQ(l.plotBottom, 300 - 6 - 38 - 4 - 9);
    EXPECT_EQ(l.plotWidth, 394 - 8 - 59);
}

TEST(DistributionsGeometry, LegendAtTheTopRightOrWhereDraggedWhileItFits) {
    Fixture f;
    f.in.coded = true;
    f.in.legendEntries = 3;
    // Frame 1, symbol column 4, entries 40 + 3 wide: 1 + 4 + 43 + 18;
    // rows of max(12, 2 + 8): 2 + 12 + 6 + 3 * 12 + 12.
    DistributionsGeometry l = f.layOut();
    EXPECT_EQ(l.legendWidth, 66);
    EXPECT_EQ(l.legendHeight, 68);
    EXPECT_EQ(l.legendLeft, 400 - 6 - 66);
    EXPECT_EQ(l.legendTop, 6 + 26);
    EXPECT_EQ(l.plotWidth, 394 - 72 - 8 - 37); // the plot gives way by the legend and 6
    // A title wider than the entries sets the width.
    f.text.legendTitleWidth = 60;
    EXPECT_EQ(f.layOut().legendWidth, 60 + 1 + 12);
    f.text.legendTitleWidth = 30;
    // Dragged: each coordinate kept while the box fits along it.
    f.in.legendMoved = true;
    struct Case {
        int left, top, wantLeft, wantTop;
    } cases[] = {{10, 200, 10, 200}, {334, 232, 334, 232}, {335, 233, 328, 32}, {-1, -1, 328, 32}};
    for (const Case& c : cases) {
        f.in.legendLeft = c.left;
        f.in.legendTop = c.top;
        l = f.layOut();
        EXPECT_EQ(l.legendLeft, c.wantLeft) << c.left;
        EXPECT_EQ(l.legendTop, c.wantTop) << c.top;
    }
    // Without symbol or colour coding there is no legend.
    f.options.SymbolCode = f.options.ColorCode = false;
    EXPECT_EQ(f.layOut().legendWidth, 0);
}

TEST(DistributionsGeometry, NothingToPlotAndItsReason) {
    Fixture f;
    f.options.DistributionsPoints = f.options.DistributionsLines = false;
    EXPECT_EQ(f.layOut().nothing, DistributionsNothing::NothingChosen);
    f.options.DistributionsLabels = true;
    EXPECT_EQ(f.layOut().nothing, DistributionsNothing::None);
    f.points[0].Missing = f.points[1].Missing = true;
    EXPECT_EQ(f.layOut().nothing, DistributionsNothing::TooManyMissing);
    EXPECT_FALSE(f.layOut().drawable());
    f.points[0].Missing = false;
    f.in.userRange = true;
    f.in.minimum[0] = 1;
    f.in.maximum[0] = 10;
    f.in.maximum[1] = 40; // (0, 0) outside, (4, 40) inside
    EXPECT_EQ(f.layOut().nothing, DistributionsNothing::RangeExcludes);
}

TEST(DistributionsGeometry, TickLabelsFirstAndLastOrEveryOtherOfEach) {
    using Labels = std::vector<std::pair<int, std::string>>;
    EXPECT_EQ(graphs::DistributionsTickLabels(0, 10, 2, 5, false, 0, 2, '.'), (Labels{{0, "0"}, {5, "10"}}));
    EXPECT_EQ(graphs::DistributionsTickLabels(0, 10, 2, 5, true, 0, 2, '.'),
              (Labels{{0, "0"}, {2, "4"}, {4, "8"}}));
    EXPECT_EQ(graphs::DistributionsTickLabels(0, 40, 10, 4, true, 0, 1, '.'),
              (Labels{{0, "0"}, {1, "10"}, {2, "20"}, {3, "30"}, {4, "40"}}));
}

// The layout labels every other tick with "Label Every Other Tick" from 5
// intervals on, every tick below that, and fewer where texts would touch:
// 20 intervals of 0.5 across 324 pixels (16.2 apart) with texts 18 to 24
// wide need every other tick (2 x 16.2 >= 24 + 4); 40 intervals of 0.25
// across 321 (8.025 apart) with texts 24 and 30 wide every fourth (3 x
// 8.025 < 24 + 4, 4 x 8.025 >= (24 + 30) / 2 + 4).
TEST(DistributionsGeometry, LabelledTicksAreThinnedWhereTheirTextsWouldTouch) {
    const struct {
        float interval;
        bool everyOther;
        int step;
    } cases[] = {{2, true, 2},     {2, false, 1},   {10, true, 1},
                 {0.5f, false, 2}, {0.5f, true, 2}, {0.25f, false, 4}};
    for (const auto& c : cases) {
        Fixture f;
        f.options.TickMarks = true;
        f.options.TickLabels = true;
        f.options.LabelEveryOtherTick = c.everyOther;
        f.in.userRange = true;
        f.in.maximum[0] = 10;
        f.in.maximum[1] = 40;
        f.in.userTickInterval[0] = c.interval;
        f.in.tickDecimals[0] = c.interval < 0.5f ? 2 : c.interval < 1 ? 1 : 0;
        f.in.userTickInterval[1] = 10;
        const DistributionsGeometry l = f.layOut();
        ASSERT_TRUE(l.drawable());
        EXPECT_EQ(l.xLabelStep, c.step) << c.interval << " " << c.everyOther;
        EXPECT_EQ(l.yLabelStep, 1);
    }
}

} // namespace
