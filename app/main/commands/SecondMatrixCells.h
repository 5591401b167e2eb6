// The cells of one data column of the second matrix, as its window holds
// them (edits not yet saved included): graph windows group their points by
// such a column.
#pragma once

#include <string>
#include <vector>

namespace tavrel::app {
struct SlotTable;
}

// `column` counts data columns from 0. Empty when no second matrix window
// is open.
std::vector<std::string> SecondMatrixColumnCells(tavrel::app::SlotTable& table, int column);
