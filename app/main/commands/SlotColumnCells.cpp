/*
 * Reads one data column of a matrix slot as text through the slot's open window.
 */
#include "main/commands/SlotColumnCells.h"

#include "matrix/TMatrixForm.h"
#include "matrix/core/SlotTable.h"

#include <algorithm>
#include <cstdint>

namespace app = tavrel::app;

std::vector<std::string> SlotColumnCells(app::SlotTable& table, int slot, int column) {
    std::vector<std::string> cells;
    // Slots outside the three matrices give an empty list.
    if (slot < app::MainSlot || slot > app::TraitsSlot)
        return cells;
    const app::TChildParams& r = table.record(slot);
    auto* matrix = dynamic_cast<app::TMatrixForm*>(r.window);
    if (!matrix)
        return cells;
    cells.reserve(static_cast<std::size_t>(std::max<std::int64_t>(r.dataRows, 0)));
    // Data rows follow the three header rows; file column 0 holds the row
    // names.
    for (std::int64_t row = 0; row < r.dataRows; ++row) {
        // For data column 2 and row 0 this reads cell (3, 4); the buffer serves one cell at a
        // time.
        matrix->GetCell(column + 1, row + 4);
        cells.push_back(matrix->CellBuffer());
    }
    return cells;
}
