// Modify Data > Append Graph File: the items of a chosen graph file are
// added to the graph row or column file of the slot, which is written again
// (through a temporary file) and reopened.
#pragma once

#include "main/hosts/WorkHost.h"
#include "main/hosts/MenuRefresh.h"
#include "main/hosts/SlotOpening.h"
#include "main/hosts/HostSet.h"

class AppendGraphFileCommand {
  public:
    explicit AppendGraphFileCommand(HostSet<WorkHost, MenuRefresh, SlotOpening, tavrel::app::Session> hosts)
        : work_(hosts.get<WorkHost>()), menus_(hosts.get<MenuRefresh>()), slots_(hosts.get<SlotOpening>()),
          session_(hosts.get<tavrel::app::Session>()) {}
    // slot: 3 graph row file, 4 graph column file.
    void AppendGraphFileClick(int slot);

  private:
    WorkHost& work_;
    MenuRefresh& menus_;
    SlotOpening& slots_;
    tavrel::app::Session& session_;
};
