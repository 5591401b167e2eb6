// The commands of the distributions plot window: its menus and tool bar,
// and the dialogs they open (data files, the files overlaid, the legend's
// order, the graph range, preferences and their files). The window keeps
// the state they change and lays out anew after them.
#pragma once

#include "graphs/plots/TDistributionsPlotForm.h"

namespace graphs {

class DistributionsCommands {
  public:
    explicit DistributionsCommands(TDistributionsPlotForm& window) : w_(window) {}

    void buildCommands();
    void MenuUpdateClick();

    void OpenGraphFileClick();
    void SaveDataAsClick();
    void MultipleFilesClick();
    void ReorderCategoriesClick();
    void RangeButtonClick();
    void PreferencesSpeedButtonClick();
    void OpenPreferencesClick();
    void SavePreferencesAsClick();

  private:
    TDistributionsPlotForm& w_;
};

} // namespace graphs
