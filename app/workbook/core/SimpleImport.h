// The simple imports (a block of a sheet, or a comma-separated file) with
// the names in one line and one data row per line: the lines as pieces,
// generated row names, the candidate variables of the header line, and the
// writing of the chosen variables as a matrix file.
#pragma once

#include "matrix/core/ImportedMatrixNames.h"
#include "workbook/core/MatrixSheetTransfer.h"
#include "workbook/core/SheetGrid.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tavrel::app {

class QelWriter;

// The sheet's rows as lines of TAB-separated cells, rows 0 to lastRow.
std::vector<std::string> SheetLines(const SheetGrid& sheet);

// The same rows as the workbook wrote them, for the names' message: in a
// row with a cell whose characters the conversion lost, that cell's UTF-8
// text at its place and the other cells empty; an empty line for every
// other row.
std::vector<std::string> SheetWrittenLines(const SheetGrid& sheet);

// Removes lines that are empty after trimming (or that hold nothing but
// separators and blanks... only empty after trimming, as the rule says).
// `alongside` (same length, may be null) loses the same lines.
void RemoveBlankLines(std::vector<std::string>& lines, std::vector<std::string>* alongside = nullptr);

// Prefix, zeros up to 12 characters, then the number: "Plot00000001".
std::string GeneratedRowName(std::string_view prefix, std::int64_t number);

// Number of decimal digits of a positive count.
int DecimalDigits(std::int64_t value);

// A candidate variable: its name and its piece index in each line.
struct SimpleVariable {
    std::string name;
    std::int32_t piece = 0;
    std::string type = "Q";
};

// The variables of a comma-separated file: CsvFileVariables.

// The variables of a sheet's header line: non-empty pieces from
// `firstColumn` to `lastColumn`, each with its piece index.
std::vector<SimpleVariable> SheetHeaderVariables(const std::vector<std::string>& header,
                                                 std::int32_t firstColumn, std::int32_t lastColumn);

// Where a sheet's block lies, found from the sheet itself (never carried
// over from another workbook): the names row is the first line with two
// cells or more; the row names are the first used column of the line
// below it, and the column names begin one column to their right.
struct SimpleSheetLayout {
    std::int32_t namesRow = 0;
    std::int32_t nameColumn = 0;
};
SimpleSheetLayout FindSimpleSheetLayout(const std::vector<std::string>& lines);

// A sheet's own rows and the lines kept of it (blank rows removed):
// `sheetRows` holds the 1-based sheet row of each kept line, in order (as
// NonBlankLineNumbers gives them). Cell references that a user reads off
// the spreadsheet name sheet rows; the import works on the kept lines.
// The first kept line at or below the 0-based sheet row `row` (where a
// block starts); sheetRows.size() when there is none.
std::int32_t LineAtOrBelowSheetRow(const std::vector<std::int64_t>& sheetRows, std::int64_t row);
// The last kept line at or above the 0-based sheet row `row` (where a
// block ends); -1 when there is none.
std::int32_t LineAtOrAboveSheetRow(const std::vector<std::int64_t>& sheetRows, std::int64_t row);
// The 0-based sheet row of a kept line (the line itself past the end).
std::int64_t SheetRowOfLine(const std::vector<std::int64_t>& sheetRows, std::int64_t line);

// What the simple import writes.
struct SimpleImportPlan {
    std::vector<SimpleVariable> chosen; // in order
    std::int64_t headerLine = 0;        // line of the column names
    std::int64_t firstDataLine = 1;
    std::int64_t lastDataLine = 0;
    bool generateNames = false;
    std::string prefix;
    std::int32_t rowNamesPiece = 0;
    std::string rowsName, colsName;
    // A text file's numbers: with a decimal comma, a point followed by
    // three digits groups thousands ("12.000", "1.234,5"). Sheet cells
    // keep the imported-cell rule alone.
    bool thousandsPoints = false;
    // The names to write, settled beforehand (SimpleImportNamePieces and
    // ImportedNames); when empty the pieces are cut to 12 and trimmed here.
    std::vector<std::string> columnNames; // one per chosen variable
    std::vector<std::string> rowNames;    // one per data line
};

// The column-name pieces of the chosen variables and the row-name pieces
// of the data lines, as read (row names only when read from the file).
void SimpleImportNamePieces(const SimpleImportPlan& plan, const std::vector<std::string>& lines,
                            char separator, bool quotes, std::vector<std::string>& columnPieces,
                            std::vector<std::string>& rowPieces);

// Writes the matrix file (BOF to EOF and the final flush). `pieces(line)`
// gives the pieces of a line. The writer must have begun.
TransferOutcome WriteSimpleImport(const SimpleImportPlan& plan, const std::vector<std::string>& lines,
                                  char separator, bool quotes, char decimalSeparator, QelWriter& writer,
                                  const TransferStep& step);

} // namespace tavrel::app
