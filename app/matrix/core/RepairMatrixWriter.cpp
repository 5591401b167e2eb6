/*
 * Feeds a matrix to the matrix writer and swaps in repaired cells on the way. write() hands this
 * object over as the cell source, and cell() reads each requested cell into in_, lets method_
 * decide whether it changes, and otherwise passes it to byTextRule(). A failed read is remembered
 * in readFailed_, which write() hands on once the writer has returned.
 */
#include "matrix/core/RepairMatrixWriter.h"

#include "matrix/core/QelCellTextRule.h"

#include <cctype>
#include <cmath>
#include <utility>

namespace tavrel::app {

namespace {

// The whole text must match in any letter case: "nan" and "NaN" do, "NANO" and " NAN" do not. The
// casts are needed because toupper is undefined for negative char values.
bool isNanText(const std::string& text) {
    return text.size() == 3 && std::toupper(static_cast<unsigned char>(text[0])) == 'N' &&
           std::toupper(static_cast<unsigned char>(text[1])) == 'A' &&
           std::toupper(static_cast<unsigned char>(text[2])) == 'N';
}

} // namespace

RepairMatrixWriter::RepairMatrixWriter(const TChildParams& slot, const MatrixErrorListing& listing,
                                       MatrixCellInput& cells, int method, double quantitativeReplacement,
                                       std::string categoricalReplacement)
    : slot_(slot), listing_(listing), cells_(cells), method_(method), quantitative_(quantitativeReplacement),
      categorical_(std::move(categoricalReplacement)) {}

QelWriteResult RepairMatrixWriter::write(const std::filesystem::path& file, ProgressSink& progress,
                                         QelWriter& writer) {
    // Cleared for each run, so that a failed read of an earlier write does not spoil this one.
    readFailed_ = false;
    QelWriteResult result = QelMatrixWriter::write(file, *this, progress, writer);
    return QelMatrixWriter::discardIfReadFailed(std::move(result), file, readFailed_);
}

const std::string* RepairMatrixWriter::typeOf(std::int64_t column) const {
    if (column < 1 || static_cast<std::uint64_t>(column - 1) >= slot_.columnTypes.size())
        return nullptr;
    return &slot_.columnTypes[static_cast<std::size_t>(column - 1)];
}

// Data starts at row 4 and column 1, so row 6 looks at entry 2 and column 1 at entry 0. A smaller
// number turns into a huge unsigned one and fails the size test, as does one past the end.
bool RepairMatrixWriter::marked(std::int64_t row, std::int64_t column) const {
    if (method_ == RemoveRows) {
        const auto& rows = listing_.removableRows();
        return static_cast<std::uint64_t>(row - 4) < rows.size() && rows[static_cast<std::size_t>(row - 4)];
    }
    const auto& columns = listing_.removableColumns();
    return static_cast<std::uint64_t>(column - 1) < columns.size() &&
           columns[static_cast<std::size_t>(column - 1)];
}

void RepairMatrixWriter::byTextRule(std::int64_t row, std::int64_t column, QelCell& out) const {
    // An empty cell is written as an empty text: an empty category in a
    // categorical column.
    if (in_.kind == MatrixInputCell::Kind::Empty)
        out.setText(std::string_view());
    else
        applyInputCell(in_, row, column, cells_.decimalSeparator(), out);
}

// A column without a type takes the categorical text, which a "NAN" cell beyond the type list can
// reach.
void RepairMatrixWriter::replacement(std::int64_t column, QelCell& out) const {
    const std::string* type = typeOf(column);
    if (type && *type == "Q")
        out.setNumber(quantitative_);
    else
        out.setText(categorical_);
}

void RepairMatrixWriter::cell(std::int64_t row, std::int64_t column, QelCell& out) {
    // The read comes before any decision because the "NAN" tests need the text; a failure does not
    // stop the run here.
    if (!cells_.read(row, column, in_))
        readFailed_ = true;
    const bool dataCell = row >= 4 && column >= 1;
    switch (method_) {
    case ChangeType:
        // Row 2 holds the column types. A column with an error that is not "Q" keeps its type
        // cell.
        if (row == 2 && column >= 1 && listing_.columnHasError(column)) {
            const std::string* type = typeOf(column);
            if (type && *type == "Q") {
                out.kind = QelCell::Kind::Text;
                out.text.assign(1, 'C');
                return;
            }
        }
        break;
    case Replace:
        // An error cell counts only where its column has a type, while "NAN" is replaced in any
        // data cell.
        if (dataCell && ((listing_.cellHasError(row, column) && typeOf(column)) || isNanText(in_.text))) {
            replacement(column, out);
            return;
        }
        break;
    case RemoveRows:
    case RemoveColumns:
        if (dataCell && (marked(row, column) || isNanText(in_.text))) {
            out.setNumber(0.0);
            return;
        }
        break;
    default:
        break;
    }
    byTextRule(row, column, out);
}

} // namespace tavrel::app
