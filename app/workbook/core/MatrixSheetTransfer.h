// The matrix-side steps of the workbook transfers, free of any window:
// the full and simple sheet layouts written from a matrix's cells, and a
// sheet in the full layout written as a matrix file through the record
// writer (the imported-cell rule for data cells, cut and trimmed labels
// for names and types).
#pragma once

#include "workbook/core/SheetGrid.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tavrel::app {

class ImportedNames;
class QelWriter;
class WorkbookWriter;

// Gives the text of matrix-file cell (column, row) into `text`; false
// when the cell has none (it is then left empty).
using MatrixCellGetter = std::function<bool(std::int64_t column, std::int64_t row, std::string& text)>;
// Progress in thousandths; false once the user asked to cancel.
using TransferStep = std::function<bool(int permille)>;

enum class TransferOutcome { Done, Cancelled, Failed };

// Writes the matrix to the sheet: the full layout (four header rows) or,
// with `simple`, the column-names row and the data rows only. Count and
// data cells that read as numbers (after the locale's first decimal
// separator, `decimalSeparator`, became '.') are written as numbers,
// every other cell as text.
TransferOutcome WriteMatrixSheet(const MatrixCellGetter& cell, std::int64_t dataRows,
                                 std::int64_t dataColumns, bool simple, char decimalSeparator,
                                 WorkbookWriter& sheet, const TransferStep& step);

// One data cell by the imported-cell rule: '.' for the locale's decimal
// separator, a lone "." written as nothing, a whole real number as a
// number, anything else trimmed, as text (the writer cuts it to what the
// file holds). False on a write error.
bool WriteImportedCell(QelWriter& writer, std::int32_t row, std::int32_t column, std::string_view piece,
                       char decimalSeparator);

// Trims blanks (and control characters) from both ends.
std::string_view TrimmedPiece(std::string_view text);

// The sheet, in the full layout, as a matrix file: BOF, the cells,
// category lists, EOF and a final flush. The writer must have begun.
// With `names` the row and column names are settled through it first
// and given back in `rowNames` and `columnNames` (when not null).
TransferOutcome WriteFullLayoutMatrix(const SheetGrid& sheet, QelWriter& writer, char decimalSeparator,
                                      const TransferStep& step, ImportedNames* names = nullptr,
                                      std::vector<std::string>* rowNames = nullptr,
                                      std::vector<std::string>* columnNames = nullptr);

// True when the sheet has the full layout's header: the row count in A1
// and the column count in A2, whole numbers (0 or more).
bool HasFullLayoutHeader(const SheetGrid& sheet);

} // namespace tavrel::app
