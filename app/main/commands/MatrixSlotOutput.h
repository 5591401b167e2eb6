// Printing and copying of a matrix slot, whole or a selected block: the
// lines as the matrix window formats them, read cell by cell from the file.
#pragma once

#include <QFont>
#include <QString>
#include <QStringList>

#include <cstdint>

class GaugeLoader;
class QPrinter;

namespace tavrel::app {
class TMatrixForm;
struct TChildParams;
} // namespace tavrel::app

// A block of the matrix file in file coordinates: data columns from 1,
// data rows from 4.
struct MatrixRange {
    std::int64_t firstColumn = 1;
    std::int64_t lastColumn = 1;
    std::int64_t firstRow = 4;
    std::int64_t lastRow = 4;
};

// Every data column and row of the slot's matrix.
MatrixRange WholeMatrixRange(const tavrel::app::TChildParams& slot);

// The printed lines: the two count rows (their first column only), the
// column-type and column-name rows and the rows of `range`, each limited to
// its columns, in the fixed fields of the matrix window.
QStringList MatrixPrintLines(tavrel::app::TMatrixForm& form, const MatrixRange& range);

// The copied text, tab-delimited, CR LF line ends: header rows 0 and 1 with
// their first data column, rows 2 and 3 and the rows of `range` limited to
// its columns.
QString MatrixCopyText(tavrel::app::TMatrixForm& form, const MatrixRange& range);

// Prints the lines under `fileName` with progress (one step a line);
// false when cancelled or the printer failed.
bool PrintMatrixSlot(QPrinter& printer, tavrel::app::TMatrixForm& form, const MatrixRange& range,
                     const QString& fileName, const QFont& font, GaugeLoader* gauge);
