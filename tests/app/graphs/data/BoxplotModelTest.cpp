// The box plot's state without its window: reading the grouping columns,
// exchanging the grouping variables, ordering legend categories and groups,
// hiding categories, the value range, the menu states and outlier hits.
#include "graphs/common/core/GraphState.h"
#include "graphs/common/core/GroupCoding.h"
#include "graphs/common/core/TBoxplotOptions.h"
#include "graphs/data/core/BoxValuesFileWriter.h"
#include "graphs/data/core/BoxplotModel.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace graphs;

namespace {

// Seven rows, two grouping columns in slot 1: Sex (f/m) and Site ("1",
// "10", "2"); no row is (m, "2").
struct TwoGroupings {
    std::unique_ptr<GraphState> state = std::make_unique<GraphState>();
    // Built from the state on the line above, which must stay declared first because members are
    // initialised in declaration order. Tests change that state directly and expect the model to
    // see it.
    BoxplotModel model{*state};
    std::vector<std::vector<std::string>> columns{{"f", "m", "f", "m", "f", "f", "m"},
                                                  {"1", "1", "10", "10", "2", "1", "10"}};
    int cellsAsked = 0;

    // Replays a showing in order: options and slots, then the column choice, the category lists,
    // the values and finally the boxes. The boxes need both the categories and the values, so they
    // come last.
    TwoGroupings() {
        TBoxplotOptions& o = state->boxplotOptions;
        o.GroupingVar = "Sex";
        o.NestingVar = "Site";
        o.UseGroupingVar = o.UseNestingVar = true;
        model.Slot = 0;
        model.GroupingSlot = 1;
        model.GroupingVariableCount = 2;
        model.BeginShowing();
        // The grouping columns are looked up by the option names in this list. "Sex" stands at
        // index 1 and "Site" at index 2, the numbers later passed to the cell callback.
        model.ChooseColumns(3, "Height", {"Plot", "Sex", "Site"});
        EXPECT_TRUE(model.MakeCategoryLists(true, cells(), nullptr));
        BoxplotColumnValues v;
        // One value per row, parallel to the grouping columns: rows 0 and 5 put 5 and 2 in f/1,
        // rows 3 and 6 put 3 and 8 in m/10.
        v.values = {5, 1, 9, 3, 7, 2, 8};
        v.minimum = 1;
        v.maximum = 9;
        v.mean = 5;
        model.SetValues(std::move(v), {"r0", "r1", "r2", "r3", "r4", "r5", "r6"});
        model.MakeBoxLists();
        model.SetUpDone = true;
    }
    // The returned callback captures this fixture, so it must not outlive it. Columns are numbered
    // from 1 here, hence the subtraction, and each call is counted so that a test can tell how
    // often cells were read.
    BoxplotColumnCells cells() {
        return [this](int slot, int column) {
            ++cellsAsked;
            EXPECT_EQ(slot, 1);
            return columns[static_cast<std::size_t>(column - 1)];
        };
    }
    // Writes each box as legend category, slash, group, in box order, so one comparison checks
    // both membership and order.
    std::vector<std::string> boxNames() const {
        std::vector<std::string> names;
        for (const TBoxPlotValuesRec& b : model.Boxes)
            names.push_back(b.Name + "/" + b.GroupName);
        return names;
    }
};

using Names = std::vector<std::string>;

} // namespace

TEST(BoxplotModel, ChoosesGroupingColumnsByNameAndBuildsBoxes) {
    TwoGroupings t;
    EXPECT_EQ(t.model.GroupingColumns, (std::array<int, 2>{1, 2}));
    EXPECT_EQ(t.model.AxisTitles[0], "Site");
    EXPECT_EQ(t.model.AxisTitles[1], "Height");
    // One read per grouping column; building the boxes worked from the category lists and asked
    // for no cells again.
    EXPECT_EQ(t.cellsAsked, 2);
    EXPECT_TRUE(t.model.TwoGroupings());
    // Boxes run group by group, with the legend categories in order inside each group. The pair
    // without rows, m in site 2, gets no box and is listed as missing instead.
    EXPECT_EQ(t.boxNames(), (Names{"f/1", "m/1", "f/10", "m/10", "f/2"}));
    EXPECT_EQ(t.model.MissingBoxes, (std::vector<Names>{{"Site", "2", "Sex", "m"}}));
    EXPECT_EQ(t.model.LegendEntryCount(), 2);
    // Three groups have two boundaries between them.
    EXPECT_EQ(t.model.GroupBoundaries, 2);
}

TEST(BoxplotModel, TooManyCategoriesNamesTheVariableAndDropsBothLists) {
    TwoGroupings t;
    // Adds 33 new names to the 3 sites, giving 36 categories. Sex still has two, yet its list is
    // dropped as well.
    for (int i = 0; i < 33; ++i)
        t.columns[1].push_back("s" + std::to_string(i));
    std::string tooMany;
    EXPECT_FALSE(t.model.MakeCategoryLists(false, t.cells(), &tooMany));
    EXPECT_EQ(tooMany, "Site");
    EXPECT_FALSE(t.model.Categories[0]);
    EXPECT_FALSE(t.model.Categories[1]);
    EXPECT_FALSE(t.model.Grouped());
}

TEST(BoxplotModel, SwitchingGroupingVariablesRegroupsAndForgetsHiddenCategoriesAndOrder) {
    TwoGroupings t;
    // Order and hidden list are set first to show that the switch clears them: both hold category
    // indices, and index 0 would mean site 1 instead of f once Site is the legend variable.
    t.model.SetLegendOrder({1, 0});
    t.state->coding.hiddenCategoryList = std::vector<std::int32_t>{0};
    ASSERT_TRUE(t.model.SwitchGroupingVariables(true));
    EXPECT_EQ(t.model.LegendVariable, 1);
    EXPECT_EQ(t.model.GroupVariable, 0);
    EXPECT_EQ(t.model.AxisTitles[0], "Sex");
    EXPECT_EQ(t.model.LegendVariableName(), "Site");
    EXPECT_FALSE(t.state->coding.hiddenCategoryList);
    EXPECT_EQ(t.model.LegendOrder[0], 0);
    EXPECT_EQ(t.boxNames(), (Names{"1/f", "10/f", "2/f", "1/m", "10/m"}));
    ASSERT_TRUE(t.model.SwitchGroupingVariables(false));
    EXPECT_EQ(t.boxNames(), (Names{"f/1", "m/1", "f/10", "m/10", "f/2"}));
}

TEST(BoxplotModel, SwitchNeedsTwoGroupingVariables) {
    TwoGroupings t;
    t.model.GroupingVariableCount = 1;
    ASSERT_TRUE(t.model.MakeCategoryLists(true, t.cells(), nullptr));
    EXPECT_FALSE(t.model.SwitchGroupingVariables(true));
    EXPECT_EQ(t.model.LegendVariable, 0);
}

TEST(BoxplotModel, LegendOrderReordersBoxesWithinGroups) {
    TwoGroupings t;
    EXPECT_EQ(t.model.LegendEntriesInOrder(), (std::vector<BoxplotCategoryEntry>{{"f", 0}, {"m", 1}}));
    t.model.SetLegendOrder({1, 0});
    EXPECT_EQ(t.model.LegendEntriesInOrder(), (std::vector<BoxplotCategoryEntry>{{"m", 1}, {"f", 0}}));
    // Group 2 holds only f, so the new order shows in the first two groups alone.
    EXPECT_EQ(t.boxNames(), (Names{"m/1", "f/1", "m/10", "f/10", "f/2"}));
}

TEST(BoxplotModel, ReorderingGroupsKeepsEachGroupsBoxesTogether) {
    TwoGroupings t;
    EXPECT_EQ(t.model.GroupsInBoxOrder(), (std::vector<BoxplotCategoryEntry>{{"1", 0}, {"10", 1}, {"2", 2}}));
    // The list gives the old group indices in their new order: 2, 0, 1 puts site 2 first, then 1,
    // then 10.
    EXPECT_TRUE(t.model.ReorderGroups({2, 0, 1}));
    EXPECT_EQ(t.boxNames(), (Names{"f/2", "f/1", "m/1", "f/10", "m/10"}));
    // A list that leaves a group out changes nothing.
    EXPECT_FALSE(t.model.ReorderGroups({1, 0}));
    EXPECT_EQ(t.boxNames(), (Names{"f/2", "f/1", "m/1", "f/10", "m/10"}));
}

TEST(BoxplotModel, HiddenCategoriesLeaveTheBoxesInLegendOrder) {
    TwoGroupings t;
    t.model.SetLegendOrder({1, 0});
    // The hidden entry is a category index, not a place in the legend: 0 hides f although m now
    // comes first. Site 2 loses its only box and so disappears.
    t.state->coding.hiddenCategoryList = std::vector<std::int32_t>{0};
    t.model.CategoriesHidden();
    EXPECT_EQ(t.boxNames(), (Names{"m/1", "m/10"}));
    t.state->coding.hiddenCategoryList.reset();
    t.model.CategoriesHidden();
    // The legend order outlives hiding, so f returns after m.
    EXPECT_EQ(t.boxNames(), (Names{"m/1", "f/1", "m/10", "f/10", "f/2"}));
}

TEST(BoxplotModel, UserRangeHoldsUntilTheCutoffChanges) {
    TwoGroupings t;
    t.model.SetRange(true, -10, 20, 5, 1);
    EXPECT_TRUE(t.model.UserRange);
    EXPECT_EQ(t.model.AxisMinimum, -10);
    EXPECT_EQ(t.model.AxisMaximum, 20);
    EXPECT_EQ(t.model.UserTickInterval, 5);
    // Rebuilding the boxes must not replace a range the user set.
    t.model.MakeBoxLists();
    EXPECT_EQ(t.model.AxisMaximum, 20);
    t.model.CutoffChanged();
    EXPECT_FALSE(t.model.UserRange);
    // Back to the automatic range, here the 1 and 9 handed over with the values.
    EXPECT_EQ(t.model.AxisMinimum, 1);
    EXPECT_EQ(t.model.AxisMaximum, 9);
}

TEST(BoxplotModel, GroupCommandStatesFollowTheCategories) {
    TwoGroupings t;
    struct Case {
        int groupingCount;
        bool showLegend;
        BoxplotGroupCommandStates expected;
    } cases[] = {
        {2, true, {true, true, true, true}},
        {2, false, {false, true, true, true}},
        {1, true, {true, true, true, false}},
        {0, true, {false, false, false, false}},
    };
    for (const Case& c : cases) {
        t.model.GroupingVariableCount = c.groupingCount;
        t.state->boxplotOptions.ShowLegend = c.showLegend;
        // The lists are made anew because the states depend on them, not just on the count. With
        // no grouping variable this still succeeds.
        ASSERT_TRUE(t.model.MakeCategoryLists(true, t.cells(), nullptr));
        const BoxplotGroupCommandStates s = t.model.GroupCommandStates();
        // The legend flag joins the message because two cases share the count 2.
        EXPECT_EQ(s.reorderCategories, c.expected.reorderCategories) << c.groupingCount << c.showLegend;
        EXPECT_EQ(s.reorderGroups, c.expected.reorderGroups) << c.groupingCount;
        EXPECT_EQ(s.hideCategories, c.expected.hideCategories) << c.groupingCount;
        EXPECT_EQ(s.switchVariables, c.expected.switchVariables) << c.groupingCount;
    }
}

TEST(BoxplotModel, OutliersWithinReachAreHit) {
    TwoGroupings t;
    TOutlierRec a, b;
    a.Name = "near";
    a.Value = 1.5;
    a.X = 40;
    a.Y = 50;
    b.Name = "far";
    b.X = 45;
    b.Y = 50;
    t.model.Boxes[0].Outliers = {a, b};
    // Reach is measured per axis and includes its limit: "near" is 2 across and 1 down, a hit
    // although its straight distance is about 2.24, while "far" is 3 across.
    const auto hits = t.model.OutliersAt(42, 49, 2);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].name, "near");
    EXPECT_EQ(hits[0].value, 1.5);
    t.model.SetUpDone = false;
    EXPECT_TRUE(t.model.OutliersAt(42, 49, 2).empty());
}

TEST(BoxplotModel, ValuesFileNamesTheVariablesAfterASwitch) {
    TwoGroupings t;
    t.model.SwitchGroupingVariables(true);
    BoxValuesFileInput in;
    t.model.FillValuesFile(in);
    EXPECT_EQ(in.VariableName, "Height");
    EXPECT_EQ(in.GroupingCount, 2);
    EXPECT_EQ(in.GroupVariableName, "Sex");
    EXPECT_EQ(in.LegendVariableName, "Site");
    // The input points at the model's own boxes, so it must be used before they change or the
    // model goes.
    EXPECT_EQ(in.Boxes, &t.model.Boxes);
}

TEST(BoxplotModel, EndingAShowingForgetsItsData) {
    TwoGroupings t;
    t.state->coding.hiddenCategoryList = std::vector<std::int32_t>{1};
    t.model.EndShowing();
    EXPECT_FALSE(t.model.SetUpDone);
    EXPECT_TRUE(t.model.Boxes.empty());
    EXPECT_TRUE(t.model.Values.empty());
    EXPECT_FALSE(t.model.Categories[0]);
    // The hidden list lives in the shared state, not in the model, so ending a showing has to
    // clear it there too.
    EXPECT_FALSE(t.state->coding.hiddenCategoryList);
}
