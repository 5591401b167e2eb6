// Laying the box plot out: the plot rectangle inside its margins, the value
// scale, the legend column and a legend the user dragged; an automatic
// range widened to the whisker ends.
#include "graphs/common/core/TBoxplotOptions.h"
#include "graphs/data/core/BoxplotColumnValues.h"
#include "graphs/data/core/BoxplotGeometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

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

// The group labels under the boxes: one row while no two run together;
// else every other label a row lower (the plot giving up that row's
// height), and a label wider than the room between its neighbours in its
// row shortened with an ellipsis. Each letter is 7 pixels wide here; boxes
// of 40 pixels with 20 between groups stand 61 pixels apart.
TEST(BoxplotGeometry, GroupLabelsStaggerAndShortenRatherThanRunTogether) {
    struct Case {
        const char* what;
        std::vector<std::string> names;
        std::vector<int> rows;
        std::vector<std::string> shown;
    };
    const Case cases[] = {
        {"short labels side by side", {"A", "B", "C"}, {0, 0, 0}, {"A", "B", "C"}},
        {"two that would touch: the second a row lower",
         {"Grazed area", "Ungrazed area"},
         {0, 1},
         {"Grazed area", "Ungrazed area"}},
        {"long ones also shortened to the room in their row",
         {"Grassland pasture", "Woodland clearing", "Marshland fringe", "Heathland"},
         {0, 1, 0, 1},
         {"Grassland pastu\x85", "Woodland cleari\x85", "Marshland fringe", "Heathland"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TBoxplotOptions o = bareOptions();
        o.TickMarks = o.TickLabels = true;
        o.BoxWidth = 40;
        o.GroupSpacing = 20;
        o.WeightBoxFrame = 1;
        std::vector<TBoxPlotValuesRec> boxes(c.names.size());
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            boxes[i].GroupCategory = static_cast<int>(i);
            boxes[i].GroupName = c.names[i];
            boxes[i].HasGroupLabel = true;
        }
        Plot p;
        p.in.boxes = &boxes;
        p.in.groupBoundaries = static_cast<int>(boxes.size()) - 1;
        p.in.grouped = true;
        p.text.tickHeight = 12;
        p.text.groupLabelWidth = [](const std::string& t) { return static_cast<int>(t.size()) * 7; };
        const BoxplotGeometry l = LayOutBoxplot(o, p.in, p.text, 1200, 500);
        ASSERT_TRUE(l.valid);
        ASSERT_EQ(l.groupLabels.size(), c.names.size());
        std::vector<int> rows;
        std::vector<std::string> shown;
        for (const BoxplotGroupLabel& g : l.groupLabels) {
            rows.push_back(g.row);
            shown.push_back(g.text);
            EXPECT_EQ(g.x, l.centres[g.box]);
        }
        EXPECT_EQ(rows, c.rows);
        EXPECT_EQ(shown, c.shown);
        // No two labels of a row overlap.
        for (std::size_t a = 0; a < l.groupLabels.size(); ++a)
            for (std::size_t b = a + 1; b < l.groupLabels.size(); ++b)
                if (l.groupLabels[a].row == l.groupLabels[b].row) {
                    const int wa = static_cast<int>(l.groupLabels[a].text.size()) * 7,
                              wb = static_cast<int>(l.groupLabels[b].text.size()) * 7;
                    EXPECT_LE((wa + 1) / 2 + (wb + 1) / 2, std::abs(l.groupLabels[b].x - l.groupLabels[a].x));
                }
        // A second row of labels takes its height from the plot.
        const BoxplotGeometry oneRow = [&] {
            std::vector<TBoxPlotValuesRec> plain = boxes;
            for (auto& b : plain)
                b.GroupName = "A";
            Plot q = p;
            q.in.boxes = &plain;
            return LayOutBoxplot(o, q.in, q.text, 1200, 500);
        }();
        EXPECT_EQ(l.plot.height(), oneRow.plot.height() - (c.rows.back() == 1 ? 12 : 0));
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
