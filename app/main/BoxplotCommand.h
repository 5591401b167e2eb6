// "Graph | Boxplot": the checks before the box plot, its set-up dialog, the
// descriptive title and showing the window modally.
#pragma once

#include "main/MenuRefresh.h"
#include "main/WorkHost.h"
#include "main/WindowHost.h"
#include "main/HostSet.h"

namespace graphs {
class TBoxplotGraphForm;
}

class BoxplotCommand {
  public:
    explicit BoxplotCommand(HostSet<WorkHost, MenuRefresh, WindowHost> hosts)
        : work_(hosts.get<WorkHost>()), menus_(hosts.get<MenuRefresh>()), windows_(hosts.get<WindowHost>()) {}

    // `slot`: 0 main, 1 second, 2 traits.
    void BoxplotClick(int slot);
    // The window, created on first use as a child of the main window.
    graphs::TBoxplotGraphForm& Window();

  private:
    WorkHost& work_;
    MenuRefresh& menus_;
    WindowHost& windows_;
};
