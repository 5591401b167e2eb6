// The scatterplot's commands on its model alone, with a stand-in for the
// window: which variables are plotted, the grouping, swapping and jittering
// the axes, and what the window is asked to show, ask or draw.
#include "graphs/common/core/GraphState.h"
#include "graphs/common/core/GroupCoding.h"
#include "graphs/common/core/TScatterplotOptions.h"
#include "graphs/plots/ScatterplotCommands.h"
#include "graphs/plots/ScatterplotView.h"
#include "graphs/plots/core/ScatterplotModel.h"
#include "matrix/core/MatrixSingles.h"
#include "matrix/core/SlotTable.h"
#include "matrix/core/TChildParams.h"
#include "options/core/TGraphSharedSettings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace {

using graphs::ScatterVariable;

// Records what the commands ask of the window.
class StandInView : public graphs::ScatterplotView {
  public:
    // Tests compare this log as a whole, so both the wording of the entries and their order
    // matter. It is cleared after loading wherever a test wants just the calls of the command that
    // follows.
    std::vector<std::string> calls;
    // One reply shared by askYesNo and keepLabellingTooMany. It starts as no, so a test that needs
    // a yes sets it before the command runs.
    bool answer = false;

    QWidget* dialogParent() override { return nullptr; }
    // 0 is QDialog::Rejected, so a command that opens a dialog goes on as if the user had
    // cancelled it. The dialog itself is not executed.
    int runDialog(QDialog&) override {
        calls.push_back("dialog");
        return 0;
    }
    // There are no folders to hand out as a reference, so a command that asks for them ends the
    // whole test program instead of failing one expectation.
    tavrel::app::AppFolders& folders() override { std::abort(); }
    void redraw() override { calls.push_back("redraw"); }
    // Returns an empty layout and logs nothing, so a command that looks at the layout leaves no
    // trace in the expected lists.
    graphs::ScatterplotWindowLayout currentLayout() const override { return {}; }
    void updateButtons() override { calls.push_back("buttons"); }
    void showVariableLists() override { calls.push_back("lists"); }
    void showVariableChoice(int axis, int index) override {
        calls.push_back("choice " + std::to_string(axis) + " " + std::to_string(index));
    }
    void showGroupVariables() override { calls.push_back("groups"); }
    void showSwapped(bool swapped) override { calls.push_back(swapped ? "swapped" : "unswapped"); }
    void setButtonChecked(const char* name, bool checked) override {
        calls.push_back(std::string(name) + (checked ? " down" : " up"));
    }
    void variablesChanged() override { calls.push_back("titles"); }
    void freePointLabels() override { calls.push_back("free point labels"); }
    void freeCentroidLabels() override { calls.push_back("free centroid labels"); }
    // Keeps just the first 14 characters of the question, enough to tell which one was asked, so
    // that the rest of its wording can change without touching the expectations.
    bool askYesNo(const QString& text) override {
        calls.push_back("ask " + text.left(14).toStdString());
        return answer;
    }
    void showError(const QString& text) override { calls.push_back("error " + text.toStdString()); }
    bool keepLabellingTooMany(const QString&, int count) override {
        calls.push_back("too many labels " + std::to_string(count));
        return answer;
    }
    void tooManyCategories(const QString& name) override {
        calls.push_back("too many categories " + name.toStdString());
    }
};

// A main matrix of four rows and the variables "a" (Q), "b" (Q), "kind" (C)
// and "c" (Q), and a second matrix of the same rows with two categorical
// columns; the values are the column's number times ten plus the row.
class ScatterplotModelCommands : public ::testing::Test {
  protected:
    // Prepares the state but does not load, so that a test can still change the options, the
    // tables or the readers before it calls LoadScatterPoints itself.
    void SetUp() override {
        tavrel::app::TChildParams& main = table.record(tavrel::app::MainSlot);
        main.fileName = "main.qel";
        main.rowEntity = "plot";
        main.rowNames = {"r1", "r2", "r3", "r4"};
        main.columnNames = {"a", "b", "kind", "c"};
        main.columnTypes = {"Q", "Q", "C", "Q"};
        tavrel::app::TChildParams& second = table.record(tavrel::app::SecondSlot);
        second.fileName = "second.qel";
        second.rowNames = main.rowNames;
        second.columnNames = {"site", "soil"};
        second.columnTypes = {"C", "C"};
        // Stands in for reading a matrix column. Separators and variables of the second matrix are
        // refused; a main column gives ten times its number plus the row, so "c", column 3, reads
        // as 30, 31, 32, 33 and a value shows where it came from.
        model.ReadColumn = [this](const ScatterVariable& v, std::vector<float>& out) {
            if (v.separator() || v.slot != tavrel::app::MainSlot)
                return false;
            // The read succeeds but yields two values for four rows. A command that turns this
            // column down must therefore have noticed the count, since the return value reports no
            // failure.
            if (shortColumn == v.column) {
                out = {1, 2};
                return true;
            }
            out.clear();
            for (int r = 0; r < 4; ++r)
                out.push_back(static_cast<float>(10 * v.column + r));
            return true;
        };
        // The cells are looked up at the time of the call, so a test may replace them after
        // loading. A column other than 0 or 1 makes at() throw.
        model.SecondMatrixColumnCells = [this](int column) { return cells.at(column); };
        // With symbols on, CkCodingEnabled has nothing to ask. With LabelPointsRow off below,
        // loading raises no question about too many labels.
        state.scatterplotOptions.SymbolCode = true;
        state.scatterplotOptions.LabelsFrom = 0;
        state.scatterplotOptions.LabelPointsRow = false;
    }

    // Gives the place in the list, which is what ChooseVariable expects, and not the column
    // number. The first match wins, and -1 means the text is not there.
    int indexOf(const std::vector<ScatterVariable>& list, const std::string& text) const {
        for (std::size_t i = 0; i < list.size(); ++i)
            if (list[i].text == text)
                return static_cast<int>(i);
        return -1;
    }

    graphs::GraphState state;
    tavrel::app::SlotTable table;
    tavrel::app::MatrixSingles singles;
    graphs::ScatterplotModel model;
    StandInView view;
    // Works on the members above, so it has to stay declared after them: members are constructed
    // in the order of declaration and destroyed in reverse.
    graphs::ScatterplotCommands commands{model, view, state, table, singles};
    std::map<int, std::vector<std::string>> cells{{0, {"north", "south", "north", "east"}},
                                                  {1, {"sand", "clay", "sand", "sand"}}};
    // -1 matches no column, so every main column reads in full until a test names one.
    int shortColumn = -1;
};

TEST_F(ScatterplotModelCommands, LoadingPlotsTheFirstTwoQuantitativeVariablesGroupedByTheLastChoice) {
    // Has to be set before loading, which looks the name up among the grouping variables. Without
    // it the first one, "site", is taken.
    state.graphSharedSettings.ScatterplotGroupVariableName = "soil";
    ASSERT_TRUE(commands.LoadScatterPoints());
    EXPECT_TRUE(model.Loaded);
    EXPECT_EQ(model.VariableText(0), "a");
    EXPECT_EQ(model.VariableText(1), "b");
    EXPECT_EQ(model.Points.names, (std::vector<std::string>{"r1", "r2", "r3", "r4"}));
    EXPECT_EQ(model.Points.values[0], (std::vector<float>{0, 1, 2, 3}));
    EXPECT_EQ(model.Points.values[1], (std::vector<float>{10, 11, 12, 13}));
    ASSERT_EQ(model.GroupVariables.size(), 2u);
    EXPECT_EQ(model.GroupVariable()->name, "soil");
    EXPECT_EQ(model.Categories, (std::vector<std::string>{"clay", "sand"}));
    // Codes index the sorted categories, not the order of appearance: clay is 0 and sand is 1, so
    // the cells sand, clay, sand, sand become 1, 0, 1, 1.
    EXPECT_EQ(model.GroupCodes, (std::vector<std::int32_t>{1, 0, 1, 1}));
    EXPECT_EQ(model.LabelTexts, model.Points.names);
    EXPECT_EQ(model.LabelToggled, (std::vector<std::uint8_t>(4, 0)));
    // Loading fills the lists and the grouping but does not ask for a redraw; that is left to the
    // caller.
    EXPECT_EQ(view.calls, (std::vector<std::string>{"free point labels", "lists", "groups", "groups",
                                                    "free centroid labels"}));
}

TEST_F(ScatterplotModelCommands, ChangingTheYVariableReadsItsColumnAndRedraws) {
    ASSERT_TRUE(commands.LoadScatterPoints());
    // Switched on so that the expectation further down can see the command switch it off.
    model.UserRange = true;
    view.calls.clear();
    const int c = indexOf(model.Lists.y, "c");
    ASSERT_GE(c, 0);
    commands.ChooseVariable(1, c);
    EXPECT_EQ(model.VariableText(1), "c");
    EXPECT_EQ(model.Points.values[1], (std::vector<float>{30, 31, 32, 33}));
    EXPECT_EQ(model.Points.values[0], (std::vector<float>{0, 1, 2, 3}));
    // A new variable drops the user's range.
    EXPECT_FALSE(model.UserRange);
    EXPECT_EQ(view.calls,
              (std::vector<std::string>{"choice 1 " + std::to_string(c), "buttons", "titles", "redraw"}));
}

TEST_F(ScatterplotModelCommands, UnplottableChoicesLeaveThePlottedVariable) {
    ASSERT_TRUE(commands.LoadScatterPoints());
    const std::vector<float> before = model.Points.values[1];
    const int plotted = model.PreviousItemIndex[1];
    // Set after loading, so that just the later choice of "c" meets the short column.
    shortColumn = 3; // "c" has two rows
    struct Case {
        const char* what;
        int index;
    };
    for (const Case& k : {Case{"past the end", static_cast<int>(model.Lists.y.size())}, Case{"negative", -1},
                          Case{"other row count", indexOf(model.Lists.y, "c")}}) {
        view.calls.clear();
        commands.ChooseVariable(1, k.index);
        EXPECT_EQ(model.PreviousItemIndex[1], plotted) << k.what;
        EXPECT_EQ(model.Points.values[1], before) << k.what;
        // The one call puts the window's list back to the variable still plotted. No buttons,
        // titles or redraw follow, because nothing changed.
        EXPECT_EQ(view.calls, (std::vector<std::string>{"choice 1 " + std::to_string(plotted)})) << k.what;
    }
}

TEST_F(ScatterplotModelCommands, SteppingMovesOverTheSeparatorAndStopsAtTheEnds) {
    // Main and second together: the x list holds the second matrix's
    // variables, a separator and the main matrix's.
    table.record(tavrel::app::SecondSlot).columnTypes = {"Q", "C"};
    // Replaces the fixture's reader, which refuses the second matrix. Every row gets the same
    // value, as this test looks at list positions and not at the points.
    model.ReadColumn = [](const ScatterVariable& v, std::vector<float>& out) {
        if (v.separator())
            return false;
        out.assign(4, static_cast<float>(v.slot * 100 + v.column));
        return true;
    };
    // Must come before loading, which builds the variable lists according to it.
    model.Kind = 3;
    ASSERT_TRUE(commands.LoadScatterPoints());
    const std::vector<ScatterVariable>& x = model.Lists.x;
    int separator = -1;
    for (std::size_t i = 0; i < x.size(); ++i)
        if (x[i].separator())
            separator = static_cast<int>(i);
    // Ensures that the separator has a variable before it, so that separator - 1 below is a valid
    // position.
    ASSERT_GT(separator, 0);
    // Places the current position directly, without reading the variable. The step then starts
    // next to the separator and has to land two places on, at separator + 1.
    model.PreviousItemIndex[0] = separator - 1;
    commands.StepVariable(0, 1);
    EXPECT_EQ(model.PreviousItemIndex[0], separator + 1);
    commands.StepVariable(0, -1);
    EXPECT_EQ(model.PreviousItemIndex[0], separator - 1);
    model.PreviousItemIndex[0] = 0;
    view.calls.clear();
    commands.StepVariable(0, -1);
    EXPECT_EQ(model.PreviousItemIndex[0], 0);
    // At the end of the list a step is dropped entirely: the window is not even told to show the
    // old choice again.
    EXPECT_TRUE(view.calls.empty());
}

TEST_F(ScatterplotModelCommands, ChoosingAGroupingVariableRecodesThePointsAndIsRemembered) {
    ASSERT_TRUE(commands.LoadScatterPoints());
    ASSERT_EQ(model.GroupVariable()->name, "site");
    state.coding.hiddenCategoryList = std::vector<std::int32_t>{0};
    // Changed after loading, so the label texts are still the row names here. They can become the
    // soil cells only through the command below.
    state.scatterplotOptions.LabelsFrom = 2;
    view.calls.clear();
    commands.SelectGroupVariable(1);
    EXPECT_EQ(model.GroupVariableIndex, 1);
    EXPECT_EQ(state.graphSharedSettings.ScatterplotGroupVariableName, "soil");
    EXPECT_EQ(model.Categories, (std::vector<std::string>{"clay", "sand"}));
    EXPECT_EQ(model.GroupCodes, (std::vector<std::int32_t>{1, 0, 1, 1}));
    // The hidden categories belonged to the other variable.
    EXPECT_FALSE(state.coding.hiddenCategoryList.has_value());
    // Labels from the grouping variable follow it.
    EXPECT_EQ(model.LabelTexts, cells[1]);
    EXPECT_EQ(view.calls, (std::vector<std::string>{"groups", "free centroid labels", "buttons", "redraw"}));
    // A variable that is not offered changes nothing.
    view.calls.clear();
    // There are two grouping variables, 0 and 1, so 2 is the first index past the end.
    commands.SelectGroupVariable(2);
    EXPECT_EQ(model.GroupVariableIndex, 1);
    EXPECT_TRUE(view.calls.empty());
}

TEST_F(ScatterplotModelCommands, MoreThanThirtyTwoCategoriesLeaveThePointsUngrouped) {
    ASSERT_TRUE(commands.LoadScatterPoints());
    std::vector<std::string> many;
    // The names are all different, which makes 33 categories, the smallest number above the limit.
    for (int i = 0; i < 33; ++i)
        many.push_back("k" + std::to_string(i));
    cells[0] = many;
    view.calls.clear();
    commands.MakeColorList();
    EXPECT_TRUE(model.Categories.empty());
    EXPECT_TRUE(model.GroupCodes.empty());
    // The user is told, not asked, and the old centroid labels are released even though no
    // grouping takes their place.
    EXPECT_EQ(view.calls, (std::vector<std::string>{"free centroid labels", "too many categories site"}));
}

TEST_F(ScatterplotModelCommands, SwapAndJitterTogglesChangeTheAxesDrawn) {
    ASSERT_TRUE(commands.LoadScatterPoints());
    view.calls.clear();
    commands.SwapAxes(true);
    // Each axis holds the slot of the values it draws, so after the swap the horizontal axis takes
    // slot 1 and the vertical one slot 0.
    EXPECT_EQ(model.AxisSlot, (std::array<int, 2>{1, 0}));
    commands.SetJitter(true, false);
    EXPECT_TRUE(model.XJitterOn);
    EXPECT_FALSE(model.YJitterOn);
    commands.SwapAxes(false);
    EXPECT_EQ(model.AxisSlot, (std::array<int, 2>{0, 1}));
    // Each swap tells the window its new state before it redraws, while the jitter change in
    // between just redraws.
    EXPECT_EQ(view.calls, (std::vector<std::string>{"swapped", "redraw", "redraw", "unswapped", "redraw"}));
    model.HullsOn = true;
    model.UserRange = true;
    model.StartShowing();
    // The x jitter is still on from SetJitter above, so all three flags were set before
    // StartShowing and one check covers their reset.
    EXPECT_FALSE(model.XJitterOn || model.HullsOn || model.UserRange);
}

TEST_F(ScatterplotModelCommands, GroupCodingWithoutSymbolsOrColoursAsksToOpenThePreferences) {
    state.scatterplotOptions.SymbolCode = false;
    state.scatterplotOptions.ColorCode = false;
    view.answer = false;
    commands.CkCodingEnabled();
    // Answering no ends the matter: no dialog entry follows the question.
    EXPECT_EQ(view.calls, (std::vector<std::string>{"ask Group Coding r"}));
    // Either kind of coding is enough; symbols stay off here and the question is still not asked.
    state.scatterplotOptions.ColorCode = true;
    view.calls.clear();
    commands.CkCodingEnabled();
    EXPECT_TRUE(view.calls.empty());
}

TEST_F(ScatterplotModelCommands, TooManyPointsToLabelAskWhetherLabellingStaysOn) {
    tavrel::app::TChildParams& main = table.record(tavrel::app::MainSlot);
    main.rowNames.assign(601, "row");
    // The reader has to deliver as many values as there are row names now, 601 instead of the
    // fixture's four.
    model.ReadColumn = [](const ScatterVariable& v, std::vector<float>& out) {
        out.assign(601, static_cast<float>(v.column));
        return !v.separator();
    };
    for (const bool keep : {false, true}) {
        // Set again on each pass, because the first one, answered with no, leaves it switched off.
        state.scatterplotOptions.LabelPointsRow = true;
        view.answer = keep;
        view.calls.clear();
        ASSERT_TRUE(commands.LoadScatterPoints());
        EXPECT_EQ(state.scatterplotOptions.LabelPointsRow, keep);
        // Counts this one entry instead of comparing the whole log, since loading also makes its
        // usual calls. The question must come exactly once per load.
        EXPECT_EQ(std::count(view.calls.begin(), view.calls.end(), "too many labels 601"), 1);
    }
}

} // namespace
