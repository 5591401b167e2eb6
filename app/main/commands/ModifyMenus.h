// The main window's Modify Data commands, made on first use, and the Delete
// Rows submenus, whose opening chooses the filtered deletion's matrix.
#pragma once

#include <QString>

#include <map>
#include <memory>

class AnalysisCommandsHost;
class ModifyCommands;
class QMenu;
class SlotGuard;
class TAnalysisRunner;

class ModifyMenus {
  public:
    ModifyMenus(TAnalysisRunner& runner, SlotGuard& slotGuard, AnalysisCommandsHost& host);
    ~ModifyMenus();

    ModifyCommands& commands();
    // Each Delete Rows submenu of `menus` (by object name) sets the
    // deletion's matrix when it opens.
    void connectDeleteRowsMenus(const std::map<QString, QMenu*>& menus);

  private:
    TAnalysisRunner& runner_;
    SlotGuard& slotGuard_;
    AnalysisCommandsHost& host_;
    std::unique_ptr<ModifyCommands> commands_;
};
