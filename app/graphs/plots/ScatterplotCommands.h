// The commands of the scatterplot window on its model: reading the points,
// the choice of variables, swapping and jittering the axes, the grouping
// variable and its categories, the point labels' texts, and the dialogs the
// menus open (graph range, grouping variable, categories, convex hulls and
// their intersections, legend, preferences and their files). The window
// (through its view) draws the model after them.
#pragma once

namespace tavrel::app {
class MatrixSingles;
class SlotTable;
} // namespace tavrel::app

namespace graphs {

struct GraphState;
struct ScatterplotModel;
class ScatterplotView;

class ScatterplotCommands {
  public:
    ScatterplotCommands(ScatterplotModel& model, ScatterplotView& view, GraphState& state,
                        tavrel::app::SlotTable& table, tavrel::app::MatrixSingles& singles)
        : model_(model), view_(view), state_(state), table_(table), singles_(singles) {}

    // ---- the variables and the points ----
    // Fills the lists and reads the initial points; false when there is
    // nothing to plot.
    bool LoadScatterPoints();
    // Plots item `index` of list `axis` (0 x, 1 y); a separator, a column
    // that cannot be loaded or whose row count differs leaves the list
    // showing what is plotted.
    void ChooseVariable(int axis, int index);
    // Moves list `axis` by `step` items, over the separator.
    void StepVariable(int axis, int step);
    // Down: the X list feeds the vertical axis.
    void SwapAxes(bool down);
    void SetJitter(bool x, bool y);

    // ---- grouping ----
    // Builds the categories of the grouping variable in use; more than 32
    // shows the message and leaves the points ungrouped.
    void MakeColorList();
    void SelectGroupVariable(int index);
    // Group coding shows nothing without symbol or colour coding: offers
    // the preferences to switch one on.
    void CkCodingEnabled();

    // ---- labels and preferences ----
    // Point labels ("Label Points Row"): at most 600 points are labelled;
    // with more, the user is asked whether labelling stays on.
    void CheckLabelsAssigned();
    void LoadRowLabels();
    // Applies changed options and redraws.
    void UpdatePreferences();

    // ---- the dialogs ----
    void RangeButtonClick();
    void ConvexHullsSpeedButtonClick();
    void HideCategoriesClick();
    void HideConvexHullsClick();
    void ConvexHullIsIntersectionClick();
    void ReorderCategoriesClick();
    // "Select Grouping Variable": the variable and whether it codes symbols
    // and colours.
    void SelectGroupClick();
    // The legend's symbols, colours and identifiers (legend double click).
    void LegendEdit();
    void PreferencesSpeedButtonClick(int page = -1);
    void OpenPreferencesClick();
    void SavePreferencesAsClick();

  private:
    ScatterplotModel& model_;
    ScatterplotView& view_;
    GraphState& state_;
    tavrel::app::SlotTable& table_;
    tavrel::app::MatrixSingles& singles_;
};

} // namespace graphs
