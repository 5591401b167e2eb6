// The main window's species-area commands: the open command of the File
// menu, the Graph menu's window command, the recent-list entry, and the
// file that a run of accumcurves7 leaves. The window is made on first use
// and lives with the main window, so its rows and range stay between shows.
#pragma once

#include "main/hosts/WorkHost.h"
#include "main/hosts/MenuRefresh.h"
#include "main/hosts/ProgramSettingsHost.h"
#include "main/hosts/WindowHost.h"
#include "main/hosts/HostSet.h"
#include <QString>

#include <memory>

namespace graphs {
class TSpeciesCurvesGraphForm;
}

class SpeciesAreaCommands {
  public:
    explicit SpeciesAreaCommands(
        HostSet<WorkHost, MenuRefresh, ProgramSettingsHost, WindowHost, tavrel::app::Session> hosts);
    ~SpeciesAreaCommands();

    graphs::TSpeciesCurvesGraphForm& Window();

    // The current file becomes `path`: top of the recent list, the window
    // empty until its next show, menus updated, project modified.
    void OpenSpeciesAreaCurves(const QString& path);
    // The open dialog; true when a file was chosen.
    bool OpenASpeciesAreaCurves();
    // File > Open > Species-Area Curves: the dialog, then the window.
    void SpeciesAreaCurvesOpenClick();
    // Graph > Species-Area Curves: shows the window.
    void SpeciesAreaCurvesClick();
    // A recent-list entry: the file, then the window.
    void ReopenClick(const QString& path);
    // After a run of accumcurves7: the work folder's file is current and the
    // window reads it at its next show.
    void SetSpeciesAreaFile(const QString& path);

  private:
    void ShowWindow();
    const QString& fileName();

    WorkHost& work_;
    MenuRefresh& menus_;
    ProgramSettingsHost& program_;
    WindowHost& windows_;
    tavrel::app::Session& session_;
    graphs::TSpeciesCurvesGraphForm* window_ = nullptr;
};
