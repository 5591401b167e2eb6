// WRITERANDEIGS: the eigenvalues of the randomization runs as comma-
// separated text for a spreadsheet.
#pragma once

#include "calc/TextFile.h"

#include <cstdint>
#include <string>
#include <vector>

namespace calc {

// Writes a header line (the corner label, then each column label, each
// trimmed and followed by a comma) and one line per row (its label, a comma,
// then each value in 14 columns followed by a comma) to the open file, then
// closes it (kept). Each column takes one form down the runs (ColumnForm:
// six decimals or the digits a single holds, three at least, else the
// exponent form), and a value within a single's rounding of the table's
// largest is zero. values: rows x cols, column by column
// with leading dimension ld (>= rows). Status (also returned, reported
// here): 0; 50 cancel; -9 with file code 45 a failed write or a value too
// wide for its field; -7 a failed close.
std::int32_t WRITERANDEIGS(std::int32_t rows, std::int32_t cols, const float* values, std::int32_t ld,
                           const std::vector<std::string>& rowLabels,
                           const std::vector<std::string>& colLabels, const std::string& corner,
                           TextFile& file, std::int32_t& status);

} // namespace calc
