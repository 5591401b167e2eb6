// Spreadsheet-style cell references ("A1", "B12", "AA5") of grid cells
// counted from 0: column 0 is the letter A, row 0 the number 1.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tavrel::app {

// The column letters of a zero-based column: 0 -> "A", 25 -> "Z", 26 -> "AA".
std::string ColumnLetters(std::int32_t column);

// The letters of the column followed by row + 1 in decimal: (0, 0) -> "A1".
std::string CellReference(std::int32_t column, std::int32_t row);

// The zero-based column of spreadsheet letters ("A" -> 0, "AA" -> 26),
// letter case ignored; -1 when the text is empty, holds anything but
// letters, or names a column beyond 2^31.
std::int64_t ColumnOfLetters(std::string_view letters);

// Reads a reference such as "b12" (blanks around it and letter case do not
// matter) into a zero-based column and row. Letters then digits; a letter
// value or row number above 32,000 is refused. On a refusal both are 0,
// except for a row that is no number or too large, where both end as -1
// (as the spreadsheet layer always had it), and the result is false.
bool ParseCellReference(std::string_view text, std::int32_t& column, std::int32_t& row);

} // namespace tavrel::app
