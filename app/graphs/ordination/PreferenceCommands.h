// The preference commands of the 2D ordination graph window: the dialog,
// opening and saving option files, the species drawing and the label
// frequency cutoff.
#pragma once

#include "graphs/ordination/OrdinationCommandBase.h"

namespace graphs {

class TScatterPlot;
class GroupingCommands;
class LabelCommands;

class PreferenceCommands : private OrdinationCommandBase {
  public:
    PreferenceCommands(const OrdinationCommandParts& p, GroupingCommands& grouping, LabelCommands& labels)
        : OrdinationCommandBase(p), grouping_(grouping), labels_(labels) {}
    void OpenPreferencesClick();
    void SavePreferencesAsClick();
    void PreferencesClick();
    void UpdatePreferences();
    void SpeciesAsClick(int tag);
    void SpeciesLabelFrequencyCutoffClick();
    // What the preferences dialog reads and changes besides the preferences.
    OrdinationModel& Model() { return model_; }
    TScatterPlot* Surface();

  private:
    GroupingCommands& grouping_;
    LabelCommands& labels_;
};

} // namespace graphs
