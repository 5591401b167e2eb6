// "Graphs | Scatterplot Matrix": the checks that come before its set-up
// dialog (matching rows for the main and second matrices together, at
// least three quantitative variables), the set-up, the descriptive title
// and the window.
#pragma once

#include "main/hosts/WorkHost.h"
#include "main/hosts/WindowHost.h"
#include "main/hosts/CommandGroups.h"
#include "main/hosts/HostSet.h"

namespace graphs {
class TScatterMatrixForm;
}

class ScatterplotMatrixCommand {
  public:
    explicit ScatterplotMatrixCommand(
        HostSet<WorkHost, WindowHost, CommandGroups, tavrel::app::Session> hosts)
        : work_(hosts.get<WorkHost>()), windows_(hosts.get<WindowHost>()),
          groups_(hosts.get<CommandGroups>()), session_(hosts.get<tavrel::app::Session>()) {}

    // `kind`: 0 main, 1 second, 2 traits, 3 main and second matrices.
    void ScatterplotMatrixClick(int kind);
    // The quantitative ("Q") columns that the kind plots.
    static int QuantitativeColumns(tavrel::app::Session& session, int kind);
    // The window, created on first use as a child of the main window.
    graphs::TScatterMatrixForm& Window();

  private:
    WorkHost& work_;
    WindowHost& windows_;
    CommandGroups& groups_;
    tavrel::app::Session& session_;
};
