// A small matrix held in memory (names, types and a dense table of data
// cells) that the whole-matrix write can take as its cell source: for
// generated files, examples and tests.
#pragma once

#include "matrix/core/QelCellSource.h"

#include <string>
#include <vector>

namespace tavrel::app {

class QelMemoryMatrix : public QelCellSource {
  public:
    QelMemoryMatrix(std::int64_t rows, std::int64_t columns);

    std::int64_t dataRows() const override { return rows_; }
    std::int64_t dataColumns() const override { return columns_; }
    void cell(std::int64_t row, std::int64_t column, QelCell& out) override;

    // All texts are Windows-1252; empty ones are written as no record.
    std::string rowEntity;
    std::string columnEntity;
    std::vector<std::string> rowNames;    // one per data row
    std::vector<std::string> columnNames; // one per data column
    std::vector<std::string> columnTypes; // "Q", "C", ... one per data column

    // Data cell, 0-based data row and column.
    QelCell& at(std::int64_t row, std::int64_t column) { return cells_[row * columns_ + column]; }

  private:
    std::int64_t rows_;
    std::int64_t columns_;
    std::vector<QelCell> cells_;
};

} // namespace tavrel::app
