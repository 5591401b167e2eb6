// The list of a matrix file's format errors as the matrix errors window
// shows it, and what the repair needs to know of them: which cells, rows
// and columns have errors, and whether any lies in a quantitative column.
//
// Line layout: the heading (row entity in 12, column entity in 13, then
// "Type   Cell     Value                Error"); per cell with an error, the
// row and column names (12 and 13, only for a data cell whose names exist),
// the column's type (7, only for a data column that has one), the cell
// reference (9), the cell's text in quotes (21) and the message of the
// cell's first error. Later errors of a cell add no line.
#pragma once

#include "base/core/ProgressSink.h"
#include "matrix/core/ImportedMatrixNames.h"
#include "matrix/core/MatrixCellInput.h"
#include "matrix/core/TChildParams.h"

#include <cstdint>
#include <string>
#include <unordered_set>
#include <vector>

namespace tavrel::app {

class MatrixErrorListing {
  public:
    // Lists above this many errors report progress.
    static constexpr std::size_t GaugeThreshold = 1000;

    // Builds the listing of `errors` for the matrix of `slot`, reading each
    // cell's text through `cells`. With more than GaugeThreshold errors the
    // progress goes to `progress` ("Loading " + `fileName` + " errors
    // list"); false when the user cancels there or the gauge cannot be had.
    // `unlisted` error cells that the scan only counted add a closing line
    // that gives their number.
    bool build(const TChildParams& slot, const std::vector<TMatrixError>& errors, MatrixCellInput& cells,
               ProgressSink& progress, const std::string& fileName, std::uint64_t unlisted = 0);

    // The heading line, then one line per cell with an error, then the
    // count of unlisted errors when there are any.
    const std::vector<std::string>& lines() const { return lines_; }
    // Names of the data rows and data columns with an error, each once, in
    // the order of the error list.
    const std::vector<std::string>& errorRows() const { return errorRows_; }
    const std::vector<std::string>& errorColumns() const { return errorColumns_; }
    // Some listed error lies in a column of type "Q".
    bool quantitativeError() const { return quantitativeError_; }
    // A cell could not be read from the file (its text is shown empty).
    bool readFailed() const { return readFailed_; }

    bool cellHasError(std::int64_t row, std::int64_t column) const;
    bool columnHasError(std::int64_t column) const;
    // Every data row (every data column) has an error.
    bool allRowsHaveErrors() const;
    bool allColumnsHaveErrors() const;

    // What the removal methods take out: data rows (0-based) and data
    // columns (0-based) with an "Expecting number" or "Missing value" error
    // in a data cell, one flag per row name and per column name.
    const std::vector<char>& removableRows() const { return removableRows_; }
    const std::vector<char>& removableColumns() const { return removableColumns_; }

  private:
    static std::uint64_t key(std::int64_t row, std::int64_t column) {
        return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(row)) << 32) |
               static_cast<std::uint32_t>(column);
    }

    std::vector<std::string> lines_;
    std::vector<std::string> errorRows_;
    std::vector<std::string> errorColumns_;
    std::unordered_set<std::uint64_t> cells_;
    std::unordered_set<std::int64_t> columns_;
    std::vector<char> rowsWithError_;
    std::vector<char> columnsWithError_;
    std::size_t distinctRows_ = 0;
    std::size_t distinctColumns_ = 0;
    std::vector<char> removableRows_;
    std::vector<char> removableColumns_;
    bool quantitativeError_ = false;
    bool readFailed_ = false;
};

} // namespace tavrel::app
