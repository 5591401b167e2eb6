// The add-in modules of the Tools menu: adding and removing them, and
// running one on the open matrices (handed over as comma-separated work
// files) through the analysis runner.
#pragma once

#include "main/hosts/WorkHost.h"
#include "main/hosts/MenuRefresh.h"
#include "main/hosts/WindowHost.h"
#include "main/hosts/HostSet.h"

class AddInCommands {
  public:
    explicit AddInCommands(HostSet<WorkHost, MenuRefresh, WindowHost, tavrel::app::Session> hosts)
        : work_(hosts.get<WorkHost>()), menus_(hosts.get<MenuRefresh>()), windows_(hosts.get<WindowHost>()),
          session_(hosts.get<tavrel::app::Session>()) {}

    void AddModuleClick();
    void RemoveModuleClick();
    // Runs the add-in of list entry `tag`.
    void AddInClick(int tag);
    // Rebuilds the add-in entries of the Tools menu from the list.
    void BuildMenu();

  private:
    WorkHost& work_;
    MenuRefresh& menus_;
    WindowHost& windows_;
    tavrel::app::Session& session_;
};
