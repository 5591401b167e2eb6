// The breakdown of a summary by a grouping variable of the second matrix:
// the variable found by name in WORK2.QEL, its rows sorted into groups by
// their value truncated to an integer, each group named by its value label
// (or its code when it has none). Shared by the summaries that offer a
// breakdown (row and column summary, categorical counts, species lists).
#pragma once

#include "calc/MatrixReader.h"
#include "calc/TextFile.h"

#include <cstdint>
#include <string>
#include <vector>

namespace calc {

struct RowGroups {
    std::string variable;                           // 12 characters
    std::vector<std::int32_t> codes;                // one per group, ascending
    std::vector<std::string> labels;                // one per group, trailing blanks removed
    std::vector<std::int32_t> rowGroup;             // one per row: the 0-based group
    std::vector<std::vector<std::int32_t>> members; // the 0-based rows of each group, in row order

    std::size_t groups() const { return codes.size(); }
};

// The 0-based column whose 12-character name equals `name` (both compared
// blank-padded to 12), or -1.
std::int32_t findColumn(const std::vector<std::string>& names, const std::string& name);

// Groups the rows by column `column` (0-based) of m. A categorical column's
// groups take the value labels of `selector` (1 or 2, as READ2 made them).
RowGroups groupRows(const CalcMatrix& m, std::int32_t column, std::int32_t selector);

// What READBREAKDOWN found.
enum class Breakdown { Absent, Found };

// Reads WORK2.QEL (value labels under selector 2) and groups its rows by the
// variable `name`. When the second matrix is not there, writes one line
// saying that the summary is given without the breakdown and returns 0 with
// Absent. Failures, reported here: the reader's codes (file 2); 52 when the
// row count differs from `rows`; 318 when no column has that name; 320
// when categoricalOnly and the column is not categorical.
std::int32_t READBREAKDOWN(TextFile& out, std::int32_t rows, const std::string& name, bool categoricalOnly,
                           Breakdown& found, RowGroups& groups);

} // namespace calc
