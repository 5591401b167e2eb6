// The commands of the box plot window: its menus and tool-bar buttons, the
// values file (to the results file or a new one), and the dialogs the
// commands open (categories and groups, outlier cutoff, graph range,
// preferences and their files). The window keeps the state they change and
// redraws after them.
#pragma once

#include "graphs/data/TBoxplotGraphForm.h"

namespace graphs {

class BoxplotCommands {
  public:
    explicit BoxplotCommands(TBoxplotGraphForm& window) : w_(window) {}

    void buildCommands();
    void MenuUpdateClick();

    void SaveValues(bool resultsFile);
    // Writes the values file to `path`; false (reported) when it cannot.
    bool WriteValuesFile(const QString& path);
    void ReorderCategoriesClick();
    void ReorderGroupsClick();
    void HideCategoriesClick();
    void OutlierCutoffClick();
    void RangeButtonClick();
    void PreferencesClick();
    void OpenPreferencesClick();
    void SavePreferencesAsClick();

  private:
    TBoxplotGraphForm& w_;
};

} // namespace graphs
