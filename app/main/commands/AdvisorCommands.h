// Advisor > Wizard: opens the advisor window on the question tree of the
// program folder, runs the steps it recommends through the main window's
// step dispatch, and offers to copy the record of the steps into the
// results.
#pragma once

#include "main/hosts/WorkHost.h"
#include "main/hosts/MenuRefresh.h"
#include "main/hosts/ProgramSettingsHost.h"
#include "main/hosts/WindowHost.h"
#include "main/hosts/MainWindowCommands.h"
#include "main/hosts/HostSet.h"

class AdvisorCommands {
  public:
    explicit AdvisorCommands(HostSet<WorkHost, MenuRefresh, ProgramSettingsHost, WindowHost,
                                     MainWindowCommands, tavrel::app::Session>
                                 hosts)
        : work_(hosts.get<WorkHost>()), menus_(hosts.get<MenuRefresh>()),
          program_(hosts.get<ProgramSettingsHost>()), windows_(hosts.get<WindowHost>()),
          mainCommands_(hosts.get<MainWindowCommands>()), session_(hosts.get<tavrel::app::Session>()) {}

    void WizardClick();

  private:
    void copyStepsToResults(bool runCompleted);

    WorkHost& work_;
    MenuRefresh& menus_;
    ProgramSettingsHost& program_;
    WindowHost& windows_;
    MainWindowCommands& mainCommands_;
    tavrel::app::Session& session_;
};
