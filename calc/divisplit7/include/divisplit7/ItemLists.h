// Compact item lists: for each item (a sample or a species) the list of its
// entries, stored one list after the other. Item i owns entries
// [start[i], start[i + 1]); an item without entries has an empty range.
#pragma once

#include <cstdint>
#include <vector>

namespace divisplit {

struct ItemLists {
    std::vector<std::int64_t> start{0}; // items + 1 offsets
    std::vector<std::int32_t> entries;

    std::int32_t items() const { return static_cast<std::int32_t>(start.size()) - 1; }
    const std::int32_t* begin(std::int32_t i) const {
        return entries.data() + start[static_cast<std::size_t>(i)];
    }
    const std::int32_t* end(std::int32_t i) const {
        return entries.data() + start[static_cast<std::size_t>(i) + 1];
    }
    std::int64_t length(std::int32_t i) const {
        return start[static_cast<std::size_t>(i) + 1] - start[static_cast<std::size_t>(i)];
    }
    // Closes the list being appended to.
    void endItem() { start.push_back(static_cast<std::int64_t>(entries.size())); }
    void clear() {
        start.assign(1, 0);
        entries.clear();
    }
};

} // namespace divisplit
