// The dendrogram file of the main window: File > Open > Dendrogram, its
// Reopen entry, the file a cluster analysis leaves, and Graph > Cluster
// Dendrogram, which shows the dendrogram window on that file.
#pragma once

#include "main/hosts/WorkHost.h"
#include "main/hosts/MenuRefresh.h"
#include "main/hosts/ProgramSettingsHost.h"
#include "main/hosts/WindowHost.h"
#include "main/hosts/HostSet.h"
#include <QString>

class DendrogramCommands {
  public:
    explicit DendrogramCommands(
        HostSet<WorkHost, MenuRefresh, ProgramSettingsHost, WindowHost, tavrel::app::Session> hosts)
        : work_(hosts.get<WorkHost>()), menus_(hosts.get<MenuRefresh>()),
          program_(hosts.get<ProgramSettingsHost>()), windows_(hosts.get<WindowHost>()),
          session_(hosts.get<tavrel::app::Session>()) {}

    // The current file: the top of the dendrogram history, the menus
    // renewed and the project marked changed.
    void OpenDendrogram(const QString& path);
    // The file a clustering run left in the work folder becomes the current
    // file, menus renewed and the project marked changed. A work file is
    // nothing the user chose: it joins no history and leaves the default
    // folder, where the window's file dialogs start, alone.
    void TakeUpRunDendrogram(const QString& path);
    // The "Open Dendrogram File" dialog; true when a file was chosen.
    bool OpenADendrogram();
    // File > Open > Dendrogram: choose a file, then show it.
    void DendrogramOpenClick();
    // Graph > Cluster Dendrogram.
    void ClusterDendogramClick();

  private:
    WorkHost& work_;
    MenuRefresh& menus_;
    ProgramSettingsHost& program_;
    WindowHost& windows_;
    tavrel::app::Session& session_;
};
