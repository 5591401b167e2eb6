// The overlay of a matrix's variable on the ordination graph: the toolbar
// commands "Overlay from main/second matrix" and the symbol sizes a
// quantitative variable gives the rows. The overlay list and the choice of
// variable are the window's.
#pragma once

namespace graphs {

class TGraphMainForm;

class OverlayCommands {
  public:
    explicit OverlayCommands(TGraphMainForm& window) : w_(window) {}

    // slot 0 the main matrix, 1 the second.
    void OverlaySpeedButtonClick(int slot);
    // The rows' symbol sizes for the chosen quantitative variable (none for
    // a categorical one).
    void UpdateSymbolSizes();

  private:
    TGraphMainForm& w_;
};

} // namespace graphs
