// The main window's menu bar as one table: every menu, submenu, item and
// separator in its order, each entry holding its caption, the rule that
// enables it (EnabledMenuItems) and the command it runs. The window builds
// its menus from this table; tests walk it to reach every command.
#pragma once

#include "help/core/HelpTopics.h"
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tavrel::app {

enum class MenuEntryKind {
    Menu,      // a menu of the menu bar
    Submenu,   // a submenu of `parent`
    Item,      // a command
    Radio,     // a command in the menu's one radio group
    Separator, // a bar
};

class MainMenuCommands;
struct MenuState;

struct MainMenuEntry {
    std::string parent;   // the name of the menu holding the entry; empty for the menu bar
    std::string name;     // object name: the MenuState name of the entry (empty for a bar)
    std::string text;     // the caption, with its '&' accelerator
    std::string shortcut; // key sequence in portable text ("F7", "Shift+F10"); empty for none
    MenuEntryKind kind = MenuEntryKind::Item;
    std::optional<help::Topic> helpTopic; // the help topic of a menu of the menu bar
    // Enabled when the rule holds; without a rule, a menu marked
    // `enabledByItems` is enabled when any of its entries is, and any other
    // entry is left as the window has it (always enabled).
    std::function<bool(const MenuState&)> enabled;
    bool enabledByItems = false;
    // The command of an item; empty: "not available in this version".
    std::function<void(MainMenuCommands&)> run;
};

// The whole table, in menu-bar order and, within a menu, in display order.
const std::vector<MainMenuEntry>& MainMenuTable();

// The names of every command (items and radio items) of the table.
std::vector<std::string> MainMenuCommandNames();

// The entry of `name`, or null.
const MainMenuEntry* FindMainMenuEntry(const std::string& name);

} // namespace tavrel::app
