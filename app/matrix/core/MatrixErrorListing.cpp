/*
 * Turns a list of format errors into fixed-width text lines plus the sets and flags that the
 * queries answer from. One pass in build() fills everything, and the query methods only look up or
 * compare what that pass left. Positions are the file's own, with the first data row at 4 and the
 * first data column at 1, while the name lists and the flag vectors count from 0. A build() that
 * returns false has filled only part of this state, or just the heading.
 */
#include "matrix/core/MatrixErrorListing.h"

#include "base/core/ProgressScope.h"

#include "base/core/FileUtils.h"
#include "matrix/core/CellReference.h"
#include "matrix/core/QelFormatError.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace tavrel::app {

namespace {

bool isRemovableKind(std::uint8_t kind) {
    return kind == static_cast<std::uint8_t>(QelErrorKind::ExpectingNumber) ||
           kind == static_cast<std::uint8_t>(QelErrorKind::MissingValue);
}

} // namespace

bool MatrixErrorListing::build(const TChildParams& slot, const std::vector<TMatrixError>& errors,
                               MatrixCellInput& cells, ProgressSink& progress, const std::string& fileName,
                               std::uint64_t unlisted) {
    *this = MatrixErrorListing();
    const std::size_t rowCount = slot.rowNames.size();
    const std::size_t columnCount = slot.columnNames.size();
    rowsWithError_.assign(rowCount, 0);
    columnsWithError_.assign(columnCount, 0);
    removableRows_.assign(rowCount, 0);
    removableColumns_.assign(columnCount, 0);
    lines_.reserve(errors.size() + 1);
    lines_.push_back(PadRight(slot.rowEntity, 12) + PadRight(slot.columnEntity, 13) +
                     "Type   Cell     Value                Error");

    ProgressScope gauge(progress);
    const bool useGauge = errors.size() > GaugeThreshold;
    if (useGauge && !gauge.start("Loading " + fileName + " errors list"))
        return false;

    MatrixInputCell cell;
    std::string line;
    const std::size_t total = errors.size();
    for (std::size_t i = 0; i < total; ++i) {
        // Progress runs in thousandths: with 2500 errors, item 1250 reports 500. The loop stays
        // below 1000, which is reported once after it.
        if (useGauge && !progress.step(static_cast<int>(i * 1000 / total)))
            return false;
        const TMatrixError& e = errors[i];
        const std::int64_t r = e.row;
        const std::int64_t c = e.column;
        // With 20 row names, rows 4 to 23 pass. The lower bound is tested first because a negative
        // difference cast to unsigned would be huge.
        const bool dataRow = r >= 4 && static_cast<std::uint64_t>(r - 4) < rowCount;
        const bool dataColumn = c >= 1 && static_cast<std::uint64_t>(c - 1) < columnCount;

        line.clear();
        if (dataRow && dataColumn)
            line += PadRight(slot.rowNames[static_cast<std::size_t>(r - 4)], 12) +
                    PadRight(slot.columnNames[static_cast<std::size_t>(c - 1)], 13);
        if (c >= 1 && static_cast<std::uint64_t>(c - 1) < slot.columnTypes.size()) {
            const std::string& type = slot.columnTypes[static_cast<std::size_t>(c - 1)];
            line += PadRight(type, 7);
            if (type == "Q")
                quantitativeError_ = true;
        }
        line += PadRight(CellReference(e.column, e.row), 9);

        // The insert succeeds only for a cell's first error, so the cell is read and listed once.
        // The steps below still run for its later errors, so a second error of a removable kind
        // still marks the row and column.
        if (cells_.insert(key(r, c)).second) {
            if (!cells.read(r, c, cell))
                readFailed_ = true;
            line += PadRight("\"" + cell.text + "\"", 21);
            // Kinds above 6 become 0 before the cast.
            line += qelErrorMessage(static_cast<QelErrorKind>(e.kind <= 6 ? e.kind : 0));
            lines_.push_back(line);
        }
        columns_.insert(c);

        if (dataRow) {
            const std::size_t k = static_cast<std::size_t>(r - 4);
            // The flag lets a row count once however many errors it has, which allRowsHaveErrors()
            // relies on when it compares the counter with the number of rows.
            if (!rowsWithError_[k]) {
                rowsWithError_[k] = 1;
                ++distinctRows_;
                errorRows_.push_back(slot.rowNames[k]);
            }
        }
        if (dataColumn) {
            const std::size_t k = static_cast<std::size_t>(c - 1);
            if (!columnsWithError_[k]) {
                columnsWithError_[k] = 1;
                ++distinctColumns_;
                errorColumns_.push_back(slot.columnNames[k]);
            }
        }
        // Only a data cell that lacks a number takes its row or column out.
        if (r >= 4 && c >= 1 && isRemovableKind(e.kind)) {
            if (dataRow)
                removableRows_[static_cast<std::size_t>(r - 4)] = 1;
            if (dataColumn)
                removableColumns_[static_cast<std::size_t>(c - 1)] = 1;
        }
    }
    if (unlisted > 0)
        lines_.push_back(std::to_string(unlisted) + " more errors are not listed.");
    if (useGauge)
        progress.step(1000);
    return true;
}

// Takes file positions, as in the error list: data row 0, data column 0 is asked for as (4, 1).
bool MatrixErrorListing::cellHasError(std::int64_t row, std::int64_t column) const {
    return cells_.count(key(row, column)) != 0;
}

bool MatrixErrorListing::columnHasError(std::int64_t column) const {
    return columns_.count(column) != 0;
}

// Without the empty test a matrix with no rows would compare 0 with 0 and answer true.
bool MatrixErrorListing::allRowsHaveErrors() const {
    return !rowsWithError_.empty() && distinctRows_ == rowsWithError_.size();
}

bool MatrixErrorListing::allColumnsHaveErrors() const {
    return !columnsWithError_.empty() && distinctColumns_ == columnsWithError_.size();
}

} // namespace tavrel::app
