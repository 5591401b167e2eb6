// The 2D ordination graph's axis, grouping and overlay-list commands driven
// on the window's model alone: a stand-in for the window records what the
// commands ask of it, and no widget is made.
#include "graphs/ordination/AxisCommands.h"
#include "graphs/ordination/GroupingCommands.h"
#include "graphs/ordination/OrdinationView.h"
#include "graphs/ordination/OverlayListCommands.h"
#include "graphs/ordination/ScreenItem.h"
#include "graphs/ordination/TScatterPlot.h"
#include "graphs/ordination/core/OrdinationModel.h"

#include "base/core/GraphFileReader.h"
#include "graphs/common/core/GraphState.h"
#include "graphs/ordination/GraphSessionParts.h"
#include "matrix/core/TChildParams.h"
#include "platform/TextCodec.h"
#include "session/core/Session.h"
#include "session/core/SessionGraphParts.h"

#include "FakeUi.h"

#include <QApplication>
#include <QWidget>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>
#include "BuildPaths.h"

using namespace graphs;

namespace {

// Records every call the commands make of the window.
struct StandInView : OrdinationView {
    // The tests compare this whole vector, so both the set of calls and their order count.
    // setButtonDown, the label registration and the overlay setters write to the fields below and
    // leave no entry here.
    std::vector<std::string> calls;
    // Null until a test assigns it: createSurface only records its call, so a test whose command
    // needs a surface has to make one here first.
    std::unique_ptr<TScatterPlot> plot;
    QStringList overlays;
    int current = -1;
    std::array<bool, TbItemCount> down{};
    int labels = 0; // registered minus unregistered

    QWidget* dialogParent() override { return nullptr; }
    TScatterPlot* surface() override { return plot.get(); }
    void createSurface(int mode) override { calls.push_back("createSurface " + std::to_string(mode)); }
    void freeGraphs() override { calls.push_back("freeGraphs"); }
    void addScreenItem(ScreenItem) override { calls.push_back("addScreenItem"); }
    void relayout() override { calls.push_back("relayout"); }
    bool resizing() const override { return false; }
    QWidget* graphArea() override { return nullptr; }
    int toolBarHeight() const override { return 0; }
    void updateHint() override { calls.push_back("updateHint"); }
    void showPointHint(const QString&) override { calls.push_back("showPointHint"); }
    void setGraphBackground(const QColor&) override { calls.push_back("setGraphBackground"); }
    void repaintGraph() override { calls.push_back("repaintGraph"); }
    bool statisticsShown() const override { return false; }
    QTextEdit* statisticsText() override { return nullptr; }
    QWidget* statisticsPanel() override { return nullptr; }
    void paintGraph(QPainter&, bool) override { calls.push_back("paintGraph"); }
    QSize graphSize() const override { return QSize(); }
    // A reference cannot stand for "none" as the null pointers above do, so a command that asks
    // for the output ends its test with an exception.
    GraphOutput& output() override { throw std::logic_error("no output service without a window"); }
    void plotScatter() override { calls.push_back("plotScatter"); }
    void openPreferences() override { calls.push_back("openPreferences"); }
    // The window recomputes the plotted scores here.
    std::function<void()> onAxesChanged;
    // The call is recorded before the hook runs. The hook is tested first because calling an empty
    // std::function throws std::bad_function_call.
    void axesChanged() override {
        calls.push_back("axesChanged");
        if (onAxesChanged)
            onAxesChanged();
    }
    void forgetMovedLabels() override { calls.push_back("forgetMovedLabels"); }
    void updateButtons() override { calls.push_back("updateButtons"); }
    void allButtonsUp() override { calls.push_back("allButtonsUp"); }
    // The index is not checked: item has to lie from 0 to TbItemCount - 1, and a negative one
    // would turn into a huge size_t.
    void setButtonDown(int item, bool on) override { down[static_cast<size_t>(item)] = on; }
    bool buttonDown(int item) const override { return down[static_cast<size_t>(item)]; }
    void clickToolButton(int item) override { calls.push_back("click " + std::to_string(item)); }
    void turnOffCustomTicks() override { calls.push_back("turnOffCustomTicks"); }
    void setCutoffText(const QString&) override { calls.push_back("setCutoffText"); }
    void assembleToolBar() override { calls.push_back("assembleToolBar"); }
    void placeToolBar() override { calls.push_back("placeToolBar"); }
    void plexusChanged() override { calls.push_back("plexusChanged"); }
    QFont graphFont(int) const override { return QFont(); }
    void registerLabel(TMyLabel*) override { ++labels; }
    void unregisterLabel(TMyLabel*) override { --labels; }
    // Replaces the list and the selection together and records nothing, so an
    // "overlayVariableChanged" entry can only come from a direct call of that method.
    void setOverlayEntries(const QStringList& entries, int index) override {
        overlays = entries;
        current = index;
    }
    int overlayCount() const override { return static_cast<int>(overlays.size()); }
    // QStringList::value gives an empty text for an index outside the list, so asking with current
    // still at -1 does not fail.
    QString overlayText(int index) const override { return overlays.value(index); }
    int overlayCurrent() const override { return current; }
    void setOverlayCurrent(int index) override { current = index; }
    void overlayVariableChanged() override { calls.push_back("overlayVariableChanged"); }
};

// The order of the members matters, since they are initialised from top to bottom: commandParts is
// built from the model, view, state and parts above it, and overlayList needs grouping. The
// commands work on these same objects, which is why the tests can read results straight from
// model, state and view.
struct OrdinationCommandsTest : ::testing::Test {
    testsupport::FakeUi fake;
    // Declared after fake, so it is destroyed before the object it was built from.
    platform::ScopedUi scoped{fake};
    tavrel::app::Session& session = tavrel::app::Session::current();
    // A copy, taken while the fixture is constructed and so before SetUp overwrites the slot.
    // TearDown writes it back, because the session outlives the test and the next one would
    // otherwise find this second matrix.
    tavrel::app::TChildParams savedSecond = session.slotTable().record(tavrel::app::SecondSlot);
    GraphState state;
    GraphSessionParts parts = tavrel::app::GraphPartsOf(session);
    OrdinationModel model;
    StandInView view;
    OrdinationCommandParts commandParts{model, view, state, parts};
    AxisCommands axes{commandParts};
    GroupingCommands grouping{commandParts};
    OverlayListCommands overlayList{commandParts, grouping};

    // Three row points on three axes; the second matrix groups them by
    // soil and by habitat, with a separator line among its columns.
    void SetUp() override {
        const std::string data = std::string(TAVREL_TEST_DATA_DIR) + "/GRAPHROW.GPH";
        // A failed read leaves SetUp here; googletest then skips the test body but still runs
        // TearDown.
        ASSERT_TRUE(readGraphFiles(state.points, data, std::string()).ok());
        // The axis count comes from the points just read, so this has to follow the file.
        model.Axes.startShowing(state.points.axisCount, 1);
        model.Axes.recompute(state.points, state.graphOptionExtras.AxisScaling);
        // The scaling is read when the hook runs, not when it is set, so a scaling changed in
        // between takes effect at the next axesChanged.
        view.onAxesChanged = [this] {
            model.Axes.recompute(state.points, state.graphOptionExtras.AxisScaling);
        };
        auto& second = session.slotTable().record(tavrel::app::SecondSlot);
        second.fileName = "ENV.WK1";
        second.dataRows = 3;
        second.dataColumns = 4;
        // Names and types run in parallel by column. The separator is column 2 and has an empty
        // type, neither "C" nor "Q", so Soil and Habitat, columns 0 and 3, are the only ones to
        // group by.
        second.columnNames = {"Soil", "pH", std::string(12, '\x97'), "Habitat"};
        second.columnTypes = {"C", "Q", "", "C"};
        // One cell for each of the three rows. Column 0 has three different values and any other
        // column two, so the number of categories tells which grouping is in force.
        model.SecondMatrixColumnCells = [](int column) {
            return column == 0 ? std::vector<std::string>{"clay", "sand", "loam"}
                               : std::vector<std::string>{"wet", "dry", "wet"};
        };
    }
    void TearDown() override { session.slotTable().record(tavrel::app::SecondSlot) = savedSecond; }

    // Matches a whole entry, including any number after the name, and says nothing about order or
    // repeats.
    bool called(const std::string& name) const {
        return std::find(view.calls.begin(), view.calls.end(), name) != view.calls.end();
    }
};

TEST_F(OrdinationCommandsTest, ScalingAndAxisChangesGoToTheModelAndRedrawThroughTheView) {
    axes.ScalingClick(2);
    EXPECT_EQ(state.graphOptionExtras.AxisScaling, 2);
    EXPECT_EQ(view.calls, (std::vector<std::string>{"turnOffCustomTicks", "axesChanged"}));

    // While a command runs, another changes nothing but the custom ticks.
    view.calls.clear();
    model.BusyFlag = true;
    axes.ScalingClick(0);
    EXPECT_EQ(state.graphOptionExtras.AxisScaling, 2);
    EXPECT_EQ(view.calls, (std::vector<std::string>{"turnOffCustomTicks"}));
    model.BusyFlag = false;

    view.calls.clear();
    axes.AxisPairClick(2); // axis 1 against axis 3
    EXPECT_EQ(model.Axes.horizontalAxis(), 1);
    EXPECT_EQ(model.Axes.verticalAxis(), 3);
    // Axis numbers count from 1; the pair 1 and 3 leaves 2 out of the three.
    EXPECT_EQ(model.Axes.hiddenAxis(), 2);
    EXPECT_EQ(view.calls, (std::vector<std::string>{"axesChanged"}));

    // A quarter turn about the centre, on unscaled scores: the second
    // point's scores (2, -0.5) on axes 1 and 3 keep their distance from the
    // centre (1, 0) and trade their offsets.
    view.calls.clear();
    // Set directly, which redraws nothing; the recompute that Rotate sets off through axesChanged
    // picks it up.
    state.graphOptionExtras.AxisScaling = 0;
    // acos(-1) is pi, so the angle goes in as radians, while rotation() reports degrees.
    axes.Rotate(std::acos(-1.0) / 2);
    EXPECT_EQ(model.Axes.rotation(2), 90);
    const std::array<float, 3>& c = model.Axes.centre();
    EXPECT_NEAR(c[0], 1.0, 1e-5);
    EXPECT_NEAR(c[2], 0.0, 1e-5);
    const TGraphRec& p = state.points.sets[0].points[1];
    // Coordinates count from 0, so axes 1 and 3 are indices 0 and 2. The offsets were 2 - 1 = 1
    // and -0.5 - 0 = -0.5; after the turn their sizes are 0.5 and 1. The absolute values leave the
    // direction of the turn open.
    EXPECT_NEAR(std::abs(p.Coordinates[0] - c[0]), 0.5, 1e-4);
    EXPECT_NEAR(std::abs(p.Coordinates[2] - c[2]), 1.0, 1e-4);
    EXPECT_EQ(view.calls, (std::vector<std::string>{"forgetMovedLabels", "axesChanged"}));
}

TEST_F(OrdinationCommandsTest, GroupingBuildsTheCategoriesAndTheLegendLabels) {
    grouping.makeGroupVariableList();
    const GroupCodingState& g = state.coding;
    ASSERT_TRUE(g.groupVariableList);
    ASSERT_EQ(g.groupVariableList->size(), 2u);
    // Position 1 in this list is column 3 of the matrix: the two indices differ once a column is
    // left out.
    EXPECT_EQ((*g.groupVariableList)[1].name, "Habitat");
    EXPECT_EQ(model.CodingGroupIndex, 0);

    // Without a surface there is no legend to build.
    grouping.makeColorList(true);
    EXPECT_EQ(model.Categories.count(), 0);

    view.plot = std::make_unique<TScatterPlot>(state);
    grouping.makeColorList(true);
    ASSERT_EQ(model.Categories.count(), 3);
    EXPECT_EQ(model.Categories.name(0), "clay");
    EXPECT_EQ(g.groupVariableName, "Soil");
    // The legend's title, an entry per category and a centroid label per category.
    EXPECT_EQ(view.plot->LegendEntries.size(), 3u);
    EXPECT_EQ(view.plot->CategoryLabels.size(), 3u);
    // 1 title + 3 entries + 3 centroid labels = 7. The title is counted here but is not among the
    // LegendEntries.
    EXPECT_EQ(view.labels, 7);
    // In alphabetical order the names run clay, loam, sand, which puts sand at 2 counting from 0;
    // in row order it would be at 1.
    EXPECT_EQ(grouping.categoryText(2), QStringLiteral("sand"));

    // A surface that is freed takes its legend labels with it.
    grouping.freeLegendLabels();
    // Zero means that each registration was matched, the title and centroid labels included; a
    // label released twice would make the count negative.
    EXPECT_EQ(view.labels, 0);
    EXPECT_TRUE(view.plot->LegendEntries.empty());
}

TEST_F(OrdinationCommandsTest, OverlayStepsSkipTheSeparatorAndGroupByACategoricalColumn) {
    grouping.makeGroupVariableList();
    view.plot = std::make_unique<TScatterPlot>(state);
    // Groups by Soil, group index 0, which is the choice the step back at the end has to restore.
    grouping.makeColorList(true);
    model.OverlaySlot = tavrel::app::SecondSlot;
    // The same four entries in the same order as the matrix columns, so an overlay index is also a
    // column number.
    view.overlays = {QStringLiteral("Soil"), QStringLiteral("pH"),
                     platform::fromFileText(std::string(12, '\x97')), QStringLiteral("Habitat")};
    view.current = 1;

    overlayList.OverlaySpinButtonDownClick();
    // From 1 the step passes the separator at 2 and lands on 3.
    EXPECT_EQ(view.current, 3);
    EXPECT_EQ(model.OverlayIndex, 3);
    EXPECT_FALSE(view.plot->QuantitativeOverlayMode);
    // The position in the group variable list, not the column number 3.
    EXPECT_EQ(state.coding.groupVariableIndex, 1);
    ASSERT_EQ(model.Categories.count(), 2);
    // The first row is "wet", so the categories do not follow the order of the rows.
    EXPECT_EQ(model.Categories.name(0), "dry");
    EXPECT_FALSE(model.BusyFlag);
    EXPECT_TRUE(called("overlayVariableChanged"));
    EXPECT_EQ(view.calls.back(), "relayout");

    // The last entry: a further step goes nowhere.
    view.calls.clear();
    overlayList.OverlaySpinButtonDownClick();
    EXPECT_EQ(view.current, 3);
    EXPECT_TRUE(view.calls.empty());

    // Back over the separator to the quantitative variable: the grouping
    // the user chose comes back.
    overlayList.OverlaySpinButtonUpClick();
    EXPECT_EQ(view.current, 1);
    EXPECT_EQ(model.OverlayIndex, 1);
    EXPECT_TRUE(view.plot->QuantitativeOverlayMode);
    // pH is not a grouping variable, so the index returns to Soil and the count from 2 to 3.
    EXPECT_EQ(state.coding.groupVariableIndex, 0);
    EXPECT_EQ(model.Categories.count(), 3);

    // While a label is edited the keys step nothing.
    state.graphDrawState.labelEditing = true;
    overlayList.OverlaySpinButtonUpClick();
    // A step up from 1 would have had Soil at 0 to go to, so staying put is due to the label
    // editing and not to the end of the list.
    EXPECT_EQ(view.current, 1);
}

} // namespace
