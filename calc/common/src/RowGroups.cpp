/*
 * Splits the rows of a matrix into groups by the integer codes in one column, and takes such a
 * grouping from the second work matrix for a report's breakdown. READBREAKDOWN looks the column up
 * by name, checks it and passes it to groupRows. The codes, labels, members and rowGroup entries
 * all use the same zero-based group number.
 */
#include "calc/RowGroups.h"

#include "calc/ErrorReport.h"
#include "calc/FieldFormat.h"
#include "calc/ValueLabels.h"
#include "tavrel/WorkFiles.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>

namespace calc {

std::int32_t findColumn(const std::vector<std::string>& names, const std::string& name) {
    const std::string key = fmt::A(name, 12);
    for (std::size_t c = 0; c < names.size(); ++c)
        if (fmt::A(names[c], 12) == key)
            return static_cast<std::int32_t>(c);
    return -1;
}

RowGroups groupRows(const CalcMatrix& m, std::int32_t column, std::int32_t selector) {
    RowGroups g;
    g.variable = fmt::A(m.colNames[static_cast<std::size_t>(column)], 12);
    const std::size_t n = static_cast<std::size_t>(m.nent);
    std::vector<std::int32_t> code(n);
    std::map<std::int32_t, std::int32_t> index;
    for (std::size_t i = 0; i < n; ++i) {
        // Truncation toward zero, as every grouping variable is read.
        const double v = m.at(static_cast<std::int32_t>(i), column);
        // Clamping comes before the cast because converting a double outside the int32 range is
        // undefined. Values 2.1 and 2.9 share code 2, and -0.5 falls in with 0.
        code[i] = static_cast<std::int32_t>(std::clamp(std::trunc(v), -2147483648.0, 2147483647.0));
        index.emplace(code[i], 0);
    }
    std::int32_t k = 0;
    // The map runs in ascending key order, so rows coded 7, 2, 7, 5 give codes 2, 5, 7 the group
    // numbers 0, 1, 2.
    for (auto& [value, at] : index) {
        at = k++;
        g.codes.push_back(value);
    }
    const bool categorical = m.types.size() > static_cast<std::size_t>(column) &&
                             (m.types[static_cast<std::size_t>(column)] == 'C' ||
                              m.types[static_cast<std::size_t>(column)] == 'c');
    for (std::int32_t c : g.codes) {
        std::string label;
        if (categorical) {
            GETVALUELABEL(column + 1, c, label, selector);
            label = std::string(fmt::trimLeft(fmt::trimRight(label)));
        }
        // A code with no label, or a blank one, is shown as its number.
        g.labels.push_back(label.empty() ? std::to_string(c) : label);
    }
    g.rowGroup.resize(n);
    g.members.assign(g.codes.size(), {});
    for (std::size_t i = 0; i < n; ++i) {
        const std::int32_t group = index[code[i]];
        g.rowGroup[i] = group;
        g.members[static_cast<std::size_t>(group)].push_back(static_cast<std::int32_t>(i));
    }
    return g;
}

std::int32_t READBREAKDOWN(TextFile& out, std::int32_t rows, const std::string& name, bool categoricalOnly,
                           Breakdown& found, RowGroups& groups) {
    found = Breakdown::Absent;
    std::error_code ec;
    // With the error_code overload a failed check does not throw but counts as no second matrix.
    // That case returns 0, so the caller has to look at found as well as the status.
    if (!std::filesystem::exists(tavrel::workfiles::WorkMatrix2, ec)) {
        out.writeLine("");
        out.writeLine(
            "No second matrix is open: the summary is given without the breakdown by a grouping variable.");
        return 0;
    }
    CalcMatrix second;
    if (std::int32_t st = READMATRIX(tavrel::workfiles::WorkMatrix2, 2, 1, 0, 2, 1, second))
        return st;
    // Rows of the two matrices are paired by position, so their counts must agree.
    if (second.nent != rows)
        return ERRREPORT(52, 2, 0);
    const std::int32_t column = findColumn(second.colNames, name);
    if (column < 0)
        return ERRREPORT(318, 2, 0, fmt::A(name, 12));
    const char type = second.types[static_cast<std::size_t>(column)];
    if (categoricalOnly && type != 'C' && type != 'c')
        return ERRREPORT(320, 2, 0, fmt::A(name, 12));
    groups = groupRows(second, column, 2);
    found = Breakdown::Found;
    return 0;
}

} // namespace calc
