// The commands of the box plot window: jittering, the grouping and its
// order, hidden categories, the outlier cutoff, the value range, the
// preferences and their files, and the values file (to the results file
// or a new one). They change the model and ask the view to redraw, ask
// the user or open a dialog.
#pragma once

#include <QString>

namespace graphs {

class BoxplotModel;
class BoxplotView;

class BoxplotCommands {
  public:
    BoxplotCommands(BoxplotModel& model, BoxplotView& view) : model_(model), view_(view) {}

    // The Groups menu's states, set when a menu opens.
    void MenuUpdateClick();
    // "X Axis Jittering" (`xAxis`) and "Y Axis Jittering".
    void ToggleJitter(bool xAxis);
    // `down`: the second grouping variable fills the legend.
    void SwitchGroupingVariables(bool down);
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
    BoxplotModel& model_;
    BoxplotView& view_;
};

} // namespace graphs
