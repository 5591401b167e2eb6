// The cells of one data column of an open matrix as text, as its window
// holds them (edits not yet saved included): the box plot groups its rows
// by such a column of the main, second or traits matrix.
#pragma once

#include <string>
#include <vector>

namespace tavrel::app {
struct SlotTable;
}

// `column` counts data columns from 0. Empty when the slot has no window.
std::vector<std::string> SlotColumnCells(tavrel::app::SlotTable& table, int slot, int column);
