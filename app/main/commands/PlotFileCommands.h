// The main window's commands for two plot files: the NMS stress file (File
// > Open > NMS Scree Plot, Graph > NMS Scree Plot, its recent-list entry and
// the STRESS.STR that a scaling run leaves) and the distributions file (File
// > Open > Distributions Plot, its recent-list entry and the Distrib.gr of a
// distributions run). Each window is made on first use and lives with the
// main window.
#pragma once

#include "main/commands/DataFileWindowCommands.h"
#include "main/hosts/WorkHost.h"
#include "main/hosts/MenuRefresh.h"
#include "main/hosts/ProgramSettingsHost.h"
#include "main/hosts/WindowHost.h"
#include "main/hosts/HostSet.h"
#include <QString>

#include <memory>

class HelpCommands;

namespace graphs {
class TDistributionsPlotForm;
} // namespace graphs

class PlotFileCommands {
  public:
    explicit PlotFileCommands(
        HostSet<WorkHost, MenuRefresh, ProgramSettingsHost, WindowHost, tavrel::app::Session> hosts);
    ~PlotFileCommands();

    // The NMS scree plot: File > Open > NMS Scree Plot, Graph > NMS Scree
    // Plot, its recent-list entry and the STRESS.STR a scaling run leaves.
    DataFileWindowCommands& Stress() { return stress_; }

    graphs::TDistributionsPlotForm& DistributionsWindow();

    // ---- distributions plot ----
    // "Open Distributions File"; on OK the path is filed in the recent
    // list and becomes the window's file; true when a file was chosen.
    bool OpenADistributionsFile();
    // File > Open > Distributions Plot: the dialog, the work folder made
    // current, the window.
    void OpenDistributionsFileClick();
    // A recent-list entry.
    void ReopenDistributions(const QString& path);
    // After a distributions run: the window shows `path`.
    void ShowDistributions(const QString& path);

  private:
    void showDistributions();
    void help(const char* which);
    int run(class QDialog& d);

    WorkHost& work_;
    MenuRefresh& menus_;
    ProgramSettingsHost& program_;
    WindowHost& windows_;
    tavrel::app::Session& session_;
    std::unique_ptr<HelpCommands> help_;
    DataFileWindowCommands stress_;
    graphs::TDistributionsPlotForm* distributions_ = nullptr;
};
