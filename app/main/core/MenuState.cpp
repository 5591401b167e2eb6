/*
 * Finds the enabled state of the commands by building the menu table itself over the given state,
 * then adds two controls that lie outside the menus.
 */
#include "main/core/MenuState.h"

#include "main/core/MainMenuTable.h"

namespace tavrel::app {

std::map<std::string, bool> EnabledMenuItems(const MenuState& s) {
    // Declared before the table so that it is destroyed after it, as AddMainMenuEntries requires.
    MainMenuContext context;
    context.state = s;
    CommandTable table;
    AddMainMenuEntries(table, context);
    std::map<std::string, bool> e = table.enabledStates();
    e["AppendResultsBtn"] = AppendResultsButtonEnabled(s);
    e["AddInEntry"] = AddInEntriesEnabled(s);
    return e;
}

bool AppendResultsButtonEnabled(const MenuState& s) {
    return s.open[5] && s.resultUnsaved;
}

bool AddInEntriesEnabled(const MenuState& s) {
    return s.open[0];
}

} // namespace tavrel::app
