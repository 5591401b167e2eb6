// What the whole-matrix write asks of its caller: the declared counts and
// each grid cell. Grid rows run 0..dataRows()+3, columns 0..dataColumns();
// rows 0..3 and column 0 are the header (counts as numbers in column 0 of
// rows 0 and 1, entity names, types, column and row names as texts).
#pragma once

#include "matrix/core/QelCell.h"

#include <cstdint>

namespace tavrel::app {

class QelCellSource {
  public:
    virtual ~QelCellSource() = default;

    virtual std::int64_t dataRows() const = 0;
    virtual std::int64_t dataColumns() const = 0;

    // Fills `out` (its text buffer is reused from call to call).
    virtual void cell(std::int64_t row, std::int64_t column, QelCell& out) = 0;
};

} // namespace tavrel::app
