// The listings of the Mantel report: a labelled distance matrix and the list
// of all pairs of units with their distances.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace calc {
class TextFile;
}

namespace matcorrtest {

// LISTLABELS: a blank line and the heading, then, below 30 units, one line of
// names and one line a row (its name and every value, general format with 4
// significant digits in 12 columns after a blank); from 30 units on, names
// ten to a line and each row wrapped after ten values onto continuation
// lines that start with 12 blanks. matrix: n x n, column by column. A failed
// write is error -4 with file code 16 (reported).
std::int32_t LISTLABELS(calc::TextFile& out, std::int32_t n, const float* matrix,
                        const std::vector<std::string>& rowNames, std::int32_t& status);

// The pair list: 2 blank lines, the column heading, then for i = 2..n and
// j = 1..i-1 the two unit numbers (I8) and the distances of the first, second
// and (third not null) control matrices (F18.8 each). Matrices are full
// n x n, column by column. A failed write is error -4 with file code 16.
std::int32_t WRITEPAIRLIST(calc::TextFile& out, std::int32_t n, const float* first, const float* second,
                           const float* third, std::int32_t& status);

} // namespace matcorrtest
