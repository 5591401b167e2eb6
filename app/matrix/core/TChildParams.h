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
    // A matrix imported from another file is held, unsaved, in the slot's
    // work file (`importedAs`): the window, the status bar and the error
    // list name the file the user chose (`importedFrom`) while the slot
    // holds that work file.
    std::string importedFrom;
    std::string importedAs;
};

// The file the user knows the slot's matrix by: the imported file while the
// slot holds its unsaved work copy, else the slot's own file; full path or
// name only.
inline std::string ShownFilePath(const TChildParams& r) {
    return !r.importedFrom.empty() && r.path == r.importedAs ? r.importedFrom : r.path;
}
inline std::string ShownFileName(const TChildParams& r) {
    if (r.importedFrom.empty() || r.path != r.importedAs)
        return r.fileName;
    const std::string::size_type slash = r.importedFrom.find_last_of('/');
    return slash == std::string::npos ? r.importedFrom : r.importedFrom.substr(slash + 1);
}

} // namespace tavrel::app
