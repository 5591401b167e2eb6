// How a writer that holds cells as text (the matrix being edited, repair,
// recoding) turns one cell's text into what is written: entity names,
// types, column names and row names stay texts; any other text has the
// locale's first decimal separator changed to '.', a lone "." becomes an
// empty text, and a text that reads completely as a real number becomes a
// number. An empty text in those places is written as an empty LABEL (or
// an empty category in a categorical column); callers skip empty cells
// where they want no record.
#pragma once

#include "matrix/core/QelCell.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace tavrel::app {

struct MatrixInputCell;

// Changes the first `decimalSeparator` in `text` to '.'.
std::string localDecimalToDot(std::string_view text, char decimalSeparator);

// Reads `text` completely as a real number (blanks around it allowed, a
// leading '+' allowed, infinities and NaN not); false otherwise.
bool readRealNumber(std::string_view text, double& value);

// Entity names, types, column names and row names: the grid cells that are
// always written as texts.
bool isHeaderTextCell(std::int64_t row, std::int64_t column);

// Fills `out` from one non-empty cell text of grid cell (row, column).
void applyCellTextRule(std::int64_t row, std::int64_t column, std::string_view text, char decimalSeparator,
                       QelCell& out);

// Fills `out` from an input cell of grid cell (row, column) that is not
// empty: a finite number outside the header cells as that number, anything
// else (its text) by the text rule.
void applyInputCell(const MatrixInputCell& in, std::int64_t row, std::int64_t column, char decimalSeparator,
                    QelCell& out);

} // namespace tavrel::app
