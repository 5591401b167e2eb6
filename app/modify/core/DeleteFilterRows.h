// The filter of the row deletions: which column list a column belongs in,
// and which rows a numeric or text comparison selects among the cells of
// one column as the matrix window shows them.
#pragma once

#include <string>
#include <vector>

namespace tavrel::app {

// The operators of the two filters, by index.
inline constexpr const char* NumericOperators[6] = {"=", "<", ">", "<=", ">=", "<>"};
inline constexpr const char* TextOperators[2] = {"=", "<>"};

// A column goes into "Text Columns" when it has category names and one of
// them does not read as a number; every other column is numeric.
bool IsTextFilterColumn(const std::vector<std::string>& categoryNames, char decimal);

// Rows (0-based) whose cell reads as a number and satisfies cell OP value,
// both rounded to single precision; cells that do not read as numbers are
// passed over.
std::vector<int> NumericFilterRows(const std::vector<std::string>& cells, int logic, double value,
                                   char decimal);

// Rows whose whole cell text equals (logic 0) or differs from (1) the
// trimmed compare text; without `caseSensitive` both are upper-cased. The
// cell text is not trimmed.
std::vector<int> TextFilterRows(const std::vector<std::string>& cells, int logic, const std::string& compare,
                                bool caseSensitive);

// "3 Rows To Delete".
std::string RowsToDeleteText(int count, const std::string& word);

// The refusals of OK: "No rows met criterion." for none, "All rows met
// criterion. Can not delete all rows." for every row of F; empty otherwise.
std::string FilterResultRefusal(int selected, int rows, const std::string& word);

} // namespace tavrel::app
