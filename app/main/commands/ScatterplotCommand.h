// "Graph | Scatterplot": the checks before the scatterplot window, its
// caption, and showing it modally.
#pragma once

#include "main/hosts/WorkHost.h"
#include "main/hosts/WindowHost.h"
#include "main/hosts/CommandGroups.h"
#include "main/hosts/HostSet.h"

namespace graphs {
class TScatterplotForm;
}

class ScatterplotCommand {
  public:
    explicit ScatterplotCommand(HostSet<WorkHost, WindowHost, CommandGroups, tavrel::app::Session> hosts)
        : work_(hosts.get<WorkHost>()), windows_(hosts.get<WindowHost>()),
          groups_(hosts.get<CommandGroups>()), session_(hosts.get<tavrel::app::Session>()) {}

    // `kind`: 0 main, 1 second, 2 traits, 3 main and second matrices.
    void ScatterplotsClick(int kind);
    // After the dominance-curve analysis: the curves of the dominance matrix
    // the analysis left in the work folder.
    void ShowDominanceCurves();
    // The window, created on first use as a child of the main window.
    graphs::TScatterplotForm& Window();

  private:
    WorkHost& work_;
    WindowHost& windows_;
    CommandGroups& groups_;
    tavrel::app::Session& session_;
};
