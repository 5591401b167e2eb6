// What the 3D ordination window shows and how: the graph files of the
// showing, the plot types on, the joint plot and vector runs, the score
// scaling and tick intervals, the camera and the turning, the grouping's
// categories and the flags of the showing. The window owns one and draws
// from it; the command classes change it. No widget lives here.
#pragma once

#include "graphs/ordination/GraphSessionParts.h"
#include "graphs/threed/core/Ordination3DJointPlot.h"
#include "graphs/threed/core/TOrdination3DCamera.h"
#include "graphs/threed/core/TOrdination3DScene.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace graphs {

struct GraphState;

class Ordination3DModel {
  public:
    Ordination3DModel(GraphState& state, const GraphSessionParts& parts) : state_(state), parts_(parts) {}

    // The graph state the window draws with and changes, and the session's
    // slots, matrix in memory and folders.
    GraphState& State() const { return state_; }
    tavrel::app::SlotTable& Slots() const { return parts_.table; }
    tavrel::app::MatrixSingles& Singles() const { return parts_.singles; }
    tavrel::app::AppFolders& Folders() const { return parts_.folders; }
    const GraphSessionParts& Parts() const { return parts_; }

    // Set before each showing: the row graph file and the column graph file
    // (empty when none is loaded).
    std::string RowGraphFileName;
    std::string ColumnGraphFileName;
    // The second matrix's cells of one data column and its row names (for
    // group coding and row labels); empty when it is not open.
    std::function<std::vector<std::string>(int column)> SecondMatrixColumnCells;
    std::function<std::vector<std::string>()> SecondMatrixRowNames;

    bool Busy = false;      // a command or a frame is under way
    bool Activated = false; // the graph files of this showing were read
    bool GraphShown = false;
    bool LegendVisible = false;
    bool AddedToSecond = false;   // the row scores went to the second matrix in this showing
    int OptionsPage = 0;          // the preferences dialog's page last used
    bool ShadeCountAsked = false; // the shades question was put this showing

    // The plot types: the joint plot, successional vectors and the grid
    // are drawn over the scatterplot.
    bool JointPlotDown = false, VectorsDown = false, GridDown = false;
    bool GridMode = false;
    int SpeciesAs = 0; // columns as 0 points, 1 lines, 2 both
    std::unique_ptr<Ordination3DJointPlot> JointPlot;
    // The vector runs of the row pattern or grid now shown (empty: none).
    std::vector<std::vector<std::int32_t>> RowPatternLines;
    bool PointsTranslated = false;
    // "Raw scores", "Proportion of max", "Min to max" (0, 1, 2).
    int ScoreScaling = 0;
    // The user's tick intervals of the three axes, in force while
    // CustomTicks is set; SnapRangeToTicks widens the box to whole intervals.
    bool CustomTicks = false;
    int SnapRangeToTicks = 0;
    std::array<std::string, 3> CustomTickTexts{};

    TOrdination3DCamera Camera;
    TOrdination3DScene Scene;
    // Turning: the step directions are those of the last one-step command;
    // continuous rotation repeats them.
    int VerticalStep = 1;
    int HorizontalStep = 1;
    int Quadrant = 0, LabelQuadrant = 0;
    int PreviousQuadrant = 0, PreviousLabelQuadrant = 0;
    bool XContinuousDown = false, YContinuousDown = false;
    // The hint the last mouse-down showed ("\r" between lines).
    std::string PointHint;
    bool PointHintShown = false;
    bool Dragging = false;
    int LastMouseX = 0, LastMouseY = 0;

    // The categories of the grouping variable in force and its name.
    std::vector<std::string> CategoryTexts;
    std::string GroupVariableName;

    // The quadrants the camera's angles fall in.
    void GetQuadrant();
    // The category of a row point, or -1 when the rows are not grouped.
    int RowCategory(int row) const;
    // Codes the row points by the grouping variable in force; the message
    // when it has too many categories (the legend is then off), else empty.
    std::string MakeColorList();
    // The row points' labels from the source the options name.
    void LoadRowLabels();
    // A new showing: flags off and the default view; the viewport's lift stays.
    void StartShowing();
    // The showing ends: plot types off, lists freed.
    void EndShowing();

  private:
    GraphState& state_;
    GraphSessionParts parts_;
};

} // namespace graphs
