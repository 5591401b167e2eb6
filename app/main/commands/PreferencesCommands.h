// The main window's commands that edit the program switches or reset
// remembered state: "&Preferences" and "&Clear File Name Histories".
#pragma once

#include "main/hosts/CommandHostRefs.h"

class PreferencesCommands : private CommandHostRefs {
  public:
    explicit PreferencesCommands(HostSet<MenuRefresh, ProgramSettingsHost, WindowHost, CommandGroups,
                                         MainWindowCommands, tavrel::app::Session>
                                     hosts)
        : CommandHostRefs(hosts) {}

    // Shows the Preferences dialog.
    void PreferencesClick();
    // Asks, then clears every file-name history; the last folder and the
    // user data folder become the documents folder.
    void ClearFileHistoriesClick();
    // Empties the histories in memory (also run by a new project that
    // clears histories).
    void ClearAllHistories();
};
