// The main-window interfaces that most command groups hold: the menu
// refresh, the program settings, the window host, the command groups, the
// main window's own commands and the session. A group derives from it and
// takes them from the host set it is built with.
#pragma once

#include "main/hosts/CommandGroups.h"
#include "main/hosts/HostSet.h"
#include "main/hosts/MainWindowCommands.h"
#include "main/hosts/MenuRefresh.h"
#include "main/hosts/ProgramSettingsHost.h"
#include "main/hosts/WindowHost.h"

class CommandHostRefs {
  protected:
    template <class... Interfaces>
    explicit CommandHostRefs(const HostSet<Interfaces...>& hosts)
        : menus_(hosts.template get<MenuRefresh>()), program_(hosts.template get<ProgramSettingsHost>()),
          windows_(hosts.template get<WindowHost>()), groups_(hosts.template get<CommandGroups>()),
          mainCommands_(hosts.template get<MainWindowCommands>()),
          session_(hosts.template get<tavrel::app::Session>()) {}

    MenuRefresh& menus_;
    ProgramSettingsHost& program_;
    WindowHost& windows_;
    CommandGroups& groups_;
    MainWindowCommands& mainCommands_;
    tavrel::app::Session& session_;
};
