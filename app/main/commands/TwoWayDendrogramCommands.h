// The two-way dendrogram file of the main window (File > Open > Two Way
// Dendrogram, its Reopen entry, the file a two-way cluster analysis
// leaves), Graph > Two-way Cluster Dendrogram, and Graph > Ordered Main
// Matrix, which shows the main matrix as a heat map in the order of the
// open graph files.
#pragma once

#include "main/hosts/MenuRefresh.h"
#include "main/hosts/ProgramSettingsHost.h"
#include "main/hosts/WindowHost.h"
#include "main/hosts/HostSet.h"
#include <QString>

class TwoWayDendrogramCommands {
  public:
    explicit TwoWayDendrogramCommands(
        HostSet<MenuRefresh, ProgramSettingsHost, WindowHost, tavrel::app::Session> hosts)
        : menus_(hosts.get<MenuRefresh>()), program_(hosts.get<ProgramSettingsHost>()),
          windows_(hosts.get<WindowHost>()), session_(hosts.get<tavrel::app::Session>()) {}

    // The current two-way file: top of its history, menus renewed.
    void OpenTwoWayDendrogram(const QString& path);
    // The file a two-way clustering run left in the work folder becomes
    // the current file; like every work file it joins no history and leaves
    // the default folder alone.
    void TakeUpRunTwoWayDendrogram(const QString& path);
    // The "Open Two Way Dendrogram File" dialog; true when a file was chosen.
    bool OpenATwoWayDendrogram();
    void TwoWayOpenClick();
    void TwoWayDendrogramClick();
    void OrderedMainMatrixClick();

  private:
    MenuRefresh& menus_;
    ProgramSettingsHost& program_;
    WindowHost& windows_;
    tavrel::app::Session& session_;
};
