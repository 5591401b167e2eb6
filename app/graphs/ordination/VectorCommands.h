// The successional vectors and the grid of the ordination graph window:
// the toolbar commands that switch them, the row-pattern check before their
// dialogs, the manual series' file commands, and their drawing through the
// surface's one drawing routine.
#pragma once

#include "graphs/ordination/OrdinationCommandBase.h"

#include <QString>

namespace graphs {

class JointPlotCommands;
class LabelCommands;

class VectorCommands : private OrdinationCommandBase {
  public:
    VectorCommands(const OrdinationCommandParts& p, JointPlotCommands& jointPlot, LabelCommands& labels)
        : OrdinationCommandBase(p), jointPlot_(jointPlot), labels_(labels) {}

    void VectorsSpeedButtonClick();
    void GridSpeedButtonClick();
    // The row-pattern check: enough rows, the block lengths, then the
    // vectors or the grid dialog. True after OK.
    bool SelectObservations();
    void OpenSuccessionalVectors();
    void SaveSuccessionalVectorsAs();
    // The close question for modified manual series; false keeps the
    // window open. The series are emptied when it closes.
    bool CloseQuery();
    // Puts the drawing layers on the window's surface.
    void InstallLayers();
    // After the plotted coordinates were recomputed from the scores: the
    // steps of the shown series moved to the origin when a translation is
    // chosen (translated-vector mode), else nothing.
    void ApplyTranslation();
    bool Translated() const;

  private:
    void leave();
    JointPlotCommands& jointPlot_;
    LabelCommands& labels_;
};

} // namespace graphs
