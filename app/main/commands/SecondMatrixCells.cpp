/*
 * Reads one data column of the second matrix, cell by cell, through its open window.
 */
#include "main/commands/SecondMatrixCells.h"

#include "matrix/TMatrixForm.h"
#include "matrix/core/SlotTable.h"

#include <algorithm>
#include <cstdint>

namespace app = tavrel::app;

std::vector<std::string> SecondMatrixColumnCells(app::SlotTable& table, int column) {
    std::vector<std::string> cells;
    const app::TChildParams& second = table.record(app::SecondSlot);
    auto* matrix = dynamic_cast<app::TMatrixForm*>(second.window);
    if (!matrix)
        return cells;
    cells.reserve(static_cast<std::size_t>(std::max<std::int64_t>(second.dataRows, 0)));
    // Data rows follow the three header rows; file column 0 holds the row
    // names.
    for (std::int64_t row = 0; row < second.dataRows; ++row) {
        // Data column 0 and row 0 are cell (1, 4). GetCell leaves its text in CellBuffer, so each
        // cell is copied before the next call.
        matrix->GetCell(column + 1, row + 4);
        cells.push_back(matrix->CellBuffer());
    }
    return cells;
}
