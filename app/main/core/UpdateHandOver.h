// The hand-over file the software-update check leaves in the work folder
// for the updater (QelUpdate.txt), as the next start reads it: line 1 the
// version being installed, line 2 the downloaded archive. Reading and the
// clean-up are window-free; the main window asks the questions.
#pragma once

#include <string>

namespace tavrel::app {

struct UpdateHandOver {
    bool opened = false;          // false: the file exists but cannot be read
    std::string installedVersion; // line 1, without its line end
    std::string archivePath;      // line 2, without its line end
};

// Reads the first two lines (CR LF or LF); missing lines stay empty.
UpdateHandOver ReadUpdateHandOver(const std::string& path);

// Whether `archivePath` may be deleted as the downloaded archive: it must
// name a regular file (or a link, which alone goes) directly inside
// `workFolder`, where the update check puts it. An empty line, a folder or
// a path elsewhere is refused: the line comes from a file anyone who can
// write the work folder can change, and must never steer a deletion to
// other files.
bool IsUpdateArchiveDeletable(const std::string& archivePath, const std::string& workFolder);

// Deletes the hand-over file and, when IsUpdateArchiveDeletable allows it,
// the archive (one file, never a folder). Returns true when the hand-over
// file is gone afterwards.
bool RemoveUpdateFiles(const std::string& handOverPath, const UpdateHandOver& handOver,
                       const std::string& workFolder);

} // namespace tavrel::app
