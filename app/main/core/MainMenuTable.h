// The main window's menu bar as a command table: every menu, submenu, item
// and separator in its order, each entry holding its caption, its keys, the
// rule that enables it and the command it runs. The window builds its menus
// from the table (CommandActions); tests walk it to reach every command.
#pragma once

#include "base/core/CommandTable.h"
#include "main/core/MenuState.h"

#include <string>
#include <vector>

namespace tavrel::app {

class MainMenuCommands;

// What the entries' rules read and their commands run on. The window keeps
// `state` current before each enabling pass; without `commands` the
// entries run nothing.
struct MainMenuContext {
    MenuState state;
    MainMenuCommands* commands = nullptr;
};

// Adds the whole menu bar to `table`, in menu-bar order and, within a menu,
// in display order; `context` outlives the table.
void AddMainMenuEntries(CommandTable& table, MainMenuContext& context);

// The table over a context without commands, for the entries themselves.
const CommandTable& MainMenuTable();

// The names of every command (items and radio items) of the table.
std::vector<std::string> MainMenuCommandNames();

// The entry of `name`, or null.
const Command* FindMainMenuEntry(const std::string& name);

} // namespace tavrel::app
