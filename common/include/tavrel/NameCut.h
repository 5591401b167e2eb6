// Names as the matrix file keeps them: at most 12 bytes of 8-bit text.
// Cutting longer names can join two different names into one; an import
// keeps them apart by giving the later ones an ending ("~2", "~3", ...)
// that no other name of the list has. Names that were equal before the
// cut stay equal: they are the file's own duplicates, for the duplicate
// check to list. The program's imports and the conversion module share
// this rule.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace tavrel::names {

inline constexpr std::size_t NameLength = 12;

// What happened to one name of the list.
enum class NameFate { Kept, Cut, MadeUnique };

// Cuts every name of `names` (already trimmed) to `length` bytes and trims
// blanks left at the cut; keeps apart names the cut joined. `originals`
// (same length, may be null) tells names apart that were equal after a
// conversion but not as written. Returns each name's fate.
std::vector<NameFate> CutKeepingApart(std::vector<std::string>& names, std::size_t length = NameLength,
                                      const std::vector<std::string>* originals = nullptr);

} // namespace tavrel::names
