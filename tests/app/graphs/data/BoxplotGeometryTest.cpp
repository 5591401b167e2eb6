// Laying the box plot out: the plot rectangle inside its margins, the value
// scale, the legend column and a legend the user dragged; an automatic
// range widened to the whisker ends.
#include "graphs/common/core/TBoxplotOptions.h"
#include "graphs/data/core/BoxplotColumnValues.h"
#include "graphs/data/core/BoxplotGeometry.h"

#include <gtest/gtest.h>

#include <cmath>

#include <string>
#include <vector>

using namespace graphs;

namespace {

// No titles, ticks or outliers, and a frame of 1 pixel: only the fixed
// 6-pixel edges, the frame and its 2-pixel gap take room.
TBoxplotOptions bareOptions() {
    TBoxplotOptions o;
    o.TickMarks = o.TickLabels = false;
    o.AxisTitles = o.GraphTitle = false;
    o.ShowOutliers = false;
    o.WeightFrame = 1;
    o.FrameType = 0;
    o.ShowLegendFrame = false;
    return o;
}

struct Plot {
    std::vector<TBoxPlotValuesRec> boxes = std::vector<TBoxPlotValuesRec>(2);
    BoxplotLayoutInput in;
    BoxplotTextSizes text;
    Plot() {
        boxes[1].GroupCategory = 1;
        in.boxes = &boxes;
        in.groupBoundaries = 1;
        in.axisMinimum = 0;
        in.axisMaximum = 283;
        text.tickWidth = [](const std::string& t) { return static_cast<int>(t.size()) * 7; };
        text.legendHeight = 10;
        text.legendTitleWidth = 30;
        text.legendLabelWidth = 20;
        text.legendRows = 2;
    }
};

} // namespace

TEST(BoxplotGeometry, PlotSitsInsideTheEdgesAndFrame) {
    Plot p;
    const BoxplotGeometry l = LayOutBoxplot(bareOptions(), p.in, p.text, 400, 300);
    ASSERT_TRUE(l.valid);
    // left 6 + frame 1, plus the 2-pixel gap; top 6 + gap 2; bottom 6 + 1 + 2.
    EXPECT_EQ(l.plot.left(), 9);
    EXPECT_EQ(l.plot.top(), 8);
    EXPECT_EQ(l.plot.width(), 400 - 7 - 6 - 4);
    EXPECT_EQ(l.plot.height(), 300 - 8 - 9);
    EXPECT_EQ(l.yOf(0), 8 + 283);
    EXPECT_EQ(l.yOf(283), 8);
    EXPECT_TRUE(l.legend.isEmpty());
    ASSERT_EQ(l.centres.size(), 2u);
    EXPECT_LT(l.centres[0], l.centres[1]);
    EXPECT_EQ(l.ticks, (std::vector<float>{0, 283}));
}

TEST(BoxplotGeometry, TooSmallAnAreaIsNotValid) {
    Plot p;
    EXPECT_FALSE(LayOutBoxplot(bareOptions(), p.in, p.text, 20, 300).valid);
    EXPECT_FALSE(LayOutBoxplot(bareOptions(), p.in, p.text, 400, 20).valid);
}

TEST(BoxplotGeometry, LegendColumnAndADraggedLegend) {
    Plot p;
    p.in.grouped = p.in.legendShown = true;
    // Width: the frameless symbol column (2 * 4 + 2), the widest label, 3 + 18.
    // Height: title 10 + 6, two rows of 2 * 4 + 8, and 12 below.
    const BoxplotGeometry l = LayOutBoxplot(bareOptions(), p.in, p.text, 400, 300);
    ASSERT_TRUE(l.valid);
    EXPECT_EQ(l.legend.width(), 51);
    EXPECT_EQ(l.legend.height(), 60);
    EXPECT_EQ(l.legend.left(), 400 - 6 - 51);
    EXPECT_EQ(l.legend.top(), 6);
    EXPECT_EQ(l.plot.width(), 400 - 7 - (6 + 51 + 12) - 4);

    const struct {
        int left, top;
        bool kept;
    } drags[] = {{100, 50, true}, {343, 240, true}, {344, 50, false}, {100, 241, false}, {-1, 50, false}};
    for (const auto& d : drags) {
        p.in.legendMoved = true;
        p.in.legendLeft = d.left;
        p.in.legendTop = d.top;
        const BoxplotGeometry m = LayOutBoxplot(bareOptions(), p.in, p.text, 400, 300);
        EXPECT_EQ(m.legendMoved, d.kept) << d.left << "," << d.top;
        EXPECT_EQ(m.legend.left(), d.kept ? d.left : 343);
        EXPECT_EQ(m.legend.top(), d.kept ? d.top : 6);
    }
}

TEST(BoxplotRange, WidensToWhiskerEndsAndSkipsMissingEnds) {
    std::vector<TBoxPlotValuesRec> boxes(3);
    boxes[0].Bottom = -2.5f;
    boxes[0].Top = 4;
    boxes[1].Bottom = NAN;
    boxes[1].Top = 12;
    boxes[2].Bottom = 1;
    boxes[2].Top = NAN;
    float minimum = 0, maximum = 10;
    WidenRangeToWhiskers(boxes, minimum, maximum);
    EXPECT_EQ(minimum, -2.5f);
    EXPECT_EQ(maximum, 12.0f);
    // Ends inside the range leave it as it is.
    minimum = -5;
    maximum = 20;
    WidenRangeToWhiskers(boxes, minimum, maximum);
    EXPECT_EQ(minimum, -5.0f);
    EXPECT_EQ(maximum, 20.0f);
}
