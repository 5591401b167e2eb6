// Builds the main window's menu bar from the menu table: every menu,
// submenu, separator and command in the table's order, each command bound
// to its handler by name. A command without a handler says that it is not
// available in this version; no entry is left without an answer.
#pragma once

#include <QString>

#include <functional>
#include <map>
#include <string>

class QAction;
class QMenu;
class QMenuBar;

class MainMenuBuilder {
  public:
    using Handlers = std::map<std::string, std::function<void()>>;

    struct Result {
        std::map<QString, QAction*> actions; // commands, and each menu's own action
        std::map<QString, QMenu*> menus;
    };

    // `notAvailable` answers the commands that `handlers` lacks.
    static Result Build(QMenuBar& bar, const Handlers& handlers, const std::function<void()>& notAvailable);
};
