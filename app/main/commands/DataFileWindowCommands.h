// The main window's commands for a graph window that shows one data file
// (the species-area curves and the NMS scree plot): the File menu's open
// command, the Graph menu's window command, the recent-list entry, and the
// file a run leaves in the work folder. The window is made on first use and
// lives with the main window, so its rows and range stay between shows.
#pragma once

#include "main/hosts/HostSet.h"
#include "main/hosts/MenuRefresh.h"
#include "main/hosts/ProgramSettingsHost.h"
#include "main/hosts/WindowHost.h"
#include "main/hosts/WorkHost.h"

#include <QString>

class QWidget;

namespace graphs {
class DataFileGraphWindow;
}

class DataFileWindowCommands {
  public:
    using Hosts = HostSet<WorkHost, MenuRefresh, ProgramSettingsHost, WindowHost, tavrel::app::Session>;

    // What sets one kind of window apart.
    struct Kind {
        const char* history;   // the recent list's key in the settings
        int fileIndex;         // its entry of the graph windows' files
        int recentKind;        // its recent-list menu
        const char* openTitle; // the open dialog's caption
        const char* filter;    // and its file types
        graphs::DataFileGraphWindow* (*make)(tavrel::app::Session& session, QWidget* parent);
    };

    DataFileWindowCommands(Hosts hosts, const Kind& kind);
    virtual ~DataFileWindowCommands();

    graphs::DataFileGraphWindow& Window();

    // The current file becomes `path`: top of the recent list, the window
    // empty until its next show, menus updated, project modified.
    void Open(const QString& path);
    // The open dialog; true when a file was chosen.
    bool OpenAFile();
    // File > Open: the dialog, then the window.
    void OpenClick();
    // Graph menu: shows the window, when it has a file.
    void ShowClick();
    // A recent-list entry: the file, then the window.
    void ReopenClick(const QString& path);
    // After a run: the work folder's file is current and the window reads
    // it at its next show.
    void SetFile(const QString& path);

  private:
    void show();

    WorkHost& work_;
    MenuRefresh& menus_;
    ProgramSettingsHost& program_;
    WindowHost& windows_;
    tavrel::app::Session& session_;
    const Kind& kind_;
    graphs::DataFileGraphWindow* window_ = nullptr;
    // Size and time of writing of the file when the window last showed it.
    QString shownStamp_;
};
