// Exporting a project: the source project's data files copied into another
// folder and a copy of the project there that names them by bare file
// names. The exported project is the source project's own text (its options
// and every section) with only the six slots' "File" keys replaced, so the
// export carries what the source holds, not what happens to be open.
// Stored relative paths are taken in the source project's folder.
#pragma once

#include "main/core/ProjectFile.h"

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace tavrel::app {

enum class ExportMark { None, Green, Red };

struct ExportSlot {
    std::string stored;      // the "File" entry as the source holds it
    std::string source;      // that file resolved in the source's folder
    std::string destination; // destination folder + file name; empty: none
    bool exists = false;     // a file of that name is in the destination
};

class ProjectExport {
  public:
    static constexpr int SlotTotal = 6;
    // "Main:", "Second:", "Traits:", "Graph Row:", "Graph Col:", "Result:".
    static const char* rowHead(int slot);

    using ExistsFn = std::function<bool(const std::string&)>;

    // Reads the source project; false when it cannot be read.
    bool readSource(const std::string& projectPath);
    const std::string& sourcePath() const { return sourcePath_; }
    std::string sourceFolder() const;

    // The destination cells for `folder` (with trailing separator). False,
    // with the cells empty, when it is the source project's own folder.
    bool planDestinations(const std::string& folder, const ExistsFn& exists);

    ExportMark mark(int slot, bool overwrite) const;
    int copyCount(bool overwrite) const;

    // The exported project: destination + the source's file title + ".7prj".
    std::string exportedProjectPath() const;
    // The list of copied files: destination + source title + " project file list.txt".
    std::string listFilePath() const;

    // Copies `from` for the destination `to` into the file `writeTo` (a
    // hidden file beside `to`); a failure is reported in terms of `to`.
    using CopyFn =
        std::function<bool(const std::string& from, const std::string& to, const std::string& writeTo)>;
    struct Outcome {
        bool projectWritten = false;
        bool listWritten = false;
        std::vector<std::string> copied; // destination paths, in slot order
        int failedSlot = -1;             // the slot whose copy failed
        std::string reason;              // why the project was not written
    };
    // Copies the green files and writes the exported project (options and
    // sections of the source, the copied slots named by bare file names,
    // the others as the source stored them), each into a hidden file beside
    // its destination; only when all of them are written do they take their
    // names, then the file list is written. A failed copy or project write
    // removes what this export wrote and leaves the destination folder as
    // it was.
    Outcome run(bool overwrite, const CopyFn& copy) const;
    // The hidden file beside `destination` that an export writes first.
    static std::string stagedPath(const std::string& destination);

    const std::array<ExportSlot, SlotTotal>& entries() const { return slots_; }

  private:
    std::string sourcePath_;
    std::string destination_;
    ProjectFile source_;
    std::array<ExportSlot, SlotTotal> slots_;
};

} // namespace tavrel::app
