// The outside file each matrix slot was last imported from: Save As of the
// slot proposes its name (with the matrix file's extension, in its folder)
// once, and the entry is then cleared.
#pragma once

#include <array>
#include <string>

namespace tavrel::app {

std::array<std::string, 3>& ImportedSourceFiles();

// The name Save As proposes for `slot`: the imported file's folder and base
// name with ".qel", or `fallback` when the slot has no imported file (or is
// no matrix slot). Clears the slot's entry.
std::string TakeProposedSaveName(int slot, const std::string& fallback);

} // namespace tavrel::app
