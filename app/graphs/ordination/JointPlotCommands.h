// The joint plot (biplot) commands of the ordination graph window: the
// toolbar button and menu item that switch it, the cutoff dialog, and the
// building of the variable list from the second matrix or from the biplot
// lines of the column graph file. The overlay it owns joins the window's
// layout and drawing.
#pragma once

#include "graphs/ordination/JointPlotOverlay.h"

#include <memory>

namespace graphs {

struct GraphSessionParts;
struct GraphState;
struct OrdinationModel;
class OrdinationView;
class LabelCommands;

class JointPlotCommands {
  public:
    JointPlotCommands(OrdinationModel& model, OrdinationView& view, GraphState& state,
                      const GraphSessionParts& parts, LabelCommands& labels)
        : model_(model), view_(view), state_(state), parts_(parts), labels_(labels) {}
    ~JointPlotCommands();

    // The overlay while the joint plot is on, else null.
    JointPlotOverlay* overlay() const { return overlay_.get(); }

    void JointPlotSpeedButtonClick();
    void VariableCutoffButtonClick();
    // Builds the list (freeing an earlier one); true when it holds a record.
    bool CreateJointPlotList();
    void FreeJointPlotList();
    // After a change of axes, rotation or reflection: correlations, tips
    // and the cutoff again on the plotted scores.
    void Update();
    void HideLabels();

  private:
    void calcCorrelations();
    void plotTips();
    // Applies the cutoff; offers the dialog when no variable reaches it.
    void applyCutoff(bool ask);
    OrdinationModel& model_;
    OrdinationView& view_;
    GraphState& state_;
    const GraphSessionParts& parts_;
    LabelCommands& labels_;
    std::unique_ptr<JointPlotOverlay> overlay_;
};

} // namespace graphs
