// The record a running program keeps in its work folder of the saves it has
// under way. Every replacing write first writes a hidden temporary file
// beside its target (".Big.qel.Ux7C6F") and renames it into place; a
// program killed in between leaves that file behind. The record names each
// such file, with its device and inode, from the moment it is made until it
// is renamed or removed, and the record itself lives from the program's
// start to its orderly end. So the next start, which holds the work folder
// alone, knows both that the program before it ended abnormally and which
// leftovers are certainly its own: a file is removed only when it still has
// the very name, device and inode the record gives, and the shape of a
// temporary name. No other file, and no file of another program (which
// keeps its own record in its own work folder), is ever touched.
#pragma once

#include "tavrel/ReplacingFile.h"

#include <map>
#include <string>
#include <vector>

namespace tavrel::app {

class PendingSaves final : public ReplacingFile::Watcher {
  public:
    // The record's file in the work folder.
    static constexpr const char* RecordFile = "PendingSaves.lst";

    struct Recovery {
        // The program before did not reach its orderly end.
        bool abnormalEnd = false;
        // The temporary files of its interrupted saves, now removed.
        std::vector<std::string> removed;
        // Those that could not be removed (with the reason).
        std::vector<std::string> notRemoved;
    };

    PendingSaves() = default;
    ~PendingSaves() override; // the orderly end (see end())
    PendingSaves(const PendingSaves&) = delete;
    PendingSaves& operator=(const PendingSaves&) = delete;

    // What the program that last worked in `workFolder` left: whether it
    // ended abnormally, and its interrupted saves' temporary files, which
    // are removed. Call only while this program holds the work folder.
    static Recovery Recover(const std::string& workFolder);

    // Starts this program's record in `workFolder` and watches every
    // replacing write of the process. False when the record cannot be
    // written (the program then works on without one).
    bool begin(const std::string& workFolder);
    // The orderly end: stops watching and removes the record.
    void end();

    // Called by the replacing writes, one at a time.
    void made(const std::filesystem::path& temporary, dev_t device, ino_t inode) override;
    void gone(const std::filesystem::path& temporary) override;

  private:
    void append(const std::string& line);

    std::string recordPath_;
    int fd_ = -1;
    std::map<std::string, int> pending_; // temporary path -> how many times made and not gone
};

} // namespace tavrel::app
