// Grouping into categories and boxes, the order of boxes and the missing
// combinations, fitting the boxes into the plot and clipping to a range.
#include "graphs/data/core/BoxplotBoxBuilder.h"
#include "graphs/data/core/BoxplotLayout.h"

#include <gtest/gtest.h>

#include <numeric>
#include <string>
#include <vector>

using namespace graphs;

TEST(BoxplotCategoryList, SortsByBytesWithBlanksFirst) {
    BoxplotCategoryList l;
    ASSERT_TRUE(l.Make({"2", "10", "1", "", "10", "b", "B"}));
    EXPECT_EQ(l.Names, (std::vector<std::string>{"", "1", "10", "2", "B", "b"}));
    EXPECT_EQ(l.RowCategories, (std::vector<std::int32_t>{3, 2, 1, 0, 2, 5, 4}));
}

TEST(BoxplotCategoryList, ThirtyTwoCategoriesFitAndAThirtyThirdFails) {
    std::vector<std::string> cells;
    for (int i = 0; i < 32; ++i)
        cells.push_back("c" + std::to_string(i));
    cells.push_back("c0");
    BoxplotCategoryList l;
    EXPECT_TRUE(l.Make(cells));
    EXPECT_EQ(l.Count(), 32);
    cells.push_back("new");
    EXPECT_FALSE(l.Make(cells));
    EXPECT_EQ(l.Count(), 0);
    EXPECT_TRUE(l.RowCategories.empty());
}

namespace {

struct TwoWay {
    std::vector<double> values{5, 1, 9, 3, 7, 2, 8};
    std::vector<std::string> names{"r0", "r1", "r2", "r3", "r4", "r5", "r6"};
    BoxplotCategoryList legend, group;
    TwoWay() {
        // Legend: sex f/m; group: site "1", "10", "2". No row is (m, "2").
        legend.Make({"f", "m", "f", "m", "f", "f", "m"});
        group.Make({"1", "1", "10", "10", "2", "1", "10"});
    }
    BoxplotBuildInput input() const {
        BoxplotBuildInput in;
        in.Values = &values;
        in.RowNames = &names;
        in.VariableName = "Height";
        in.Legend = &legend;
        in.Group = &group;
        in.LegendVariableName = "Sex";
        in.GroupVariableName = "Site";
        return in;
    }
};

} // namespace

TEST(BoxplotBoxes, TwoGroupingVariablesGroupBoxesAndListMissingOnes) {
    TwoWay d;
    const BoxplotBoxes b = BuildBoxes(d.input());
    struct Expect {
        const char* name;
        const char* group;
        int count;
        float middle;
        bool label;
    } expected[] = {
        {"f", "1", 2, 3.5f, false}, // rows 0, 5: 5 and 2
        {"m", "1", 1, 1, true},     // row 1
        {"f", "10", 1, 9, false},   // row 2
        {"m", "10", 2, 5.5f, true}, // rows 3, 6: 3 and 8
        {"f", "2", 1, 7, true},     // row 4
    };
    ASSERT_EQ(b.Boxes.size(), std::size(expected));
    for (std::size_t i = 0; i < b.Boxes.size(); ++i) {
        EXPECT_EQ(b.Boxes[i].Name, expected[i].name) << i;
        EXPECT_EQ(b.Boxes[i].GroupName, expected[i].group) << i;
        EXPECT_EQ(b.Boxes[i].Count, expected[i].count) << i;
        EXPECT_FLOAT_EQ(b.Boxes[i].Middle, expected[i].middle) << i;
        EXPECT_EQ(b.Boxes[i].HasGroupLabel, expected[i].label) << i;
    }
    EXPECT_EQ(b.GroupBoundaries, 2);
    ASSERT_EQ(b.MissingBoxes.size(), 1u);
    EXPECT_EQ(b.MissingBoxes[0], (std::vector<std::string>{"Site", "2", "Sex", "m"}));

    // A hidden legend category has no boxes and no missing entries.
    BoxplotBuildInput in = d.input();
    in.HiddenLegendCategories = {false, true};
    const BoxplotBoxes h = BuildBoxes(in);
    ASSERT_EQ(h.Boxes.size(), 3u);
    for (const auto& box : h.Boxes)
        EXPECT_EQ(box.Name, "f");
    EXPECT_TRUE(h.MissingBoxes.empty());
}

TEST(BoxplotBoxes, OneOrNoGroupingVariable) {
    TwoWay d;
    BoxplotBuildInput in = d.input();
    in.Group = nullptr;
    const BoxplotBoxes one = BuildBoxes(in);
    ASSERT_EQ(one.Boxes.size(), 2u);
    EXPECT_EQ(one.Boxes[0].Count, 4);
    EXPECT_EQ(one.Boxes[1].Count, 3);
    EXPECT_TRUE(one.Boxes[0].HasGroupLabel && one.Boxes[1].HasGroupLabel);
    EXPECT_EQ(one.GroupBoundaries, 1);
    in.Legend = nullptr;
    const BoxplotBoxes none = BuildBoxes(in);
    ASSERT_EQ(none.Boxes.size(), 1u);
    EXPECT_EQ(none.Boxes[0].Name, "Height");
    EXPECT_EQ(none.Boxes[0].Count, 7);
    EXPECT_FLOAT_EQ(none.Boxes[0].Middle, 5); // 1 2 3 5 7 8 9
    EXPECT_EQ(none.GroupBoundaries, 0);
}

TEST(BoxplotBoxes, LegendOrderRearrangesBoxesWithinGroups) {
    TwoWay d;
    BoxplotBoxes b = BuildBoxes(d.input());
    std::array<int, 32> order{};
    std::iota(order.begin(), order.end(), 0);
    std::swap(order[0], order[1]); // m before f
    OrderBoxesByLegend(b.Boxes, order);
    std::vector<std::string> got;
    for (const auto& box : b.Boxes)
        got.push_back(box.GroupName + box.Name + (box.HasGroupLabel ? "*" : ""));
    EXPECT_EQ(got, (std::vector<std::string>{"1m", "1f*", "10m", "10f*", "2f*"}));
}

TEST(BoxplotLayout, BoxesThatFitKeepTheirWidths) {
    // 3 boxes of 40 (+1 frame), 2 spacings of 10: 123 + 20 + 12 = 155 in 255.
    const BoxWidthFit f = FitBoxWidths(255, 3, 2, 0, 40, 10, 20, 1);
    EXPECT_FALSE(f.Shrunk);
    EXPECT_EQ(f.BoxWidth, 40);
    EXPECT_EQ(f.LeftMargin, 50);
}

TEST(BoxplotLayout, TooManyBoxesShrinkWidthAndSpacing) {
    // No spacing: 10 boxes need 10 (w + 1) + 12 ≤ 212, so w = 19 and nothing
    // is left over.
    BoxWidthFit f = FitBoxWidths(212, 10, 9, 0, 40, 0, 0, 1);
    EXPECT_TRUE(f.Shrunk);
    EXPECT_EQ(f.BoxWidth, 19);
    EXPECT_EQ(f.LeftMargin, 0);
    // Far too many: width, spacing and group spacing end at 2, 0 and 0 and
    // the margin counts as 0.
    f = FitBoxWidths(100, 500, 400, 99, 40, 10, 20, 1);
    EXPECT_TRUE(f.Shrunk);
    EXPECT_EQ(f.BoxWidth, 2);
    EXPECT_EQ(f.BoxSpacing, 0);
    EXPECT_EQ(f.GroupSpacing, 0);
    EXPECT_EQ(f.LeftMargin, 0);
    // Shrinking keeps the three near their starting shares (4 : 1 : 2).
    f = FitBoxWidths(400, 10, 5, 4, 40, 10, 20, 1);
    EXPECT_TRUE(f.Shrunk);
    EXPECT_GE(f.LeftMargin, 0);
    EXPECT_LT(f.BoxWidth, 40);
    EXPECT_LT(f.BoxSpacing, 10);
    EXPECT_LT(f.GroupSpacing, 20);
    EXPECT_NEAR(static_cast<double>(f.BoxWidth) / f.GroupSpacing, 2.0, 0.25);
}

TEST(BoxplotLayout, CentresStepByBoxAndSpacing) {
    TwoWay d;
    const BoxplotBoxes b = BuildBoxes(d.input());
    const BoxWidthFit f{10, 2, 6, 0, false};
    // Groups 1 | 10 | 2: steps 11 + 2, 11 + 6, 11 + 2, 11 + 6.
    EXPECT_EQ(BoxCentres(b.Boxes, f, 1, 5.5), (std::vector<int>{5, 18, 35, 48, 65}));
}

TEST(BoxplotLayout, WhiskersAreClippedToAUserRange) {
    struct Case {
        float a, b;
        bool drawn;
        float lo, hi;
    } cases[] = {
        {5, 12, true, 5, 10},  // upper whisker reaches past the top of the range
        {-3, 2, true, 0, 2},   // lower whisker past the bottom
        {11, 14, false, 0, 0}, // wholly above: not drawn
        {12, 5, true, 5, 10},  // given top first
    };
    for (const Case& c : cases) {
        float a = c.a, b = c.b;
        EXPECT_EQ(ClipToRange(a, b, 0, 10), c.drawn) << c.a;
        if (c.drawn) {
            EXPECT_FLOAT_EQ(a, c.lo);
            EXPECT_FLOAT_EQ(b, c.hi);
        }
    }
    EXPECT_FALSE(InRange(12, 0, 10)); // the cap at 12 is skipped
    EXPECT_TRUE(InRange(10, 0, 10));
}
