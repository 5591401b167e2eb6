/*
 * Collects the distinct whole-number groups of a column and carries the user's marks from a group
 * file to a list of values. FindGroups gives the list that the other two functions index:
 * GroupMarks returns one mark per listed group, and MarkedValues pairs those marks with the values
 * by position. The marks must therefore come from the same list.
 */
#include "options/core/GroupList.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace tavrel::app {

GroupList FindGroups(std::int64_t rows, const std::function<float(std::int64_t)>& value, int maxGroups) {
    GroupList found;
    for (std::int64_t r = 0; r < rows; ++r) {
        const float raw = value(r);
        if (std::isnan(raw))
            continue;                           // no group can be told by it
        const float v = std::trunc(raw) + 0.0f; // -0 joins group 0
        if (std::find(found.values.begin(), found.values.end(), v) != found.values.end())
            continue;
        // Tested only after a new value is found, so exactly 100 distinct values do not count as
        // truncated; the 101st does.
        if (static_cast<int>(found.values.size()) >= maxGroups) {
            found.truncated = true;
            break;
        }
        found.values.push_back(v);
        found.fileRows.push_back(r + 4);
    }
    // Indices are sorted instead of the values so that each value keeps its file row.
    std::vector<std::size_t> order(found.values.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::sort(order.begin(), order.end(),
              [&](std::size_t a, std::size_t b) { return found.values[a] < found.values[b]; });
    GroupList sorted;
    sorted.truncated = found.truncated;
    for (std::size_t i : order) {
        sorted.values.push_back(found.values[i]);
        sorted.fileRows.push_back(found.fileRows[i]);
    }
    return sorted;
}

std::vector<bool> GroupMarks(const GroupList& groups, const GroupFileContent& file,
                             const std::string& matrixPath, const std::string& variableName) {
    std::vector<bool> marks(groups.values.size(), false);
    if (file.matrixPath != matrixPath || file.variableName != variableName)
        return marks;
    for (std::size_t g = 0; g < groups.values.size(); ++g) {
        // Compared as text, so the group must be formatted the way the file's value lines are.
        const std::string text = GroupFileValueText(groups.values[g]);
        marks[g] = std::find(file.valueLines.begin(), file.valueLines.end(), text) != file.valueLines.end();
    }
    return marks;
}

std::vector<double> MarkedValues(const GroupList& groups, const std::vector<bool>& marks) {
    std::vector<double> values;
    for (std::size_t g = 0; g < groups.values.size() && g < marks.size(); ++g)
        if (marks[g])
            values.push_back(groups.values[g]);
    return values;
}

} // namespace tavrel::app
