// Path, folder and file helpers every part of the program uses: file names
// without folders or extensions, the program's folders and the folder a file
// dialog opens in, the guard against the program's own work-file names, the
// writable-folder probe, appending one file to another and the conversion of
// decimal and list separators in a whole text file.
//
// Paths are native (UTF-8 on Linux) with '/' as the separator; folders are
// held with a trailing separator.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tavrel::app {

class ProgressSink;

// The program's folders, each with a trailing separator (or empty).
struct AppFolders {
    std::string workFolder;      // work files, settings and options file
    std::string documentsFolder; // the user's documents folder + "Tavrel/"
    std::string lastFolder;      // settings key "Default Path"
    std::string userDataFolder;  // settings key "User Data Folder"
};

// `path` with the extension of its file name removed; a dot in a folder name
// is left alone.
std::string RemoveFileExt(std::string_view path);

// The file name without folder and extension; empty for an empty path.
std::string FileTitle(std::string_view path);

// The file name without its folder.
std::string ExtractFileName(std::string_view path);

// The file name without its folder, upper-cased, for names compared
// without regard to case.
std::string UpperFileName(std::string_view path);

// The folder of `path` with its trailing separator; empty when it has none.
std::string ExtractFilePath(std::string_view path);

// A path that names a place on some machine whatever the current folder:
// it begins with '/' or '\', or with a drive letter, a colon and a
// separator (a project written on Windows).
bool IsAbsolutePath(std::string_view path);

// `folder` with a trailing separator (unchanged when empty).
std::string IncludeTrailingSeparator(std::string_view folder);

// The last folder of `folders` becomes the folder of `path`.
void SetLastFolder(AppFolders& folders, std::string_view path);

// The last folder, else the user data folder, else the documents folder;
// a folder that does not exist is passed over.
std::string GetDefaultFolder(const AppFolders& folders);

// Where a file dialog for `path` starts: the folder of `path` when it has
// one that exists, else the default folder. Every start folder is picked
// here, so that none is a system folder the user never chose.
std::string FolderOfFile(const AppFolders& folders, std::string_view path);

std::string FirstListEntry(const std::vector<std::string>& list);
std::string FolderOfFirstEntry(const AppFolders& folders, const std::vector<std::string>& list);

std::string FileNameOfFirstEntry(const std::vector<std::string>& list);

// True when the file name of `path`, upper-cased, is one of the program's
// reserved work-file names (the names the user may not open or save under).
bool IsReservedWorkFileName(std::string_view path);

// True when the file name of `path`, exactly as written, is one of the work
// files a user might open by mistake and should copy instead: WORK.QEL,
// WORK2.QEL, WORK3.QEL, RESULT.TXT, GRAPHROW.GPH, GRAPHCOL.GPH.
bool IsReservedCopyName(std::string_view path);

// True when a new file can be created in `folder`. The probe never shows up
// under a name: it is an unnamed temporary file where the file system allows
// that, otherwise a uniquely named one removed at once.
bool IsFolderWritable(std::string_view folder);

// Result of CheckWorkFolder with the two flags the start-up message needs.
struct WorkFolderState {
    bool exists = false;
    bool writable = false;
};

// Tests the work folder of `folders`: false when it does not exist or
// cannot be written.
bool CheckWorkFolder(const AppFolders& folders, WorkFolderState& state);

// Appends the whole of `source` to `target` (created when missing). False
// on any open, read or write failure.
bool AppendFileRaw(const std::string& source, const std::string& target);

// Writes `text` to a file beside `path` and renames it into place, so a
// failed write never leaves the user's file half written. False on any
// failure (the old file, if any, is then untouched); `reason`, when given,
// then says why in the system's words ("No space left on device").
bool WriteFileReplacing(const std::string& path, std::string_view text, std::string* reason = nullptr);

// The first "." replaced by `decimal`, and the reverse.
std::string DotToLocalDecimal(std::string_view text, char decimal);
std::string LocalDecimalToDot(std::string_view text, char decimal);

// Rewrites a text file with the locale's separators replaced by '.' and ','
// (toDots) or the reverse. Progress goes to `progress`; false when the
// gauge cannot be had, the user cancels or the file cannot be read or
// replaced. The file is replaced through a temporary file in its folder, so
// a failed or cancelled conversion leaves it as it was.
bool ConvertFileSeparators(const std::string& file, bool toDots, char decimal, char list,
                           ProgressSink& progress);

// Blanks appended up to 12 characters / `width`; blanks in front up to
// `width`. A longer text is unchanged.
std::string PadName12(std::string_view text);
std::string PadRight(std::string_view text, std::size_t width);
std::string PadLeft(std::string_view text, std::size_t width);

// A result-file banner line: the text between runs of asterisks, at least
// 78 characters long; a long text is not cut.
std::string TitleBanner(std::string_view text);

} // namespace tavrel::app
