// "Graph | Boxplot": the checks before the box plot, its set-up dialog, the
// descriptive title and showing the window modally.
#pragma once

#include "main/hosts/MenuRefresh.h"
#include "main/hosts/WorkHost.h"
#include "main/hosts/WindowHost.h"
#include "main/hosts/HostSet.h"

namespace graphs {
class TBoxplotGraphForm;
}

class BoxplotCommand {
  public:
    explicit BoxplotCommand(HostSet<WorkHost, MenuRefresh, WindowHost, tavrel::app::Session> hosts)
        : work_(hosts.get<WorkHost>()), menus_(hosts.get<MenuRefresh>()), windows_(hosts.get<WindowHost>()),
          session_(hosts.get<tavrel::app::Session>()) {}

    // `slot`: 0 main, 1 second, 2 traits.
    void BoxplotClick(int slot);
    // The window, created on first use as a child of the main window.
    graphs::TBoxplotGraphForm& Window();

  private:
    WorkHost& work_;
    MenuRefresh& menus_;
    WindowHost& windows_;
    tavrel::app::Session& session_;
};
