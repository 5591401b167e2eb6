// The main window's commands that edit the program switches or reset
// remembered state: "&Preferences" and "&Clear File Name Histories".
#pragma once

class TMainForm;

class PreferencesCommands {
  public:
    explicit PreferencesCommands(TMainForm& form) : form_(form) {}

    // Shows the Preferences dialog.
    void PreferencesClick();
    // Asks, then clears every file-name history; the last folder and the
    // user data folder become the documents folder.
    void ClearFileHistoriesClick();
    // Empties the histories in memory (also run by a new project that
    // clears histories).
    void ClearAllHistories();

  private:
    TMainForm& form_;
};
