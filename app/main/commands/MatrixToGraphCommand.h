// "Tools | Matrix To Graph": turns a matrix into a graph file through the
// outside module gridtoplot7, then offers the file's folder or opens the
// file as the graph row or column file.
#pragma once

#include "main/hosts/WorkHost.h"
#include "main/hosts/MenuRefresh.h"
#include "main/hosts/CommandGroups.h"
#include "main/hosts/SlotOpening.h"
#include "main/hosts/HostSet.h"

class MatrixToGraphCommand {
  public:
    explicit MatrixToGraphCommand(
        HostSet<WorkHost, MenuRefresh, CommandGroups, SlotOpening, tavrel::app::Session> hosts)
        : work_(hosts.get<WorkHost>()), menus_(hosts.get<MenuRefresh>()), groups_(hosts.get<CommandGroups>()),
          slots_(hosts.get<SlotOpening>()), session_(hosts.get<tavrel::app::Session>()) {}

    // `slot`: the main (0), second (1) or traits (2) matrix.
    void MatrixToGraphClick(int slot);

  private:
    WorkHost& work_;
    MenuRefresh& menus_;
    CommandGroups& groups_;
    SlotOpening& slots_;
    tavrel::app::Session& session_;
};
