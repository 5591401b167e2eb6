// Rows that fall apart into groups sharing no column: two rows are joined
// when a column holds an entry in both (any non-zero entry counts), and a
// group is every row reached through such joins. No gradient runs through
// groups that share no species, so an ordination can only set them apart:
// the reports that meet such a table say so and list the groups, in the
// same lines whichever analysis met it.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace calc {

// Joins rows (0-based) into groups, union by the lower number with paths
// halved.
class RowLinks {
  public:
    explicit RowLinks(std::size_t rows);
    void join(std::size_t a, std::size_t b);
    // The group of each row, numbered from 0 in the order of the groups'
    // first rows, and how many there are (at least 1).
    std::vector<int> groups(int& count);

  private:
    std::size_t root(std::size_t i);
    std::vector<std::size_t> parent_;
};

// The groups of the n rows of an n x m table held column by column (entry
// (i, j) at x[i + j n]) that share no column, as RowLinks::groups numbers
// them.
std::vector<int> groupsSharingNoColumn(const float* x, std::size_t n, std::size_t m, int& count);

// "The 20 Plot fall apart into 3 groups that share no Species:" for n rows
// in `groups` groups, the entities' names without the blanks around them.
std::string fallApartLine(std::size_t n, const std::string& rowEntity, const std::string& colEntity,
                          int groups);

// The lines that list each group's rows by name (blanks around removed):
// "  Group g (count):" and the names, wrapped within 72 characters.
std::vector<std::string> groupListLines(const std::vector<std::string>& rowNames,
                                        const std::vector<int>& groupOf, int groups);

} // namespace calc
