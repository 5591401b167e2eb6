// The folders the program settles on at start-up, and the first-start
// filling of the documents folder. Window-free; the drive kind and the
// writable test come in as functions so that tests can fix them.
#pragma once

#include "platform/SystemSeams.h"

#include <functional>
#include <string>

namespace tavrel::app {

struct StartupFolderChoice {
    std::string workFolder;       // with a trailing '/'
    std::string batchFolder;      // with a trailing '/'
    bool startFolderUsed = false; // the folder current at start became the work folder
};

// The work folder: the folder current at start when it lies on a removable
// or network drive, is not the program folder and is writable; otherwise
// the per-user data folder. The batch folder is the work folder's "Batch/"
// in the first case and the documents folder's "Batch/" in the second.
StartupFolderChoice ChooseWorkFolder(const std::string& currentFolder, const std::string& programFolder,
                                     const std::string& userDataFolder, const std::string& documentsFolder,
                                     const std::function<platform::DriveKind(const std::string&)>& driveKind,
                                     const std::function<bool(const std::string&)>& writable);

// Copies every regular file of `sourceFolder` into documents + "Example
// Data/", keeping the files' dates, when that folder does not exist yet;
// a user who later removes or edits the examples is never overruled.
// Returns the number of files copied (0 when nothing was to be done or the
// source is missing); -1 when the folder could not be made.
int CopyExampleDataOnce(const std::string& sourceFolder, const std::string& documentsFolder);

// The add-in modules that come with the program: when the documents
// folder's "Add-In Modules" lacks packtest7.so and the program folder's
// "Add-In Modules" has it, every regular file of the latter is copied into
// the former (made when missing), keeping the files' dates; files the user
// already has there are left alone. Returns the number of files copied;
// -1 when the folder could not be made.
int CopyAddInModulesOnce(const std::string& programFolder, const std::string& documentsFolder);

// Creates `folder` (and its parents) when missing; false when it cannot.
bool EnsureFolder(const std::string& folder);

} // namespace tavrel::app
