// The commands of the scatterplot window: its menus and tool bar, and the
// dialogs they open (graph range, grouping variable, categories, convex
// hulls and their intersections, legend, preferences and their files). The
// window keeps the state they change and redraws after them.
#pragma once

#include "graphs/plots/TScatterplotForm.h"

class QHBoxLayout;

namespace graphs {

class ScatterplotCommands {
  public:
    explicit ScatterplotCommands(TScatterplotForm& window) : w_(window) {}

    void buildToolBar(QHBoxLayout* bar);
    void buildCommands();
    // Enabling, ticks and captions of the menu items.
    void MenuUpdateClick();
    // The grouping variables head the Groups menu, the one in use ticked.
    void rebuildGroupsMenu();

    void RangeButtonClick();
    void ConvexHullsSpeedButtonClick();
    void HideCategoriesClick();
    void HideConvexHullsClick();
    void ConvexHullIsIntersectionClick();
    void ReorderCategoriesClick();
    // "Select Grouping Variable": the variable and whether it codes symbols
    // and colours.
    void SelectGroupClick();
    // The legend's symbols, colours and identifiers (legend double click).
    void LegendEdit();
    void PreferencesSpeedButtonClick(int page = -1);
    void OpenPreferencesClick();
    void SavePreferencesAsClick();

  private:
    TScatterplotForm& w_;
};

} // namespace graphs
