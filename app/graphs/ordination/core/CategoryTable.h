// The categories of the ordination graph's grouping variable, kept apart
// from the window: their names in byte-wise order (the order of the
// legend's category numbers), the first data row each occurs in (the tag
// of its centroid label) and the variable's name. The order dialogs may
// retype the names.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace graphs {

class CategoryTable {
  public:
    // From the grouping column's cells, one per data row. False, with the
    // table empty, when there are more categories than a graph can show.
    bool build(const std::string& variable, const std::vector<std::string>& cells);
    void clear();

    int count() const { return static_cast<int>(names_.size()); }
    const std::string& variable() const { return variable_; }
    const std::string& name(int category) const { return names_[static_cast<std::size_t>(category)]; }
    const std::vector<std::string>& names() const { return names_; }
    std::vector<std::string>& names() { return names_; }
    // The first data row of a category (0-based).
    int firstRow(int category) const { return firstRows_[static_cast<std::size_t>(category)]; }

  private:
    std::string variable_;
    std::vector<std::string> names_;
    std::vector<int> firstRows_;
};

} // namespace graphs
