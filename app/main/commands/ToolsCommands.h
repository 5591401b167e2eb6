// The Tools menu's folder commands: the Getting Started booklet, the four
// folders shown in the file manager, and the choice of the user data
// folder.
#pragma once

#include "main/hosts/ProgramSettingsHost.h"
#include "base/core/FileUtils.h"
#include <QString>

class ToolsCommands {
  public:
    // The folder commands show and set the given folders.
    ToolsCommands(ProgramSettingsHost& program, tavrel::app::AppFolders& folders)
        : program_(program), folders_(folders) {}

    // "View Getting Started &Booklet": the booklet beside the program, or
    // its page on the maker's site when it cannot be opened here.
    void ViewUsersBookletClick();
    // Opens `folder` in the file manager; says so when that fails.
    void ViewFolder(const QString& folder);
    void ViewWorkFolderClick();
    void ViewDefaultFolderClick();
    void ViewUserDataFolderClick();
    void ViewProgramFolderClick();
    // "&Set User Data Folder": the chosen folder becomes both the user data
    // folder and the default folder.
    void SetUserDataFolderClick();

  private:
    ProgramSettingsHost& program_;
    tavrel::app::AppFolders& folders_;
};
