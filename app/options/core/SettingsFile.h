// Reading and writing the program's part of the settings file TAVREL7.ini
// and the settings part of project files. Every key is read with the
// factory value of its field as default, so a missing file, section or key
// gives factory values without an error.
//
// Recent-file lists are stored one entry per line as "File<n>=<full path>"
// with n from 0, newest first. Keeping the path in the value (not in the
// key name) matters: key names compare without regard to case, so two paths
// that differ only in case would merge, and a path holding '=' or starting
// with '[' would not survive as a key. Older files that kept the path as the
// key ("<path>=H<n>") are still read.
#pragma once

#include "matrix/core/TChildParams.h"
#include "base/core/IniFile.h"
#include "options/core/SettingsRecords.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tavrel::app {

// The placement sections of the eleven graph windows, in GraphWindowIndex
// order.
const std::vector<std::string>& GraphWindowSections();

// The 33 history sections of the set-up and graph dialogs, in file order.
const std::vector<std::string>& DialogHistorySections();

// A stored path on drive A: is not remembered; only paths that really begin
// with a drive letter are concerned.
bool IsDriveAPath(std::string_view path);

void readHistorySection(const IniFile& ini, std::string_view section, std::vector<std::string>& list);
// Erases the section, then writes every entry.
void writeHistorySection(IniFile& ini, std::string_view section, const std::vector<std::string>& list);

// The default geometry of the main window on a screen, and of the six slot
// windows in a client area, as a first start uses them.
WindowPlace DefaultMainWindowPlace(AreaSize screen);

// Section "Tavrel Options", the main window, the six slot sections (into
// `slots`, defaults from `client`), the eleven graph windows, "Print
// Preview", "Wizard", "More Info Window", the fonts, "Project History",
// "Module History", "Animated GIF" and "Excel Simple Import".
void readProgramSettings(const IniFile& ini, ProgramSettings& settings,
                         std::array<TChildParams, SlotCount>& slots, AreaSize screen, AreaSize client);
// The same sections in the same order. Slot paths on drive A: are emptied in
// the records before they are written.
void writeProgramSettings(IniFile& ini, const ProgramSettings& settings,
                          std::array<TChildParams, SlotCount>& slots);

// The settings a user changes in passing and must not lose to a program
// that is killed: every "Don't show this message any more" switch and every
// recent-file list (projects, modules, the slots' and the dialogs'). They
// are written with the same keys as the full write at exit.
void writeSwitchesAndRecentLists(IniFile& ini, const ProgramSettings& settings, const SharedSettings& shared,
                                 const std::array<TChildParams, SlotCount>& slots);

// The shared part after the graph sections: "Folders", "Jpg", "Tif",
// "Matrix Format", "Delete Filters", the slot histories, the graph-window
// files and the dialog histories, "Vectors", "Graphs", "Envelope Curves",
// "Group Variables", "Batch Set" and "New Project". `documentsFolder` is the
// default of both folders; a user data folder that no longer exists and a
// graph-window file that no longer exists are not kept.
void readFoldersSection(const IniFile& ini, SharedSettings& shared,
                        std::array<TChildParams, SlotCount>& slots, const std::string& documentsFolder,
                        const std::function<bool(const std::string&)>& folderExists,
                        const std::function<bool(const std::string&)>& fileExists);
void writeFoldersSection(IniFile& ini, SharedSettings& shared,
                         const std::array<TChildParams, SlotCount>& slots);

// Key "File" of each slot's " Window" section into the slot's path.
void readWindowFiles(const IniFile& ini, std::array<TChildParams, SlotCount>& slots);
// Key "File" of each slot's " Window" section, after the drive A rule.
void writeWindowFiles(IniFile& ini, std::array<TChildParams, SlotCount>& slots);

// The settings part of a project file, behind its options part (the
// file's text before the first section, which is left as it is): the slot
// files, then the shared part. The graph sections belong between the two
// and are the caller's.
// The window places a project carries: each slot window's place (beside
// its "File" key) and the placement sections of the other windows. A
// project without them (written before they were kept) leaves the places in
// force alone.
void writeProjectPlaces(IniFile& ini, const std::array<TChildParams, SlotCount>& slots,
                        const WindowPlaces& places);
void readProjectPlaces(const IniFile& ini, std::array<TChildParams, SlotCount>& slots, WindowPlaces& places,
                       AreaSize screen);
void writeProjectSettings(IniFile& ini, SharedSettings& shared, std::array<TChildParams, SlotCount>& slots);

// The graph windows' files that lie in the work folder are rewritten by the
// next run of their analysis, whatever data it has. A project records, with
// each such file, its size and time of writing; opened later, a file that
// no longer matches is another run's picture, and its window's file is let
// go. Returns the indices of the files let go (0 dendrogram, 1 two-way
// dendrogram, 2 species-area curves, 3 NMS scree plot).
void writeGraphFileStamps(IniFile& ini, const SharedSettings& shared, const std::string& workFolder);
std::vector<int> dropReplacedGraphFiles(const IniFile& ini, SharedSettings& shared,
                                        const std::string& workFolder);
// The indices of the graph windows' files that lie in the work folder: a
// project names them, but cannot keep them from the next run.
std::vector<int> graphFilesInWorkFolder(const SharedSettings& shared, const std::string& workFolder);
void readProjectSettings(const IniFile& ini, SharedSettings& shared,
                         std::array<TChildParams, SlotCount>& slots, const std::string& documentsFolder,
                         const std::function<bool(const std::string&)>& folderExists,
                         const std::function<bool(const std::string&)>& fileExists);

} // namespace tavrel::app
