// The six file slots of the program (Main, Second and Traits matrices, the
// Row and Column graph files and the Result text) and the record each slot
// keeps: its window, file, geometry, declared counts, names and types, its
// recent-file list and its modified and editing flags.
#pragma once

#include "matrix/core/QelFormatError.h"
#include "matrix/core/SlotWindow.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace tavrel::app {

enum SlotNumber : int {
    MainSlot = 0,
    SecondSlot = 1,
    TraitsSlot = 2,
    RowSlot = 3,
    ColumnSlot = 4,
    ResultSlot = 5
};

inline constexpr int SlotCount = 6;

// One format error of a matrix file: row, column and kind (0..5).
struct TMatrixError {
    std::int32_t row = 0;
    std::int32_t column = 0;
    std::uint8_t kind = 0;
};

struct TChildParams {
    SlotWindow* window = nullptr;
    std::uint8_t slotNumber = 0;
    std::string name;     // "Main", "Second", ...
    std::string path;     // full path; only the folder once the window closed
    std::string fileName; // without folder; empty when the slot is empty
    std::int32_t width = 0, height = 0, top = 0, left = 0;
    std::int32_t defaultColWidth = 105;
    std::int32_t defaultRowHeight = 20;
    std::int32_t dataColumns = 0; // declared (row 1 column 0)
    std::int32_t dataRows = 0;    // declared (row 0 column 0)
    std::string columnEntity;     // row 1 column 1
    std::string rowEntity;        // row 0 column 1
    std::vector<std::string> rowNames;
    std::vector<std::string> columnNames;
    std::vector<std::string> columnTypes; // "Q", "C" or "M" per data column
    std::vector<std::string> history;     // recent files of this slot
    bool modified = false;
    bool editing = false;
};

} // namespace tavrel::app
