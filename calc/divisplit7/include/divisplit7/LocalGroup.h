// The members of one group and their attributes renumbered locally: the
// attributes that occur in the group get the numbers 0..a-1 in increasing
// global order, and each member's list holds local numbers.
#pragma once

#include <cstdint>
#include <vector>

namespace divisplit {

struct LocalGroup {
    std::vector<std::int32_t> member;    // global item numbers, increasing
    std::vector<std::int32_t> attribute; // global number of each local attribute
    std::vector<std::int64_t> start{0};  // members + 1 offsets into entries
    std::vector<std::int32_t> entries;   // local attribute numbers

    std::int32_t members() const { return static_cast<std::int32_t>(member.size()); }
    std::int32_t attributes() const { return static_cast<std::int32_t>(attribute.size()); }
};

} // namespace divisplit
