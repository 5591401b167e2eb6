/*
 * Keeps one path for each of three slots for the life of the process and gives it up once, as a
 * proposed name.
 */
#include "main/core/ImportedSourceFiles.h"

#include <filesystem>

namespace tavrel::app {

std::array<std::string, 3>& ImportedSourceFiles() {
    static std::array<std::string, 3> files;
    return files;
}

std::string TakeProposedSaveName(int slot, const std::string& fallback) {
    // The range test stands first, so a wrong slot number does not reach the array.
    if (slot < 0 || slot > 2 || ImportedSourceFiles()[static_cast<std::size_t>(slot)].empty())
        return fallback;
    std::filesystem::path p(ImportedSourceFiles()[static_cast<std::size_t>(slot)]);
    ImportedSourceFiles()[static_cast<std::size_t>(slot)].clear();
    p.replace_extension(".qel");
    return p.string();
}

} // namespace tavrel::app
