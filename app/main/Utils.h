// The file and entry services of the program that talk to the user: the
// message boxes of the reserved-name, file-in-use and entry checks, file
// access errors, appending files, separator conversion with the gauge, the
// Reopen and add-in menus, desktop opening, the writable-file test and the
// graph-file dimensions. Window-free parts live in main/core.
#pragma once

#include "base/core/EntryChecks.h"
#include "base/core/RecentFileList.h"

#include <QString>
#include <functional>
#include <string>

class QMenu;
class QWidget;

namespace tavrel::app {

class ProgressSink;

// The user's separators, from the locale in force (QLocale()).
char LocaleDecimalSeparator();
char LocaleListSeparator();
NumberSeparators LocaleSeparators();

std::string DotToLocalDecimal(std::string_view text);
std::string LocalDecimalToDot(std::string_view text);

// ---- Guards -----------------------------------------------------------------

// 1 when the file name is no reserved work-file name; otherwise asks
// whether to pick another file and returns 6 (Yes) or 2 (Cancel).
int CheckReservedFileName(const QString& path);

// Save As of a slot, as the main window runs it; set by the main window.
std::function<bool(int slot)>& SaveSlotAsHook();

// 0 when the file name is none of the work files a user might open by
// mistake; otherwise offers to copy it to another file (through Save As of
// `slot`) and returns 1.
int ReservedFileNameMsg(const QString& path, int slot);

// 1 when no slot holds `path`; otherwise asks whether to select another file
// and returns 6 (Yes) or 2 (Cancel).
int IsFileInUse(const QString& path);

// ---- Messages -------------------------------------------------------------

void FileAccessError(const QString& file);
void FileAccessErrorCsvHint(const QString& file);
// `column`: 0-based position among the second matrix's column names.
void TooManyCategoriesMsg(int column);

// ---- Files ------------------------------------------------------------------

// Appends `source` to `target`; on failure "Could not append" and false.
bool AppendFile(const QString& source, const QString& target);

// Writes a text window's text as the file's bytes (Windows-1252) through a
// temporary file in the target's folder; tells the user when it fails.
bool WriteTextReplacing(const QString& path, const QString& text);

// True when the file may not be used: it is read-only, or another program
// holds a lock on it and the user does not retry.
bool CheckFileWritable(const QString& file);

bool ConvertFileToDotSeparators(const QString& file, ProgressSink& progress);
bool ConvertFileToLocalSeparators(const QString& file, ProgressSink& progress);

// Point and axis counts of a graph file; "File access error " when it
// cannot be opened.
bool GetGraphFileDimensions(const QString& path, long& points, int& axes);

// ---- Recent files and menus ---------------------------------------------

// The settings that shape the Reopen menus ("ReopenMaxFiles",
// "ReopenFilePaths").
struct ReopenSettings {
    int maxFiles = 8;
    bool showPaths = true;
};
ReopenSettings& ReopenOptions();

// The Reopen submenu entry of each kind and its click handler; the main
// window registers them.
std::function<QMenu*(int kind)>& ReopenMenuHook();
std::function<void(int kind, const QString& path)>& ReopenClickHook();

void AddToRecentList(int kind, RecentList& list, const QString& path);
void BuildReopenMenu(int kind, RecentList& list);

// The add-in entries after "RemoveModule" in the Tools menu.
RecentList& AddInModuleList();
void BuildAddInMenu(QMenu* toolsMenu, const std::function<void(int)>& onClick);

// ---- Entry validation -------------------------------------------------------

bool CheckRealEdit(const QString& text, bool blankAllowed, float minimum, float maximum);
bool CheckIntegerEdit(const QString& text, long long minimum, long long maximum, bool blankAllowed);
bool CheckNotBlank(QString& text);

// ---- Desktop ------------------------------------------------------------------

void ExploreWeb(QWidget* window, const QString& document);
void ShellOpen(const QString& file);

// Available physical memory in bytes.
std::uint64_t GetAvailPhysMemory();

} // namespace tavrel::app
