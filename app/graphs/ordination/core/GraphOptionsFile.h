// The "Graph Options" section of the two-dimensional ordination graph with
// its 13 fonts and the customised toolbar ("ToolBar Buttons"), as stored in
// the settings file and in the graph option files (.op2) that "Open
// Preferences" and "Save Preferences As" read and write.
#pragma once

#include "graphs/common/core/TGraphOptions.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tavrel::app {
class IniFile;
}

namespace graphs {

inline constexpr const char* kGraphOptionsSection = "Graph Options";
inline constexpr const char* kToolBarSection = "ToolBar Buttons";

// The maximized toolbar (fixed), the factory customized toolbar, and the
// user's customized toolbar (kept for the run).
const std::vector<int>& FullToolBarList();
const std::vector<int>& DefaultToolBarList();
std::vector<int>& CustomToolBarList();

// Reads the section into the given records; a key that is missing, not a
// number, or a table index out of range takes its factory value. The one
// record field that no file stores keeps its value.
void readGraphOptionsSection(const tavrel::app::IniFile& ini, TGraphOptions& options,
                             TGraphOptionExtras& extras, GraphFontArray& fonts);
void writeGraphOptionsSection(tavrel::app::IniFile& ini, const TGraphOptions& options,
                              const TGraphOptionExtras& extras, const GraphFontArray& fonts);

// The toolbar list: the item numbers of keys "0", "1", ... in key order;
// an empty or missing section gives the factory list. Numbers outside 0..24
// are dropped.
std::vector<int> readToolBarSection(const tavrel::app::IniFile& ini);
// Erases the section, then writes every item.
void writeToolBarSection(tavrel::app::IniFile& ini, const std::vector<int>& items);

struct GraphState;

// Reads the section, the fonts and the toolbar of an option file into the
// state's preferences (graph options, their extras, the graph fonts) and
// CustomToolBarList(), and refills the state's shade table; a file that
// cannot be read gives the factory values and false.
bool ReadGraphOptions(GraphState& state, const std::string& path);
// Writes them into the file, keeping its other sections; false on failure,
// and `reason`, when given, then says why in the system's words.
bool WriteGraphOptions(const GraphState& state, const std::string& path, std::string* reason = nullptr);

} // namespace graphs
