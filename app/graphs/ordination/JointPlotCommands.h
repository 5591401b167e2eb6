// The joint plot (biplot) commands of the ordination graph window: the
// toolbar button and menu item that switch it, the cutoff dialog, and the
// building of the variable list from the second matrix or from the biplot
// lines of the column graph file. The overlay it owns joins the window's
// layout and drawing.
#pragma once

#include "graphs/ordination/OrdinationCommandBase.h"

#include "graphs/ordination/JointPlotOverlay.h"

#include <memory>

namespace graphs {

class LabelCommands;

class JointPlotCommands : private OrdinationCommandBase {
  public:
    JointPlotCommands(const OrdinationCommandParts& p, LabelCommands& labels)
        : OrdinationCommandBase(p), labels_(labels) {}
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
    LabelCommands& labels_;
    std::unique_ptr<JointPlotOverlay> overlay_;
};

} // namespace graphs
