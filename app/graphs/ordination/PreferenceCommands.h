// The preference commands of the 2D ordination graph window: the dialog,
// opening and saving option files, the species drawing and the label
// frequency cutoff.
#pragma once

namespace graphs {

struct GraphSessionParts;
struct GraphState;
struct OrdinationModel;
class OrdinationView;
class TScatterPlot;
class GroupingCommands;
class LabelCommands;

class PreferenceCommands {
  public:
    PreferenceCommands(OrdinationModel& model, OrdinationView& view, GraphState& state,
                       const GraphSessionParts& parts, GroupingCommands& grouping, LabelCommands& labels)
        : model_(model), view_(view), state_(state), parts_(parts), grouping_(grouping), labels_(labels) {}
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
    OrdinationModel& model_;
    OrdinationView& view_;
    GraphState& state_;
    const GraphSessionParts& parts_;
    GroupingCommands& grouping_;
    LabelCommands& labels_;
};

} // namespace graphs
