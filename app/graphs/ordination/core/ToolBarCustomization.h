// The user's toolbar list of the ordination graph as the "Customize
// Toolbar" dialog edits it: item numbers in order, each button at most once
// (separators any number of times), entries added at a position, moved,
// deleted, reset to the factory list or cleared.
#pragma once

#include <vector>

namespace graphs {

class ToolBarCustomization {
  public:
    explicit ToolBarCustomization(std::vector<int> items) : items_(std::move(items)) {}

    const std::vector<int>& items() const { return items_; }
    bool contains(int item) const;

    // Inserts `items` (in their order) before `position` (-1 or past the
    // end: appended). A button the list already holds is not added again;
    // those are returned in their order. The positions of the added entries
    // are left in `added`.
    std::vector<int> add(const std::vector<int>& items, int position, std::vector<int>* added = nullptr);
    // Moves the entries at `positions` together before the entry at
    // `target` (-1: to the end), keeping their order. Returns their new
    // positions.
    std::vector<int> move(const std::vector<int>& positions, int target);
    void remove(const std::vector<int>& positions);
    void setDefaults();
    void clear() { items_.clear(); }

  private:
    std::vector<int> items_;
};

} // namespace graphs
