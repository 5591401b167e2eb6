// INDVALUES: one value table of the indicator species report (relative
// abundance, relative frequency, indicator values or phi), with each
// analysed column's maximum and maximum group.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace calc {
class TextFile;
}

namespace fidelval {

// The groups of the analysed arrangement, in group sequence order.
struct GroupList {
    std::vector<std::int32_t> identifiers;
    std::vector<std::int32_t> sizes;
    // 20-character value labels of a categorical grouping variable.
    std::vector<std::string> labels;
    bool categorical = false;
    std::int32_t count() const { return static_cast<std::int32_t>(identifiers.size()); }
};

// The group of `identifier` as the user knows it, right-aligned in `width`
// columns: the identifier itself, or for a categorical grouping variable
// the first 10 characters of its category name (a category code is no
// name anyone sees); a name wider than the field widens it, after a blank.
std::string GroupField(const GroupList& groups, std::int32_t identifier, int width);

// The width of a column of maximum groups whose width is w with ordinary
// identifiers: wide enough for every group's identifier, so that the column
// keeps one width down the table. A categorical grouping keeps w.
int MaxGroupWidth(const GroupList& groups, int w);

// Writes the table of v (column j's K values at v[j*K .. j*K + K)) for the
// columns whose flag is 0. With record 1, maxima[j] and maxGroupIds[j]
// receive each analysed column's maximum and its group's identifier (a
// category code for a categorical variable; its name is printed). method
// 1 prints whole numbers (halves rounded away from 0), method 2 three
// decimals. With no analysed column the averages are written as 0.
void INDVALUES(calc::TextFile& out, const GroupList& groups, std::int32_t p,
               const std::vector<std::string>& colNames, const float* v, float* maxima,
               std::int32_t* maxGroupIds, std::int32_t record, const std::int8_t* flags, std::int32_t method);

} // namespace fidelval
