#include "main/core/MenuState.h"

#include "main/core/MainMenuTable.h"

namespace tavrel::app {
std::map<std::string, bool> EnabledMenuItems(const MenuState& s) {
    std::map<std::string, bool> e;
    // From the last entry back, so that a menu enabled by its entries finds
    // them, submenus included, already decided; an entry without a rule
    // counts as enabled there.
    std::map<std::string, bool> anyEntry;
    const std::vector<MainMenuEntry>& table = MainMenuTable();
    for (auto it = table.rbegin(); it != table.rend(); ++it) {
        if (it->kind == MenuEntryKind::Separator)
            continue;
        bool on = true;
        if (it->enabled)
            on = e[it->name] = it->enabled(s);
        else if (it->enabledByItems)
            on = e[it->name] = anyEntry[it->name];
        if (on)
            anyEntry[it->parent] = true;
    }
    // Beside the menus: the status bar's Append Results button and the
    // Tools menu's add-in entries.
    e["AppendResultsBtn"] = s.open[5] && s.resultUnsaved;
    e["AddInEntry"] = s.open[0];
    return e;
}

} // namespace tavrel::app
