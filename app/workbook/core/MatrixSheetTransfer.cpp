/*
 * Carries a matrix to a sheet and a full-layout sheet back to a matrix file, cell by cell. Both
 * directions share one grid: rows 0 to 3 are the header, with column names in row 3, row names
 * stand in column 0 from row 4, and data starts at row 4, column 1. WriteFullLayoutMatrix settles
 * the names before it writes any cell, then sends labels out as text and the rest through
 * WriteImportedCell. Each row first reports progress, which is also where a cancel takes effect.
 */
#include "workbook/core/MatrixSheetTransfer.h"

#include "matrix/core/QelCellTextRule.h"
#include "matrix/core/QelWriter.h"
#include "tavrel/Cp1252.h"
#include "workbook/core/ImportedNames.h"
#include "workbook/core/WorkbookWriter.h"

namespace tavrel::app {

std::string_view TrimmedPiece(std::string_view text) {
    // Compared as unsigned char, since bytes from 0x80 up could be negative as plain char and
    // accented letters would then be trimmed as blanks.
    while (!text.empty() && static_cast<unsigned char>(text.front()) <= ' ')
        text.remove_prefix(1);
    while (!text.empty() && static_cast<unsigned char>(text.back()) <= ' ')
        text.remove_suffix(1);
    return text;
}

TransferOutcome WriteMatrixSheet(const MatrixCellGetter& cell, std::int64_t dataRows,
                                 std::int64_t dataColumns, bool simple, char decimalSeparator,
                                 WorkbookWriter& sheet, const TransferStep& step) {
    // Four header rows precede the data, so the last matrix row is dataRows + 3. The simple layout
    // starts at row 3, the column names, which becomes sheet row 0.
    const std::int64_t last = dataRows + 3;
    const std::int64_t first = simple ? 3 : 0;
    std::string text;
    for (std::int64_t i = first; i <= last; ++i) {
        // With 7 data rows last is 10, so row 5 reports 500. The simple layout starts at 300 here,
        // as its skipped header rows count as done.
        if (step && !step(static_cast<int>(i * 1000 / (last > 0 ? last : 1))))
            return TransferOutcome::Cancelled;
        const auto sheetRow = static_cast<std::uint32_t>(i - first);
        for (std::int64_t j = 0; j <= dataColumns; ++j) {
            text.clear();
            if (!cell(j, i, text) || text.empty())
                continue;
            const bool dataCell = i > 3 && j > 0;
            // The two counts in column 0 are tested as they stand; only data cells have their
            // decimal separator replaced.
            const bool countCell = (i == 0 || i == 1) && j == 0;
            bool ok;
            double value = 0;
            if (dataCell || countCell) {
                const std::string dotted = dataCell ? localDecimalToDot(text, decimalSeparator) : text;
                if (readRealNumber(dotted, value))
                    ok = sheet.writeNumber(sheetRow, static_cast<std::uint32_t>(j), value);
                else
                    ok = sheet.writeText(sheetRow, static_cast<std::uint32_t>(j), dotted);
            } else {
                ok = sheet.writeText(sheetRow, static_cast<std::uint32_t>(j), text);
            }
            if (!ok)
                return TransferOutcome::Failed;
        }
    }
    return TransferOutcome::Done;
}

bool WriteImportedCell(QelWriter& writer, std::int32_t row, std::int32_t column, std::string_view piece,
                       char decimalSeparator) {
    const std::string dotted = localDecimalToDot(piece, decimalSeparator);
    // A lone "." leaves the cell unwritten and still counts as success, so the caller goes on with
    // the next cell.
    if (dotted == ".")
        return true;
    double value = 0;
    if (readRealNumber(dotted, value))
        return writer.WriteNumberCell(row, column, value);
    // Whole: the writer cuts a category name to what the file holds and
    // keeps apart names the cut joins.
    return writer.WriteTextCell(row, column, TrimmedPiece(dotted));
}

// Both counts must pass: "12" does, while an empty cell, "-1", "12.5" (which truncates to 12) and
// plain text do not. The counts are not compared with the size of the sheet.
bool HasFullLayoutHeader(const SheetGrid& sheet) {
    for (std::int64_t r = 0; r <= 1; ++r) {
        double value = 0;
        const std::string_view count = TrimmedPiece(sheet.text(r, 0));
        if (count.empty() || !readRealNumber(count, value) || value < 0 ||
            value != static_cast<double>(static_cast<std::int64_t>(value)))
            return false;
    }
    return true;
}

TransferOutcome WriteFullLayoutMatrix(const SheetGrid& sheet, QelWriter& writer, char decimalSeparator,
                                      const TransferStep& step, ImportedNames* names,
                                      std::vector<std::string>* settledRows,
                                      std::vector<std::string>* settledColumns) {
    if (!writer.WriteBof())
        return TransferOutcome::Failed;
    const std::int64_t lastRow = sheet.lastRow();
    // Names settled beforehand: column names of row 3, row names of column 0.
    std::vector<std::string> columnNames, rowNames;
    // Names are settled as whole lists because keeping them apart needs every name of the list.
    // Empty cells are included, so that an index maps straight to its place: column c is at c - 1
    // and row r at r - 4.
    if (names) {
        // Each name with its text as written, so that names the 8-bit
        // conversion made equal are told apart.
        std::vector<std::string> pieces, written;
        for (std::int64_t c = 1; c <= sheet.lastColumn(); ++c) {
            pieces.emplace_back(sheet.text(3, c));
            written.emplace_back(sheet.writtenText(3, c));
        }
        columnNames = names->settle(pieces, &written);
        pieces.clear();
        written.clear();
        for (std::int64_t r = 4; r <= lastRow; ++r) {
            pieces.emplace_back(sheet.text(r, 0));
            written.emplace_back(sheet.writtenText(r, 0));
        }
        rowNames = names->settle(pieces, &written);
    }
    // Gives the settled name where there is one. Without names both vectors are empty and every
    // label takes the plain cut, as the labels outside the two name lists do in either case.
    const auto label = [&](std::int64_t r, std::int64_t column, std::string_view piece) -> std::string_view {
        if (r == 3 && column >= 1 && static_cast<std::size_t>(column - 1) < columnNames.size())
            return columnNames[static_cast<std::size_t>(column - 1)];
        if (r >= 4 && column == 0 && static_cast<std::size_t>(r - 4) < rowNames.size())
            return rowNames[static_cast<std::size_t>(r - 4)];
        return TrimmedPiece(cp1252::cut(piece, 12));
    };
    for (std::int64_t r = 0; r <= lastRow; ++r) {
        if (step && !step(static_cast<int>(r * 1000 / (lastRow > 0 ? lastRow : 1))))
            return TransferOutcome::Cancelled;
        for (const SheetGrid::Cell* c = sheet.rowBegin(r); c != sheet.rowEnd(r); ++c) {
            const std::string_view piece = sheet.textOf(*c);
            if (piece.empty())
                continue;
            const auto row = static_cast<std::int32_t>(r);
            const auto column = static_cast<std::int32_t>(c->column);
            // Rows 0 and 1 hold a label only in column 1; their column 0 holds the counts and goes
            // through the imported-cell rule, so that they are written as numbers.
            const bool isLabel = (r <= 1 && column == 1) || r == 2 || r == 3 || (r >= 4 && column == 0);
            const std::string_view text = isLabel ? label(r, column, piece) : std::string_view();
            // A label can be empty after trimming although its piece was not, for instance when it
            // holds only blanks; no cell is written then.
            if (isLabel && text.empty())
                continue;
            const bool ok = isLabel ? writer.WriteTextCell(row, column, text)
                                    : WriteImportedCell(writer, row, column, piece, decimalSeparator);
            if (!ok)
                return TransferOutcome::Failed;
        }
    }
    // The steps run in this order, and the first failure stops the later ones.
    if (!writer.WriteCategoryLists() || !writer.WriteEof() || !writer.finish())
        return TransferOutcome::Failed;
    // Handed over only now, because label returned views into these vectors while the cells were
    // written. A cancelled or failed transfer leaves the caller's vectors as they were.
    if (settledRows)
        *settledRows = std::move(rowNames);
    if (settledColumns)
        *settledColumns = std::move(columnNames);
    return TransferOutcome::Done;
}

} // namespace tavrel::app
