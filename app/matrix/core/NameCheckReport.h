// What the names window shows for a duplicate or unmatched search: its
// caption, the count line, the first line of the explanation and the grid
// (two title rows, then per finding the cell reference and name of each
// side), and the lines that "Copy to Results" writes.
#pragma once

#include "matrix/core/NameSearch.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace tavrel::app {

struct NameCheckGrid {
    std::string caption;
    std::string countText;   // "3 duplicates found", "1 unmatched found"
    std::string explanation; // the first memo line
    // Five columns: reference, name, blank, reference, name.
    std::vector<std::array<std::string, 5>> rows;
};

class NameCheckReport {
  public:
    // The duplicate pairs of one slot's row names (`rows`) or column names.
    // `count` is the number of all pairs, which `pairs` may cut short.
    static NameCheckGrid Duplicates(const std::string& slotName, const std::string& entity, bool rows,
                                    const std::vector<std::string>& names, const std::vector<NamePair>& pairs,
                                    std::uint64_t count);

    // Kind 1: Main's and Second's row names; kind 2: Main's column names and
    // Traits' row names.
    static NameCheckGrid Unmatched(int kind, const std::string& entityA, const std::string& entityB,
                                   const std::vector<std::string>& a, const std::vector<std::string>& b,
                                   const std::vector<std::size_t>& positions);

    // Per grid row, columns 0, 1, 3 and 4 each padded to 13 characters.
    static std::vector<std::string> ResultLines(const NameCheckGrid& grid);
};

} // namespace tavrel::app
