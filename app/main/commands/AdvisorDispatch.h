// The advisor's step dispatch: a step code names a command of the main menu
// table and the matrix it acts on; the command runs as its menu entry runs
// it.
#pragma once

#include <string>

class AnalysisCommandsHost;
class ModifyMenus;
class TAnalysisRunner;

namespace tavrel::app {
class CommandTable;
}

class AdvisorDispatch {
  public:
    AdvisorDispatch(const tavrel::app::CommandTable& menuCommands, TAnalysisRunner& runner,
                    AnalysisCommandsHost& commandsHost, ModifyMenus& modify)
        : menuCommands_(menuCommands), runner_(runner), commandsHost_(commandsHost), modify_(modify) {}

    // Starts the menu command of an advisor step code on the matrix its
    // hundreds name, exactly as the menu would; unlisted codes do nothing.
    void WizardTable(int code);
    // Runs the command of the menu table named `name`; false when the
    // table has no command of that name.
    bool RunMenuCommand(const std::string& name);

  private:
    const tavrel::app::CommandTable& menuCommands_;
    TAnalysisRunner& runner_;
    AnalysisCommandsHost& commandsHost_;
    ModifyMenus& modify_;
};
