// The overlay list of the 2D ordination graph window's tool bar: the
// variable chosen from the list, and the next and previous overlay (F2, F3,
// N, P), which step over the separator lines between the matrices.
#pragma once

#include "graphs/ordination/OrdinationCommandBase.h"

namespace graphs {

class GroupingCommands;

class OverlayListCommands : private OrdinationCommandBase {
  public:
    // The grouping follows a categorical overlay variable of the second matrix.
    OverlayListCommands(const OrdinationCommandParts& p, GroupingCommands& grouping)
        : OrdinationCommandBase(p), grouping_(grouping) {}
    void OverlayVarComboBoxChange();
    void OverlaySpinButtonDownClick();
    void OverlaySpinButtonUpClick();

  private:
    GroupingCommands& grouping_;
};

} // namespace graphs
