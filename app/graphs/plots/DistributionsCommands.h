// The commands of the distributions plot window that open dialogs or files:
// data files, the files overlaid, the legend's order, the graph range,
// preferences and their files. They change the plot's state and ask the
// window (through its view) to lay the graph out again.
#pragma once

namespace graphs {

struct DistributionsPlotState;
struct GraphState;
class DistributionsView;

class DistributionsCommands {
  public:
    DistributionsCommands(DistributionsPlotState& plot, DistributionsView& view, GraphState& state)
        : plot_(plot), view_(view), state_(state) {}

    void OpenGraphFileClick();
    void SaveDataAsClick();
    void MultipleFilesClick();
    void ReorderCategoriesClick();
    void RangeButtonClick();
    void PreferencesSpeedButtonClick();
    void OpenPreferencesClick();
    void SavePreferencesAsClick();

  private:
    DistributionsPlotState& plot_;
    DistributionsView& view_;
    GraphState& state_;
};

} // namespace graphs
