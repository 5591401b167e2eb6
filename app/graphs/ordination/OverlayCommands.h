// The overlay of a matrix's variable on the ordination graph: the toolbar
// commands "Overlay from main/second matrix" and the symbol sizes a
// quantitative variable gives the rows. The overlay list and the choice of
// variable are the window's.
#pragma once

#include "graphs/ordination/TOverlayAxisPlot.h"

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
    // The strips when the surface shows them (they then join the layout);
    // otherwise null, and their boxes are hidden.
    TOverlayAxisPlot* LayoutStrips();
    const TOverlayAxisPlot& strips() const { return strips_; }

  private:
    void fillStrips(int column);
    TGraphMainForm& w_;
    TOverlayAxisPlot strips_;
    // The strips are among the surface's screen items.
    bool registered() const;
};

} // namespace graphs
