// Where the preference pickers open: the cell that holds the current value
// and the first row and column the grid shows so that the cell is in view.
// The symbol grid has a column per shape (32) and a row per size (18),
// eight columns and six rows in view; the size grid one column, six rows
// in view; the colour grid 16 columns by 2 rows.
#pragma once

#include <cstdint>

namespace graphs {

struct PickerCell {
    int column = 0, row = 0;
    int firstColumn = 0, firstRow = 0;
    friend bool operator==(const PickerCell&, const PickerCell&) = default;
};

class PreferencePickerGrid {
  public:
    static constexpr int SymbolColumns = 32, SymbolRows = 18, SizeRows = 18, ColorColumns = 16, ColorRows = 2;
    static constexpr int VisibleColumns = 8, VisibleRows = 6;

    // A symbol code (shape x 32 + size).
    static PickerCell Symbol(std::int32_t code);
    static std::int32_t SymbolCode(int column, int row) { return column * 32 + row; }
    static PickerCell Size(std::int32_t size);
    // A colour number 0..31.
    static PickerCell Color(std::int32_t number);
    static std::int32_t ColorNumber(int column, int row) { return row * ColorColumns + column; }
};

} // namespace graphs
