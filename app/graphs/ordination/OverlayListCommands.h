// The overlay list of the 2D ordination graph window's tool bar: the
// variable chosen from the list, and the next and previous overlay (F2, F3,
// N, P), which step over the separator lines between the matrices.
#pragma once

namespace graphs {

class TGraphMainForm;

class OverlayListCommands {
  public:
    explicit OverlayListCommands(TGraphMainForm& form) : form_(form) {}
    void OverlayVarComboBoxChange();
    void OverlaySpinButtonDownClick();
    void OverlaySpinButtonUpClick();

  private:
    TGraphMainForm& form_;
};

} // namespace graphs
