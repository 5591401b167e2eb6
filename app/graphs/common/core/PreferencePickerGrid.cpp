/*
 * Turns a stored symbol code, size or colour number into a picker cell, moving out-of-range values
 * to the nearest edge of the grid.
 */
#include "graphs/common/core/PreferencePickerGrid.h"

#include <algorithm>

namespace graphs {

PickerCell PreferencePickerGrid::Symbol(std::int32_t code) {
    PickerCell c;
    c.column = std::clamp(code / 32, 0, SymbolColumns - 1);
    // Code 330 gives column 10 and row 10; the view then starts at column 8 and row 6.
    c.row = std::clamp(code - c.column * 32, 0, SymbolRows - 1);
    c.firstColumn = c.column / VisibleColumns * VisibleColumns;
    c.firstRow = c.row / VisibleRows * VisibleRows;
    return c;
}

PickerCell PreferencePickerGrid::Size(std::int32_t size) {
    PickerCell c;
    c.row = std::clamp(size, 0, SizeRows - 1);
    c.firstRow = c.row / VisibleRows * VisibleRows;
    return c;
}

PickerCell PreferencePickerGrid::Color(std::int32_t number) {
    PickerCell c;
    const int n = std::clamp(number, 0, ColorColumns * ColorRows - 1);
    c.row = n / ColorColumns;
    c.column = n - c.row * ColorColumns;
    return c;
}

} // namespace graphs
