// The distinct groups of a grouping variable as the exclude-groups dialog
// lists them: each value truncated toward zero, at most `MaxListedGroups`
// distinct values taken in row order, then sorted ascending with the file
// row of each one's first occurrence; and the marks a group file left for
// the same matrix and variable.
#pragma once

#include "tavrel/GroupFile.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace tavrel::app {

inline constexpr int MaxListedGroups = 100;

struct GroupList {
    std::vector<float> values;          // ascending
    std::vector<std::int64_t> fileRows; // file row of the first occurrence (data row + 4)
    // True when a further distinct value was met and the scan stopped.
    bool truncated = false;
};

// `value(r)` gives data row r's value of the grouping variable.
GroupList FindGroups(std::int64_t rows, const std::function<float(std::int64_t)>& value,
                     int maxGroups = MaxListedGroups);

// The marks a group file gives the listed groups: none unless its path and
// variable name are the ones given; then every value line equal to a
// group's text form marks that group.
std::vector<bool> GroupMarks(const GroupList& groups, const GroupFileContent& file,
                             const std::string& matrixPath, const std::string& variableName);

// The marked group values, in list order.
std::vector<double> MarkedValues(const GroupList& groups, const std::vector<bool>& marks);

} // namespace tavrel::app
