// The categories of one grouping variable of the box plot: its distinct cell
// texts sorted by byte value ("1", "10", "2"; a blank cell is a category of
// its own and sorts first) and the category of every row.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace graphs {

constexpr int kMaxBoxplotCategories = 32;

struct BoxplotCategoryList {
    std::vector<std::string> Names;
    std::vector<std::int32_t> RowCategories;

    // Builds the list from the column's cells, in row order. False, with the
    // list left empty, when a 33rd distinct text is met.
    bool Make(const std::vector<std::string>& cells);
    int Count() const { return static_cast<int>(Names.size()); }
};

} // namespace graphs
