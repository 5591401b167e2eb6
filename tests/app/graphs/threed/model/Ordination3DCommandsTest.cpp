// The 3D window's commands driven on the model alone: a stand-in view
// records what the commands ask of the window (redraw, rebuild, timer,
// preferences) and no window exists.
#include "graphs/threed/Group3DCommands.h"
#include "graphs/threed/Ordination3DView.h"
#include "graphs/threed/PlotType3DCommands.h"
#include "graphs/threed/Rotation3DCommands.h"
#include "graphs/threed/core/Ordination3DModel.h"

#include "base/core/GraphFileReader.h"
#include "graphs/common/core/GraphState.h"
#include "graphs/common/core/GroupCoding.h"
#include "graphs/common/core/TOrdination3DOptions.h"
#include "graphs/threed/core/Ordination3DRotation.h"
#include "session/core/Session.h"
#include "session/core/SessionGraphParts.h"

#include "FakeUi.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace graphs;

namespace {

// Counts every request; the timer is a flag.
struct StandInView final : Ordination3DView {
    // A command's effect on the window shows up here only as a changed count, so a test reads
    // these fields right after the call it is testing.
    int redraws = 0, rebuilds = 0, refreshes = 0, rotationShown = 0, hints = 0, knobPanels = 0;
    int cutoffCaptions = 0, preferences = 0, recordings = 0;
    // Stays at -1 until a command sets an interval, so a delay that never reached the view cannot
    // pass for a real one.
    int interval = -1;
    bool timer = false;
    // Clearing this makes CanRender report failure, which is how a test plays a window without a
    // working renderer.
    bool renders = true;
    std::vector<std::string> played;

    void Redraw() override { ++redraws; }
    bool RebuildScene() override {
        ++rebuilds;
        return true;
    }
    void RefreshCommands() override { ++refreshes; }
    bool CanRender() override { return renders; }
    QWidget* DialogParent() override { return nullptr; }
    void ShowRotation() override { ++rotationShown; }
    void ShowHint() override { ++hints; }
    void UpdateKnobPanel() override { ++knobPanels; }
    void SetRotationInterval(int milliseconds) override { interval = milliseconds; }
    void RunRotationTimer(bool run) override { timer = run; }
    bool RotationTimerRunning() const override { return timer; }
    void ShowCutoffCaption() override { ++cutoffCaptions; }
    void OpenPreferences() override { ++preferences; }
    bool RecordAnimation() override {
        ++recordings;
        return false;
    }
    void PlayAnimation(const std::string& path) override { played.push_back(path); }
};

// Coordinates begin as a copy of the scores. Scaling rewrites the coordinates and leaves the
// scores, which is what lets a later return to raw scores work.
TGraphRec point(const char* name, float x, float y, float z) {
    TGraphRec p;
    p.Name = name;
    p.Scores = {x, y, z};
    p.Coordinates = p.Scores;
    return p;
}

// Member order matters: members are built from top to bottom, so the fake dialogs, the state and
// the view must stand above whatever is constructed from them. GoogleTest makes a new fixture for
// each test, so no test inherits another's state.
struct Commands3D : ::testing::Test {
    testsupport::FakeUi fake;
    platform::ScopedUi scoped{fake};
    GraphState state;
    Ordination3DModel model{state, tavrel::app::GraphPartsOf(tavrel::app::Session::current())};
    StandInView view;
    Rotation3DCommands rotation{model, view};
    PlotType3DCommands plotTypes{model, view};
    Group3DCommands groups{model, view};

    void SetUp() override {
        state.ordination3DOptions = recordDefaults<TOrdination3DOptions>();
        // B lies halfway along the first two axes and ties with A at the bottom of the third, so
        // the scaling test gets results that are easy to work out by hand.
        state.points.sets[0].points = {point("A", -2, 0, 1), point("B", 0, 5, 1), point("C", 2, 10, 4)};
        // Both flags start as they would with a graph on screen. Tests clear one of them to check
        // a command's behaviour before that point: scaling needs Activated, and the scatterplot
        // command sets GraphShown itself.
        model.Activated = true;
        model.GraphShown = true;
    }
};

} // namespace

TEST_F(Commands3D, OneStepTurnsTheCameraAndRedrawsOrRebuilds) {
    struct Case {
        const char* what;
        bool horizontal;
        int direction;
        int startAngle;
        int expectedAngle;
    };
    // The angle stays within 0..360; neither end is visited twice a turn.
    const Case cases[] = {
        {"left from the default", true, -1, 45, 44},
        {"right past the top", true, +1, 360, 1},
        {"up from the default", false, +1, 340, 341},
        {"down past zero", false, -1, 0, 359},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The commands keep working with this same view object, so assigning a fresh value zeroes
        // its counters without rebuilding the commands.
        view = StandInView{};
        model.Camera = TOrdination3DCamera{};
        // A reference into the camera, so it shows the angle after the step too. The start angle
        // has to be written after the camera reset above, which would otherwise overwrite it.
        int& angle = c.horizontal ? model.Camera.HorizontalAngle : model.Camera.VerticalAngle;
        angle = c.startAngle;
        // The quadrants are worked out for the start angle and copied to the previous ones.
        // Without this, a difference left from the case before would look like an edge change made
        // by this step.
        model.GetQuadrant();
        model.PreviousQuadrant = model.Quadrant;
        model.PreviousLabelQuadrant = model.LabelQuadrant;
        if (c.horizontal)
            rotation.YCounterClick(c.direction);
        else
            rotation.XCounterClick(c.direction);
        EXPECT_EQ(angle, c.expectedAngle);
        // The direction is also remembered as the step of the axis that was turned, apart from the
        // angle itself.
        EXPECT_EQ(c.horizontal ? model.HorizontalStep : model.VerticalStep, c.direction);
        EXPECT_EQ(view.rotationShown, 1);
        // Drawn once: again from the scene, or from a new scene when the
        // edges carrying the titles change.
        EXPECT_EQ(view.redraws + view.rebuilds, 1);
    }
}

TEST_F(Commands3D, ContinuousRotationRunsTheTimerAndStepsOnEachTick) {
    state.ordination3DOptions.ContinuousLabeling = false;
    model.LegendVisible = true;
    // Stands for the continuous button being held down. It decides which way the ticks turn:
    // below, the horizontal angle goes from 100 to 101 while the vertical one keeps its default.
    model.YContinuousDown = true;
    rotation.RotateContinuousSpeedButtonClick();
    EXPECT_TRUE(view.timer);
    // Labels and legend are not placed frame by frame.
    EXPECT_FALSE(model.LegendVisible);
    model.Camera.HorizontalAngle = 100;
    rotation.TimerTimer();
    EXPECT_EQ(model.Camera.HorizontalAngle, 101);
    EXPECT_EQ(model.Camera.VerticalAngle, TOrdination3DCamera::DefaultVerticalAngle);
    // A tick while a command runs turns nothing.
    model.Busy = true;
    // Busy is a guard against a tick arriving in the middle of a command; the tick is dropped, not
    // saved up, so the angle is still 101.
    rotation.TimerTimer();
    EXPECT_EQ(model.Camera.HorizontalAngle, 101);
    model.Busy = false;
    // "Stop Continuous Rotation" from the popup: the timer stops and the
    // scene is rebuilt for the labels.
    const int rebuilds = view.rebuilds;
    rotation.RotationPopupMenuClick(0);
    EXPECT_FALSE(view.timer);
    EXPECT_FALSE(model.YContinuousDown);
    EXPECT_GT(view.rebuilds, rebuilds);
}

TEST_F(Commands3D, RotationDelayStaysWithinItsRangeAndSetsTheTimer) {
    // One below the limit: the first click reaches it and the second has to be held there.
    state.ordination3DOptions.RotationDelay = MaxRotationDelay - 1;
    rotation.RotationDelayButtonClick(+1);
    rotation.RotationDelayButtonClick(+1);
    EXPECT_EQ(state.ordination3DOptions.RotationDelay, MaxRotationDelay);
    // The view gets milliseconds, at 20 for each unit of delay, so a delay of 2 would be 40
    // milliseconds. Each change of the delay must pass this on, or a running timer would keep its
    // old pace.
    EXPECT_EQ(view.interval, MaxRotationDelay * 20);
    rotation.RotationPopupMenuClick(1); // faster
    EXPECT_EQ(state.ordination3DOptions.RotationDelay, MaxRotationDelay - 1);
    EXPECT_EQ(view.interval, (MaxRotationDelay - 1) * 20);
}

TEST_F(Commands3D, ADragTurnsOneDegreeAPixelAndItsEndRebuildsTheScene) {
    model.Dragging = true;
    // DragTo measures from the last mouse position, so these must be set before the first move.
    model.LastMouseX = 100;
    model.LastMouseY = 50;
    // The horizontal angle falls as the mouse goes right, 45 - 10 = 35. Window y grows downwards,
    // so going from 50 to 45 is a move up and raises the vertical angle, 340 + 5 = 345.
    rotation.DragTo(110, 45); // right 10, up 5
    EXPECT_EQ(model.Camera.HorizontalAngle, 35);
    EXPECT_EQ(model.Camera.VerticalAngle, 345);
    // Taken after the move, so that only what EndDrag does is counted.
    const int rebuilds = view.rebuilds;
    // The result tells whether a drag was in progress. The second call below finds none and
    // returns false.
    EXPECT_TRUE(rotation.EndDrag());
    EXPECT_FALSE(model.Dragging);
    EXPECT_EQ(view.rebuilds, rebuilds + 1);
    EXPECT_FALSE(rotation.EndDrag());
}

TEST_F(Commands3D, MinToMaxScalingStretchesEveryAxisAndRebuilds) {
    plotTypes.ScalingClick(2);
    EXPECT_EQ(model.ScoreScaling, 2);
    // A reference to the state's own points, so the checks after each later scaling see the new
    // coordinates.
    const auto& rows = state.points.sets[0].points;
    // x -2..2, y 0..10, z 1..4 each run from 0 to 100.
    EXPECT_FLOAT_EQ(rows[0].Coordinates[0], 0);
    // B's x is 0 in -2..2: (0 + 2) / 4 * 100 = 50.
    EXPECT_FLOAT_EQ(rows[1].Coordinates[0], 50);
    EXPECT_FLOAT_EQ(rows[2].Coordinates[1], 100);
    EXPECT_FLOAT_EQ(rows[1].Coordinates[2], 0);
    EXPECT_FLOAT_EQ(rows[2].Coordinates[2], 100);
    EXPECT_EQ(view.rebuilds, 1);
    EXPECT_EQ(view.refreshes, 1);
    // Back to raw scores: the coordinates are the scores again.
    plotTypes.ScalingClick(0);
    EXPECT_FLOAT_EQ(rows[1].Coordinates[1], 5);
    // Before the graph files are read nothing changes.
    model.Activated = false;
    // The scaling was put back to 0 just above, so a request that got through would show as 2.
    plotTypes.ScalingClick(2);
    EXPECT_EQ(model.ScoreScaling, 0);
}

TEST_F(Commands3D, ColumnsAsLinesAsksToTurnColumnPointsOn) {
    state.ordination3DOptions.PlotPointsCol = false;
    // Refusing must leave everything as it was: the columns stay points and nothing is rebuilt.
    // Accepting switches on the column points together with the new plot type.
    fake.buttonAnswers = {platform::No};
    plotTypes.SpeciesAsClick(1);
    EXPECT_EQ(model.SpeciesAs, 0);
    EXPECT_EQ(view.rebuilds, 0);
    fake.buttonAnswers = {platform::Yes};
    plotTypes.SpeciesAsClick(1);
    EXPECT_EQ(model.SpeciesAs, 1);
    EXPECT_TRUE(state.ordination3DOptions.PlotPointsCol);
    EXPECT_EQ(view.rebuilds, 1);
    // One question for each of the two clicks, and no further message after either answer.
    EXPECT_EQ(fake.messages.size(), 2);
}

TEST_F(Commands3D, ScatterplotNeedsTheRendererAndPutsTranslatedPointsBack) {
    model.GraphShown = false;
    // Without a renderer the command has to give up before marking the graph as shown.
    view.renders = false;
    plotTypes.ScatterPlotClick();
    EXPECT_FALSE(model.GraphShown);
    view.renders = true;
    plotTypes.ScatterPlotClick();
    EXPECT_TRUE(model.GraphShown);
    EXPECT_EQ(view.rebuilds, 1);
}

TEST_F(Commands3D, GroupingByAVariableCodesTheRowsAndColourCodingIsOffered) {
    // The second matrix's categorical column "Site": three rows, two sites.
    makeGroupVariableList(state.coding, true, 3, 3, {"Depth", "Site"}, {"Q", "C"});
    ASSERT_TRUE(state.coding.groupVariableList.has_value());
    // Of the two columns only the one marked "C" can group rows; "Depth", marked "Q", is left out.
    ASSERT_EQ(state.coding.groupVariableList->size(), 1u);
    // Cells are fetched by column index. Only index 1, "Site", has any here, so reading the wrong
    // column would give no categories.
    model.SecondMatrixColumnCells = [](int column) {
        return column == 1 ? std::vector<std::string>{"north", "south", "north"} : std::vector<std::string>{};
    };
    EXPECT_EQ(model.MakeColorList(), "");
    EXPECT_EQ(model.GroupVariableName, "Site");
    EXPECT_EQ(model.CategoryTexts, (std::vector<std::string>{"north", "south"}));
    EXPECT_EQ(model.RowCategory(0), model.RowCategory(2));
    EXPECT_NE(model.RowCategory(0), model.RowCategory(1));
    // There are three rows, so index 3 is past the end and gets -1 instead of a category.
    EXPECT_EQ(model.RowCategory(3), -1);
    // Rows labelled from the grouping variable.
    state.ordination3DOptions.LabelsFrom = 2;
    model.LoadRowLabels();
    EXPECT_EQ(state.points.sets[0].points[1].FullLabel, "south");

    // Colour coding off: the user is offered the preferences on their first page.
    state.ordination3DOptions.ColorCode = false;
    // Any page but the first would do: it makes the reset to page 0 visible.
    model.OptionsPage = 3;
    fake.buttonAnswers = {platform::Yes};
    EXPECT_FALSE(groups.CkCodingEnabled());
    EXPECT_EQ(view.preferences, 1);
    EXPECT_EQ(model.OptionsPage, 0);
    fake.buttonAnswers = {platform::No};
    EXPECT_FALSE(groups.CkCodingEnabled());
    EXPECT_EQ(view.preferences, 1);
    state.ordination3DOptions.ColorCode = true;
    EXPECT_TRUE(groups.CkCodingEnabled());
}
