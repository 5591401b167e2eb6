// The Graph menu's commands that show a graph window. Only the
// two-dimensional ordination graph exists so far; the other items of the
// menu say that they are not available.
#pragma once

#include "main/hosts/WorkHost.h"
#include "main/hosts/MenuRefresh.h"
#include "main/hosts/WindowHost.h"
#include "main/hosts/CommandGroups.h"
#include "main/hosts/HostSet.h"

class GraphCommands {
  public:
    explicit GraphCommands(
        HostSet<WorkHost, MenuRefresh, WindowHost, CommandGroups, tavrel::app::Session> hosts)
        : work_(hosts.get<WorkHost>()), menus_(hosts.get<MenuRefresh>()), windows_(hosts.get<WindowHost>()),
          groups_(hosts.get<CommandGroups>()), session_(hosts.get<tavrel::app::Session>()) {}

    // "&Graph Ordination" > "&2D": the open main and second matrices go to
    // the work files the graph reads, then the graph window shows modally.
    void GraphOrdinationClick();
    // "&3D": both graph files must hold three axes; the open matrices go to
    // the work files, then the three-dimensional graph shows modally.
    void Graph3DClick();

  private:
    // Copies the open main and second matrices to their work files for the
    // graph windows; false when a copy failed (said why). Without
    // `removeUnopened`, the work file of a matrix that is not open stays.
    bool copyWorkMatrices(bool removeUnopened);
    WorkHost& work_;
    MenuRefresh& menus_;
    WindowHost& windows_;
    CommandGroups& groups_;
    tavrel::app::Session& session_;
};
