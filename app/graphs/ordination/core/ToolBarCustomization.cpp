/*
 * Edits one vector of item numbers in place, by position. Adding and moving report the positions
 * where entries ended up, so a caller can select them again. Moving and deleting first reduce the
 * given positions to a sorted set without duplicates, and ignore those outside the list.
 */
#include "graphs/ordination/core/ToolBarCustomization.h"

#include "graphs/ordination/core/GraphOptionsFile.h"

#include <algorithm>

namespace graphs {

bool ToolBarCustomization::contains(int item) const {
    return std::find(items_.begin(), items_.end(), item) != items_.end();
}

std::vector<int> ToolBarCustomization::add(const std::vector<int>& items, int position,
                                           std::vector<int>* added) {
    std::vector<int> refused;
    int at = position < 0 || position > static_cast<int>(items_.size()) ? static_cast<int>(items_.size())
                                                                        : position;
    if (added)
        added->clear();
    for (int item : items) {
        // Only 0 may repeat. The list is searched as it grows, so a new item 5 given twice goes in
        // once and is refused once.
        if (item != 0 && contains(item)) {
            refused.push_back(item);
            continue;
        }
        items_.insert(items_.begin() + at, item);
        if (added)
            added->push_back(at);
        ++at;
    }
    return refused;
}

std::vector<int> ToolBarCustomization::move(const std::vector<int>& positions, int target) {
    std::vector<int> sorted(positions);
    std::sort(sorted.begin(), sorted.end());
    sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
    sorted.erase(std::remove_if(sorted.begin(), sorted.end(),
                                [this](int p) { return p < 0 || p >= static_cast<int>(items_.size()); }),
                 sorted.end());
    if (sorted.empty())
        return {};
    std::vector<int> moving;
    for (int p : sorted)
        moving.push_back(items_[static_cast<size_t>(p)]);
    // The target entry's place once the moving entries are taken out.
    int at = target < 0 || target >= static_cast<int>(items_.size()) ? -1 : target;
    // Each moving entry that stood before the target shifts it down by one. With A B C D,
    // positions 0 and 1 and target 3, the place becomes 3 - 2 = 1 and the result is C A B D.
    if (at >= 0)
        at -= static_cast<int>(std::count_if(sorted.begin(), sorted.end(), [at](int p) { return p < at; }));
    // Erasing from the highest position down keeps the lower positions valid.
    for (auto it = sorted.rbegin(); it != sorted.rend(); ++it)
        items_.erase(items_.begin() + *it);
    if (at < 0 || at > static_cast<int>(items_.size()))
        at = static_cast<int>(items_.size());
    items_.insert(items_.begin() + at, moving.begin(), moving.end());
    std::vector<int> now;
    for (size_t k = 0; k < moving.size(); ++k)
        now.push_back(at + static_cast<int>(k));
    return now;
}

void ToolBarCustomization::remove(const std::vector<int>& positions) {
    std::vector<int> sorted(positions);
    std::sort(sorted.begin(), sorted.end());
    sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
    // The range is tested against the shrinking list, which still covers every lower valid
    // position.
    for (auto it = sorted.rbegin(); it != sorted.rend(); ++it)
        if (*it >= 0 && *it < static_cast<int>(items_.size()))
            items_.erase(items_.begin() + *it);
}

void ToolBarCustomization::setDefaults() {
    items_ = DefaultToolBarList();
}

} // namespace graphs
