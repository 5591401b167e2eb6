#include "main/core/ProjectExport.h"

#include "base/core/FileUtils.h"
#include "options/core/OptionsTextFolders.h"

#include <algorithm>
#include <filesystem>
#include <utility>

namespace tavrel::app {

namespace {

constexpr const char* kExportHeads[ProjectExport::SlotTotal] = {
    "Main:", "Second:", "Traits:", "Graph Row:", "Graph Col:", "Result:"};
constexpr const char* kSections[ProjectExport::SlotTotal] = {"Main Window", "Second Window", "Traits Window",
                                                             "Row Window",  "Column Window", "Result Window"};

std::string nameOnly(std::string_view path) {
    const std::size_t cut = path.find_last_of("/\\");
    return std::string(cut == std::string_view::npos ? path : path.substr(cut + 1));
}

// Section names compare without regard to case, as the INI files do.
bool isSlotSection(std::string_view section) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    return std::any_of(std::begin(kSections), std::end(kSections), [&](std::string_view slot) {
        return slot.size() == section.size() &&
               std::equal(slot.begin(), slot.end(), section.begin(),
                          [&](char a, char b) { return lower(a) == lower(b); });
    });
}

std::string titleOf(std::string_view path) {
    std::string name = nameOnly(path);
    const std::size_t dot = name.find_last_of('.');
    if (dot != std::string::npos && dot > 0)
        name.erase(dot);
    return name;
}

std::string slashEnded(std::string folder) {
    if (!folder.empty() && folder.back() != '/')
        folder += '/';
    return folder;
}

std::string canonicalFolder(const std::string& folder) {
    std::error_code ec;
    const std::filesystem::path p = std::filesystem::weakly_canonical(std::filesystem::path(folder), ec);
    return slashEnded((ec ? std::filesystem::path(folder) : p).lexically_normal().string());
}

} // namespace

const char* ProjectExport::rowHead(int slot) {
    return slot >= 0 && slot < SlotTotal ? kExportHeads[slot] : "";
}

bool ProjectExport::readSource(const std::string& projectPath) {
    slots_ = {};
    destination_.clear();
    sourcePath_.clear();
    if (!source_.load(projectPath))
        return false;
    sourcePath_ = projectPath;
    const std::string folder = sourceFolder();
    for (int k = 0; k < SlotTotal; ++k) {
        slots_[k].stored = source_.sections().readString(kSections[k], "File");
        slots_[k].source = ProjectFile::resolveSlotPath(slots_[k].stored, folder);
    }
    return true;
}

std::string ProjectExport::sourceFolder() const {
    const std::size_t cut = sourcePath_.find_last_of('/');
    return cut == std::string::npos ? std::string() : sourcePath_.substr(0, cut + 1);
}

bool ProjectExport::planDestinations(const std::string& folder, const ExistsFn& exists) {
    destination_.clear();
    for (ExportSlot& s : slots_) {
        s.destination.clear();
        s.exists = false;
    }
    if (folder.empty() || sourcePath_.empty())
        return true;
    if (canonicalFolder(folder) == canonicalFolder(sourceFolder()))
        return false;
    destination_ = slashEnded(folder);
    for (ExportSlot& s : slots_) {
        if (s.source.empty())
            continue;
        s.destination = destination_ + nameOnly(s.source);
        s.exists = exists(s.destination);
    }
    return true;
}

ExportMark ProjectExport::mark(int slot, bool overwrite) const {
    if (slot < 0 || slot >= SlotTotal || slots_[slot].destination.empty())
        return ExportMark::None;
    return slots_[slot].exists && !overwrite ? ExportMark::Red : ExportMark::Green;
}

int ProjectExport::copyCount(bool overwrite) const {
    int n = 0;
    for (int k = 0; k < SlotTotal; ++k)
        n += mark(k, overwrite) == ExportMark::Green;
    return n;
}

std::string ProjectExport::exportedProjectPath() const {
    return destination_.empty() ? std::string() : destination_ + titleOf(sourcePath_) + ".7prj";
}

std::string ProjectExport::listFilePath() const {
    return destination_.empty() ? std::string()
                                : destination_ + titleOf(sourcePath_) + " project file list.txt";
}

std::string ProjectExport::stagedPath(const std::string& destination) {
    const std::size_t cut = destination.find_last_of('/');
    const std::size_t start = cut == std::string::npos ? 0 : cut + 1;
    return destination.substr(0, start) + "." + destination.substr(start) + ".export";
}

ProjectExport::Outcome ProjectExport::run(bool overwrite, const CopyFn& copy) const {
    Outcome outcome;
    if (destination_.empty())
        return outcome;
    IniFile project = source_.sections();
    // The copy is for another place, often another person: the sender's
    // recent-file lists and folders mean nothing there. Opened, a project
    // without folders takes its own folder for them.
    for (const std::string& section : project.sectionNames())
        if (section.size() >= 8 && section.compare(section.size() - 8, 8, " History") == 0)
            project.eraseSection(section);
    project.writeString("Folders", "Default Path", "");
    project.writeString("Folders", "User Data Folder", "");
    // Nor do the sender's other places: the files last imported and
    // exported, the program and work folders the options name, the file
    // each graph window last showed (in the sender's work folder), the
    // batch set. The slots' own entries follow the copy below.
    project.setPreamble(OptionsTextWithoutFolders(project.preamble()));
    for (const std::string& section : project.sectionNames()) {
        if (isSlotSection(section))
            continue;
        for (const std::string& key : project.keys(section))
            if (IsAbsolutePath(project.readString(section, key)))
                project.writeString(section, key, "");
    }
    // Each written file waits under a hidden name until all are written.
    std::vector<std::pair<std::string, std::string>> staged; // (hidden, destination)
    const auto removeStaged = [&staged] {
        std::error_code ec;
        for (const auto& file : staged)
            std::filesystem::remove(file.first, ec);
    };
    for (int k = 0; k < SlotTotal; ++k) {
        const ExportSlot& s = slots_[k];
        if (mark(k, overwrite) != ExportMark::Green) {
            // A file left where it is must still be found from the new
            // folder: a path relative to the source becomes its full path.
            if (!s.stored.empty() && s.source != ProjectFile::resolveSlotPath(s.stored, ""))
                project.writeString(kSections[k], "File", s.source);
            continue;
        }
        const std::string hidden = stagedPath(s.destination);
        if (!copy(s.source, s.destination, hidden)) {
            outcome.failedSlot = k;
            removeStaged();
            return outcome;
        }
        staged.emplace_back(hidden, s.destination);
        outcome.copied.push_back(s.destination);
        // Beside the exported project, a bare name finds the file wherever
        // the folder is moved.
        project.writeString(kSections[k], "File", nameOnly(s.destination));
    }
    const std::string projectPath = exportedProjectPath();
    if (!project.save(stagedPath(projectPath), &outcome.reason)) {
        removeStaged();
        outcome.copied.clear();
        return outcome;
    }
    staged.emplace_back(stagedPath(projectPath), projectPath);
    // Renames within one folder need no room on the disk.
    for (std::size_t i = 0; i < staged.size(); ++i) {
        std::error_code ec;
        std::filesystem::rename(staged[i].first, staged[i].second, ec);
        if (ec) {
            outcome.reason = ec.message();
            for (std::size_t j = i; j < staged.size(); ++j)
                std::filesystem::remove(staged[j].first, ec);
            outcome.copied.resize(std::min(i, outcome.copied.size()));
            return outcome;
        }
    }
    outcome.projectWritten = true;
    std::string list;
    for (const std::string& path : outcome.copied)
        list += path + "\r\n";
    outcome.listWritten = WriteFileReplacing(listFilePath(), list);
    return outcome;
}

} // namespace tavrel::app
