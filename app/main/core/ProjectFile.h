// A project file: the analysis options file as its leading text, then the
// settings sections (the six slots' " Window" sections with their "File"
// key, "Folders" and the rest of the shared part, the graph sections).
// The sections are read and written by the settings readers and writers;
// this class keeps the file whole, writes it safely and resolves the slot
// paths it names.
#pragma once

#include "base/core/IniFile.h"

#include <array>
#include <functional>
#include <string>
#include <string_view>

namespace tavrel::app {

class ProjectFile {
  public:
    // Reads `path`; false when it cannot be read.
    bool load(const std::string& path);
    // Reads bytes already in memory.
    void parse(std::string_view bytes);

    // The whole file: the options reader takes its part from the top and
    // stops before the sections (a run title that looks like a section line
    // must not cut the options short).
    const std::string& bytes() const { return bytes_; }
    const IniFile& sections() const { return ini_; }

    // Writes the options part `optionsText`, then the sections that
    // `addSections` adds, to a temporary file beside `path` that then
    // replaces `path` by a rename: a write that fails half-way leaves the
    // old project whole. False when the file could not be written;
    // `reason`, when given, then says why.
    static bool write(const std::string& path, std::string optionsText,
                      const std::function<void(IniFile&)>& addSections, std::string* reason = nullptr);

    // A stored slot path as the project's folder gives it: '\' separators
    // (a project written on Windows) become '/'; a bare file name and a
    // relative path are taken in `projectFolder`; an absolute path and an
    // empty entry are left as they are.
    static std::string resolveSlotPath(std::string_view stored, std::string_view projectFolder);

    // The six slots' sections, in slot order: the slot name + " Window".
    static constexpr std::array<const char*, 6> SlotSections = {
        "Main Window", "Second Window", "Traits Window", "Row Window", "Column Window", "Result Window"};
    // The file holds the sections a project names its files in: any other
    // file (a text file given the project extension) is no project.
    bool isProject() const;
    // The slot files the project records, each resolved against
    // `projectFolder` as `resolveSlotPath` does; empty for an empty slot.
    std::array<std::string, 6> slotFiles(std::string_view projectFolder) const;

    // Where a slot file that is not at its resolved stored path `stored`
    // is found when its project was moved or copied with its files: at the
    // same place relative to the project as when it was saved in
    // `savedFolder` (empty when unknown), else beside the project in
    // `projectFolder`. Empty when neither place holds the file.
    static std::string relocatedSlotPath(std::string_view stored, std::string_view savedFolder,
                                         std::string_view projectFolder,
                                         const std::function<bool(const std::string&)>& fileExists);

    // A project of the previous major version (".prj", any letter case).
    static bool isOlderProject(std::string_view path);
    // The file name is exactly "Default.7prj": opened like any other, it
    // does not become the open project.
    static bool isDefaultProject(std::string_view path);

  private:
    std::string bytes_;
    IniFile ini_;
};

} // namespace tavrel::app
