/*
 * Answers the writer's request for a grid cell from the stored names, types and data table,
 * choosing the source by row and then by column. Empty texts become empty cells.
 */
#include "matrix/core/QelMemoryMatrix.h"

namespace tavrel::app {

// Both counts must be non-negative. Column types start as "Q", while names and data cells start
// empty.
QelMemoryMatrix::QelMemoryMatrix(std::int64_t rows, std::int64_t columns)
    : rowNames(static_cast<std::size_t>(rows)), columnNames(static_cast<std::size_t>(columns)),
      columnTypes(static_cast<std::size_t>(columns), "Q"), rows_(rows), columns_(columns),
      cells_(static_cast<std::size_t>(rows * columns)) {}

void QelMemoryMatrix::cell(std::int64_t row, std::int64_t column, QelCell& out) {
    const auto textOrEmpty = [&out](const std::string& t) {
        if (t.empty())
            out.setEmpty();
        else
            out.setText(t);
    };
    switch (row) {
    case 0:
    case 1:
        if (column == 0)
            out.setNumber(static_cast<double>(row == 0 ? rows_ : columns_));
        else if (column == 1)
            textOrEmpty(row == 0 ? rowEntity : columnEntity);
        else
            out.setEmpty();
        return;
    case 2:
    case 3:
        if (column == 0)
            out.setEmpty();
        else
            textOrEmpty((row == 2 ? columnTypes : columnNames)[static_cast<std::size_t>(column - 1)]);
        return;
    // Grid row 4 is data row 0 and grid column 1 is data column 0. With 3 columns, grid cell (5,
    // 2) is index (5 - 4) * 3 + 2 - 1 = 4, the same cell as at(1, 1).
    default:
        if (column == 0)
            textOrEmpty(rowNames[static_cast<std::size_t>(row - 4)]);
        else
            out = cells_[static_cast<std::size_t>((row - 4) * columns_ + column - 1)];
        return;
    }
}

} // namespace tavrel::app
