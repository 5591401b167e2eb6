// The preference commands of the 2D ordination graph window: the dialog,
// opening and saving option files, the species drawing and the label
// frequency cutoff.
#pragma once

namespace graphs {

class TGraphMainForm;

class PreferenceCommands {
  public:
    explicit PreferenceCommands(TGraphMainForm& form) : form_(form) {}
    void OpenPreferencesClick();
    void SavePreferencesAsClick();
    void PreferencesClick();
    void UpdatePreferences();
    void SpeciesAsClick(int tag);
    void SpeciesLabelFrequencyCutoffClick();

  private:
    TGraphMainForm& form_;
};

} // namespace graphs
