// The main window's commands that edit the program switches or reset
// remembered state: "&Preferences" and "&Clear File Name Histories".
#pragma once

#include "main/hosts/MenuRefresh.h"
#include "main/hosts/ProgramSettingsHost.h"
#include "main/hosts/WindowHost.h"
#include "main/hosts/CommandGroups.h"
#include "main/hosts/MainWindowCommands.h"
#include "main/hosts/HostSet.h"

class PreferencesCommands {
  public:
    explicit PreferencesCommands(HostSet<MenuRefresh, ProgramSettingsHost, WindowHost, CommandGroups,
                                         MainWindowCommands, tavrel::app::Session>
                                     hosts)
        : menus_(hosts.get<MenuRefresh>()), program_(hosts.get<ProgramSettingsHost>()),
          windows_(hosts.get<WindowHost>()), groups_(hosts.get<CommandGroups>()),
          mainCommands_(hosts.get<MainWindowCommands>()), session_(hosts.get<tavrel::app::Session>()) {}

    // Shows the Preferences dialog.
    void PreferencesClick();
    // Asks, then clears every file-name history; the last folder and the
    // user data folder become the documents folder.
    void ClearFileHistoriesClick();
    // Empties the histories in memory (also run by a new project that
    // clears histories).
    void ClearAllHistories();

  private:
    MenuRefresh& menus_;
    ProgramSettingsHost& program_;
    WindowHost& windows_;
    CommandGroups& groups_;
    MainWindowCommands& mainCommands_;
    tavrel::app::Session& session_;
};
