// The overlay of a matrix's variable on the ordination graph: the toolbar
// commands "Overlay from main/second matrix" and the symbol sizes a
// quantitative variable gives the rows. The overlay list and the choice of
// variable are the window's.
#pragma once

#include "graphs/ordination/OrdinationCommandBase.h"

#include "graphs/ordination/TOverlayAxisPlot.h"

namespace graphs {

class JointPlotCommands;
class LabelCommands;
class OverlayListCommands;

class OverlayCommands : private OrdinationCommandBase {
  public:
    // The joint plot is redrawn with a new overlay, the labels take their
    // fonts, and the overlay list chooses its first variable.
    OverlayCommands(const OrdinationCommandParts& p, JointPlotCommands& jointPlot, LabelCommands& labels,
                    OverlayListCommands& overlayList);

    // slot 0 the main matrix, 1 the second.
    void OverlaySpeedButtonClick(int slot);
    // "Overlay From Axis Not Shown": the scores of the third axis as the
    // overlay variable.
    void OverlayAxisNotShown();
    bool AxisNotShownActive() const { return axisNotShown_; }
    // "Save Envelope Curves": the curves of every quantitative variable of
    // the chosen matrices along the chosen axes, into one file.
    void SaveEnvelopeCurvesClick();
    // The rows' symbol sizes and the strips for the chosen quantitative
    // variable or the axis not shown (none for a categorical variable).
    void UpdateSymbolSizes();
    // The strips when the surface shows them (they then join the layout);
    // otherwise null, and their boxes are hidden.
    TOverlayAxisPlot* LayoutStrips();
    // Hides the r and tau block (the graphs were freed).
    void HideStripLabels() { strips_.HideLabels(); }
    const TOverlayAxisPlot& strips() const { return strips_; }

  private:
    void fillStrips(const QString& name);
    JointPlotCommands& jointPlot_;
    LabelCommands& labels_;
    OverlayListCommands& overlayList_;
    TOverlayAxisPlot strips_;
    bool axisNotShown_ = false;
    // The strips are among the surface's screen items.
    bool registered() const;
};

} // namespace graphs
