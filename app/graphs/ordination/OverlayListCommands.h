// The overlay list of the 2D ordination graph window's tool bar: the
// variable chosen from the list, and the next and previous overlay (F2, F3,
// N, P), which step over the separator lines between the matrices.
#pragma once

namespace graphs {

class GroupingCommands;
struct GraphSessionParts;
struct GraphState;
struct OrdinationModel;
class OrdinationView;

class OverlayListCommands {
  public:
    // The grouping follows a categorical overlay variable of the second matrix.
    OverlayListCommands(OrdinationModel& model, OrdinationView& view, GraphState& state,
                        const GraphSessionParts& parts, GroupingCommands& grouping)
        : model_(model), view_(view), state_(state), parts_(parts), grouping_(grouping) {}
    void OverlayVarComboBoxChange();
    void OverlaySpinButtonDownClick();
    void OverlaySpinButtonUpClick();

  private:
    OrdinationModel& model_;
    OrdinationView& view_;
    GraphState& state_;
    const GraphSessionParts& parts_;
    GroupingCommands& grouping_;
};

} // namespace graphs
