#include "graphs/data/core/BoxplotCategoryList.h"

#include <algorithm>

namespace graphs {

bool BoxplotCategoryList::Make(const std::vector<std::string>& cells) {
    Names.clear();
    RowCategories.clear();
    std::vector<std::string> seen;
    for (const std::string& c : cells)
        if (std::find(seen.begin(), seen.end(), c) == seen.end()) {
            if (static_cast<int>(seen.size()) == kMaxBoxplotCategories)
                return false;
            seen.push_back(c);
        }
    // Byte order, whatever the locale: the same file sorts the same way on
    // every machine.
    std::sort(seen.begin(), seen.end());
    RowCategories.reserve(cells.size());
    for (const std::string& c : cells)
        RowCategories.push_back(
            static_cast<std::int32_t>(std::lower_bound(seen.begin(), seen.end(), c) - seen.begin()));
    Names = std::move(seen);
    return true;
}

} // namespace graphs
