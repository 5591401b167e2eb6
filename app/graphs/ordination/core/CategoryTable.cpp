/*
 * Keeps one variable's category names and, under the same index, the first row where each occurs.
 */
#include "graphs/ordination/core/CategoryTable.h"

#include "graphs/common/core/GroupCoding.h"

namespace graphs {

bool CategoryTable::build(const std::string& variable, const std::vector<std::string>& cells) {
    clear();
    CategoryCoding coding = codeCategories(cells);
    // clear has already run, so a refusal leaves the table empty.
    if (coding.tooMany)
        return false;
    variable_ = variable;
    names_ = std::move(coding.categories);
    firstRows_.assign(names_.size(), -1);
    for (std::size_t row = 0; row < coding.codes.size(); ++row) {
        // Rows run upwards, so codes 0, 1, 0 give first rows 0 and 1.
        int& first = firstRows_[static_cast<std::size_t>(coding.codes[row])];
        if (first < 0)
            first = static_cast<int>(row);
    }
    return true;
}

void CategoryTable::clear() {
    variable_.clear();
    names_.clear();
    firstRows_.clear();
}

} // namespace graphs
