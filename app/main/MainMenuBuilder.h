// Builds the main window's menu bar from the menu table: every menu,
// submenu, separator and command in the table's order, each command bound
// to the command its entry runs. A command without one says that it is not
// available in this version; no entry is left without an answer.
#pragma once

#include <QString>

#include <functional>
#include <map>

class QAction;
class QMenu;
class QMenuBar;

namespace tavrel::app {
class MainMenuCommands;
}

class MainMenuBuilder {
  public:
    struct Result {
        std::map<QString, QAction*> actions; // commands, and each menu's own action
        std::map<QString, QMenu*> menus;
    };

    // The entries run their commands on `commands`, which outlives the
    // menus; `notAvailable` answers the entries without a command.
    static Result Build(QMenuBar& bar, tavrel::app::MainMenuCommands& commands,
                        const std::function<void()>& notAvailable);
};
