// The 2D ordination graph's model side: the layout input built from the
// points, the axes and the window's choices; the species drawing a showing
// starts with; the width of the graph's picture with its legends (worked by
// hand).
#include "graphs/ordination/core/OrdinationLayoutInput.h"

#include <gtest/gtest.h>

using namespace graphs;

namespace {

GraphPoints rowsAndColumns(int rows, int columns, bool hasColumns) {
    GraphPoints g;
    g.axisCount = 3;
    g.sets[0].points.resize(static_cast<size_t>(rows));
    g.sets[1].points.resize(static_cast<size_t>(columns));
    g.hasColumns = hasColumns;
    return g;
}

} // namespace

TEST(OrdinationLayoutInput, ListsEnterOnlyWhenTheyHavePoints) {
    struct Case {
        int rows, columns;
        bool hasColumns;
        bool rowsIn, columnsIn;
    } cases[] = {
        {3, 2, true, true, true},
        {3, 2, false, true, false}, // columns read but the file has none to show
        {3, 0, true, true, false},
        {0, 2, true, false, true},
    };
    for (const Case& c : cases) {
        GraphPoints g = rowsAndColumns(c.rows, c.columns, c.hasColumns);
        AxisModel axes;
        axes.startShowing(3, 1);
        const ScatterLayoutInput in = ordinationLayoutInput(g, axes, {});
        EXPECT_EQ(in.lists[0] != nullptr, c.rowsIn) << c.rows << " " << c.columns;
        EXPECT_EQ(in.lists[1] != nullptr, c.columnsIn) << c.rows << " " << c.columns;
        if (c.rowsIn) {
            EXPECT_EQ(in.lists[0], &g.sets[0].points); // the layout writes into the shared points
        }
    }
}

TEST(OrdinationLayoutInput, AxesAreZeroBasedAndFollowPairAndSwap) {
    struct Case {
        int pair;
        bool swapped;
        int x, y;
        const char* titleX;
        const char* titleY;
    } cases[] = {
        {1, false, 0, 1, "Axis 1", "Axis 2"},
        {2, false, 0, 2, "Axis 1", "Axis 3"},
        {3, false, 1, 2, "Axis 2", "Axis 3"},
        {3, true, 2, 1, "Axis 3", "Axis 2"},
    };
    for (const Case& c : cases) {
        GraphPoints g = rowsAndColumns(2, 0, false);
        AxisModel axes;
        axes.startShowing(3, 1);
        axes.setSwapped(c.swapped);
        ASSERT_TRUE(axes.choosePair(c.pair));
        const ScatterLayoutInput in = ordinationLayoutInput(g, axes, {});
        EXPECT_EQ(in.axisX, c.x) << c.pair << c.swapped;
        EXPECT_EQ(in.axisY, c.y) << c.pair << c.swapped;
        EXPECT_EQ(in.axisTitleX, c.titleX);
        EXPECT_EQ(in.axisTitleY, c.titleY);
        EXPECT_EQ(in.axisMode, 0);
    }
}

TEST(OrdinationLayoutInput, TranslationCentresOnTheOriginAndCustomTicksNeedTheirMethod) {
    GraphPoints g = rowsAndColumns(3, 0, false);
    g.sets[0].points[0].Scores = {1, 2, 3};
    g.sets[0].points[0].Coordinates = {1, 2, 3};
    g.sets[0].points[1].Scores = {3, 4, 5};
    g.sets[0].points[1].Coordinates = {3, 4, 5};
    g.sets[0].points[2].Scores = {5, 6, 7};
    g.sets[0].points[2].Coordinates = {5, 6, 7};
    g.sets[0].scoreMin = {1, 2, 3};
    g.sets[0].scoreMax = {5, 6, 7};
    g.rowScoreMeans = {3, 4, 5};
    AxisModel axes;
    axes.startShowing(3, 1);
    axes.recompute(g, ScalingRaw);

    OrdinationLayoutChoices c;
    c.axisScaling = ScalingRaw;
    c.xIncrement = "0.5";
    c.yIncrement = "";
    ASSERT_NE(axes.centre(), (std::array<float, 3>{0, 0, 0})); // so that the translation shows
    ScatterLayoutInput in = ordinationLayoutInput(g, axes, c);
    EXPECT_EQ(in.axisCentre, axes.centre());
    EXPECT_EQ(in.customTickInterval, (std::array<std::string, 2>{"", ""})); // automatic ticks
    EXPECT_EQ(in.axisScaling, ScalingRaw);

    c.translated = true;
    c.customTicks = true;
    in = ordinationLayoutInput(g, axes, c);
    EXPECT_EQ(in.axisCentre, (std::array<float, 3>{0, 0, 0}));
    EXPECT_EQ(in.customTickInterval, (std::array<std::string, 2>{"0.5", ""}));
}

TEST(OrdinationLayoutInput, GroupingEntersOnlyWithCodes) {
    GraphPoints g = rowsAndColumns(3, 0, false);
    AxisModel axes;
    axes.startShowing(2, 1);
    OrdinationLayoutChoices c;
    c.categoryNames = {"wet", "dry"};
    c.groupVariableName = "Moisture";
    c.categoryOrder[0] = 1;
    c.categoryOrder[1] = 0;
    EXPECT_EQ(ordinationLayoutInput(g, axes, c).groupCodes, nullptr);
    EXPECT_TRUE(ordinationLayoutInput(g, axes, c).categoryNames.empty());

    const std::vector<std::int32_t> codes{0, 1, 1};
    c.groupCodes = &codes;
    const ScatterLayoutInput in = ordinationLayoutInput(g, axes, c);
    EXPECT_EQ(in.groupCodes, &codes);
    EXPECT_EQ(in.categoryNames, (std::vector<std::string>{"wet", "dry"}));
    EXPECT_EQ(in.groupVariableName, "Moisture");
    EXPECT_EQ(in.categoryOrder[0], 1);
    EXPECT_EQ(in.categoryOrder[1], 0);
}

TEST(OrdinationLayoutInput, SpeciesDrawnAsLinesOnlyWhenTheColumnFileSaysSo) {
    GraphPoints g = rowsAndColumns(2, 2, true);
    EXPECT_EQ(speciesAsOnOpening(g), SpeciesAsPoints);
    g.sets[1].linesDeclared = true;
    EXPECT_EQ(speciesAsOnOpening(g), SpeciesAsLines);
    g.hasColumns = false;
    EXPECT_EQ(speciesAsOnOpening(g), SpeciesAsPoints);
}

TEST(OrdinationLayoutInput, PictureWidthKeepsEveryShownLegendInside) {
    // Graph 500 wide from x = 20, so its right edge is at 520.
    struct Case {
        std::vector<LegendExtent> legends;
        int width;
    } cases[] = {
        {{}, 500},
        {{{false, 0, 0}, {false, 0, 0}}, 500},
        // Alone, a legend 60 wide at 400 leaves 520 - 460 = 60 unused (less than 60 + 6): 500 - 60.
        {{{true, 400, 60}}, 440},
        // Alone at 300 it leaves 160 unused, of which 66 are given back: 500 - 66.
        {{{true, 300, 60}}, 434},
        // Beside a legend not shown (which gives 0 back) nothing is given back.
        {{{true, 400, 60}, {false, 0, 0}}, 500},
        // Dragged past the edge: 480 + 60 = 540 is 20 beyond 520; the picture widens by 20.
        {{{true, 480, 60}, {false, 0, 0}}, 520},
        // Two shown: 66 and min(50 + 6, 520 - 490) = 30; the smaller decides: 500 - 30.
        {{{true, 300, 60}, {true, 440, 50}}, 470},
        // 66 and min(56, 520 - 250) = 56: 500 - 56.
        {{{true, 300, 60}, {true, 200, 50}}, 444},
    };
    for (const Case& c : cases)
        EXPECT_EQ(pictureWidth(500, 20, c.legends), c.width) << c.legends.size();
}
