// The program state the main window's menus follow, and the rule that turns
// it into the enabled menu items. Window-free so that the whole rule can be
// checked over many slot states.
#pragma once

#include <map>
#include <string>

namespace tavrel::app {

// The slot part of the per-slot menu item names ("Open" + key, "Close" +
// key, ...), by slot.
inline constexpr const char* MenuSlotKeys[6] = {"Main", "Second", "Traits", "GraphRow", "GraphCol", "Result"};
// The Reopen submenus' names by position; 1 is the separator.
inline constexpr const char* ReopenMenuKeys[13] = {"ReopenProject",      "",
                                                   "ReopenMain",         "ReopenSecond",
                                                   "ReopenTraits",       "ReopenGraphRow",
                                                   "ReopenGraphCol",     "ReopenResult",
                                                   "ReopenDendrogram",   "ReopenTwoWay",
                                                   "ReopenSpeciesArea",  "ReopenScree",
                                                   "ReopenDistributions"};

struct MenuState {
    bool open[6] = {};          // a window shows slot 0..5
    bool editing[3] = {};       // matrix slot in edit mode
    bool errors[3] = {};        // matrix slot's error list has entries
    bool resultUnsaved = false; // RESULT.TXT freshly shown in the result window
    bool resultChanged = false; // the user changed the result text
    bool project = false;
    bool projectIsV6 = false; // the project file ends in ".prj"
    bool batchRecording = false;
    bool printer = false;
    bool anyChild = false;     // the main window has at least one child window
    int historyCount[13] = {}; // Reopen positions 0..12 (1 is the separator)
    bool dendrogramKnown = false, twoWayKnown = false, speciesAreaKnown = false, stressKnown = false;
    bool stressChartPicture = false;
    int addIns = 0;
    int graphFilesChoice = 2; // the Window menu's graph files: 0 row only, 1 column only, 2 both
};

// Enabled state by menu item name (the QAction object names of the main
// window), from the rules of the menu table's entries. Items not listed
// are always enabled.
std::map<std::string, bool> EnabledMenuItems(const MenuState& s);
// Beside the menus: the status bar's "F4 Append Results" button and the
// Tools menu's add-in entries.
bool AppendResultsButtonEnabled(const MenuState& s);
bool AddInEntriesEnabled(const MenuState& s);

} // namespace tavrel::app
