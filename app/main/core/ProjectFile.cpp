/*
 * Loads a project as raw bytes plus parsed sections, writes one back, and works out where its slot
 * files lie. Loading goes through parse, which fills both members, so the section queries see what
 * the last successful load or parse left. Path helpers are static and turn '\' into '/' before
 * they compare or join, and relocatedSlotPath expects a path that resolveSlotPath has already
 * resolved.
 */
#include "main/core/ProjectFile.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>

namespace tavrel::app {

namespace {

std::string_view fileNamePart(std::string_view path) {
    const std::size_t cut = path.find_last_of("/\\");
    return cut == std::string_view::npos ? path : path.substr(cut + 1);
}

bool isAbsolute(std::string_view p) {
    if (!p.empty() && p.front() == '/')
        return true;
    // A drive letter ("C:" or "C:/...") names a place of its own, whatever
    // the folder of the project.
    return p.size() >= 2 && std::isalpha(static_cast<unsigned char>(p[0])) && p[1] == ':';
}

} // namespace

bool ProjectFile::load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // Both failure returns come before parse, so a failed load keeps the earlier contents.
    if (!in)
        return false;
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad())
        return false;
    parse(text.str());
    return true;
}

void ProjectFile::parse(std::string_view bytes) {
    bytes_.assign(bytes);
    // Starting from a fresh IniFile keeps sections of a previously loaded project out of this one.
    ini_ = IniFile();
    ini_.parse(bytes_);
}

bool ProjectFile::write(const std::string& path, std::string optionsText,
                        const std::function<void(IniFile&)>& addSections, std::string* reason) {
    IniFile ini;
    ini.setPreamble(std::move(optionsText));
    if (addSections)
        addSections(ini);
    return ini.save(path, reason);
}

std::string ProjectFile::resolveSlotPath(std::string_view stored, std::string_view projectFolder) {
    std::string p(stored);
    std::replace(p.begin(), p.end(), '\\', '/');
    // The separators are already converted here, so a network path such as "\\host\x.qel" starts
    // with '/' and counts as absolute.
    if (p.empty() || isAbsolute(p) || projectFolder.empty())
        return p;
    std::string folder(projectFolder);
    std::replace(folder.begin(), folder.end(), '\\', '/');
    if (folder.back() != '/')
        folder += '/';
    // "./x.qel" and "x.qel" name the same file.
    while (p.size() > 2 && p.compare(0, 2, "./") == 0)
        p.erase(0, 2);
    // With the folder "/p", "data\x.qel" becomes "/p/data/x.qel"; a leading ".." stays in the
    // joined path.
    return folder + p;
}

bool ProjectFile::isProject() const {
    for (const char* section : SlotSections)
        if (ini_.hasKey(section, "File"))
            return true;
    return false;
}

std::array<std::string, 6> ProjectFile::slotFiles(std::string_view projectFolder) const {
    std::array<std::string, 6> files;
    for (std::size_t k = 0; k < SlotSections.size(); ++k)
        files[k] = resolveSlotPath(ini_.readString(SlotSections[k], "File", ""), projectFolder);
    return files;
}

std::string ProjectFile::relocatedSlotPath(std::string_view stored, std::string_view savedFolder,
                                           std::string_view projectFolder,
                                           const std::function<bool(const std::string&)>& fileExists) {
    const auto withSlash = [](std::string_view folder) {
        std::string f(folder);
        std::replace(f.begin(), f.end(), '\\', '/');
        if (!f.empty() && f.back() != '/')
            f += '/';
        return f;
    };
    std::string path(stored);
    std::replace(path.begin(), path.end(), '\\', '/');
    const std::string here = withSlash(projectFolder);
    if (path.empty() || here.empty())
        return std::string();
    const std::string saved = withSlash(savedFolder);
    // The slash at the end of `saved` keeps "/old" from matching "/older/x.qel". With "/old" moved
    // to "/new", "/old/data/x.qel" is tried as "/new/data/x.qel" first and then as "/new/x.qel".
    if (!saved.empty() && saved != here && path.size() > saved.size() &&
        path.compare(0, saved.size(), saved) == 0) {
        const std::string moved = here + path.substr(saved.size());
        if (fileExists(moved))
            return moved;
    }
    const std::string beside = here + std::string(fileNamePart(path));
    // The caller already missed the file at `path`, so the same path is not offered again.
    if (beside != path && fileExists(beside))
        return beside;
    return std::string();
}

bool ProjectFile::isOlderProject(std::string_view path) {
    const std::string_view name = fileNamePart(path);
    if (name.size() < 4)
        return false;
    // Only the last four characters count: "A.PRJ" matches, while "A.7prj" ends in "7prj", without
    // the dot, and does not.
    const std::string_view ext = name.substr(name.size() - 4);
    return ext[0] == '.' && std::tolower(static_cast<unsigned char>(ext[1])) == 'p' &&
           std::tolower(static_cast<unsigned char>(ext[2])) == 'r' &&
           std::tolower(static_cast<unsigned char>(ext[3])) == 'j';
}

bool ProjectFile::isDefaultProject(std::string_view path) {
    return fileNamePart(path) == "Default.7prj";
}

} // namespace tavrel::app
