// Recent-file lists: full paths, newest first, one list per history kind
// (the six slots, projects, the graph files) plus the lists of set-up dialogs
// that have no menu.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tavrel::app {

struct AppFolders;

// History kinds; 0..5 are the slot numbers.
enum RecentKind : int {
    RecentProject = -2,
    RecentNoMenu = -1,
    RecentDendrogram = 6,
    RecentTwoWayDendrogram = 7,
    RecentSpeciesAreaCurves = 8,
    RecentNmsScree = 9,
    RecentDistributions = 10,
};

using RecentList = std::vector<std::string>;

// Adds `path` at the top of `list`. An entry equal to the path moves to the
// top; otherwise, when the list already holds more than `maximum` entries,
// its last entry is dropped first. Lists with a menu (kind other than -1)
// also make the path's folder the last folder of `folders`, unless the path
// names a floppy drive (A: or B:). Paths are compared exactly: on this
// system two spellings that differ in case are two files.
void AddToRecentList(AppFolders& folders, int kind, RecentList& list, std::string_view path,
                     std::size_t maximum);
// The same for a list without a menu (a dialog's history): the last folder
// stays as it is.
void AddToHistoryList(RecentList& list, std::string_view path, std::size_t maximum);

// Drops, from the end, every entry whose file does not exist or that is a
// Lotus WK1 file.
void PruneRecentList(RecentList& list, const std::function<bool(const std::string&)>& exists);

// The default existence test for PruneRecentList.
bool RecentFileExists(const std::string& path);

// PruneRecentList, then entries beyond `maximum` dropped: what the Reopen
// menu of a kind shows.
void TrimRecentListForMenu(RecentList& list, std::size_t maximum,
                           const std::function<bool(const std::string&)>& exists = RecentFileExists);

// Accelerator key of menu entry n (0-based): 1..9, then A, B, C ...
char RecentMenuKey(std::size_t n);

} // namespace tavrel::app
