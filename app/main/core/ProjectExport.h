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

    using CopyFn = std::function<bool(const std::string& from, const std::string& to)>;
    struct Outcome {
        bool projectWritten = false;
        bool listWritten = false;
        std::vector<std::string> copied; // destination paths, in slot order
        int failedSlot = -1;             // the slot whose copy failed
    };
    // Copies the green files, then writes the exported project (options
    // and sections of the source, the copied slots named by bare file
    // names, the others as the source stored them) and the file list. A
    // failed copy ends it before the project is written.
    Outcome run(bool overwrite, const CopyFn& copy) const;

    const std::array<ExportSlot, SlotTotal>& entries() const { return slots_; }

  private:
    std::string sourcePath_;
    std::string destination_;
    ProjectFile source_;
    std::array<ExportSlot, SlotTotal> slots_;
};

} // namespace tavrel::app
