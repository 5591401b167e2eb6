/*
 * Feeds the edited matrix to QelMatrixWriter as its cell source; because cell() cannot return a
 * failure, it sets readFailed_, which write() clears beforehand and hands to discardIfReadFailed
 * afterwards.
 */
#include "matrix/core/EditedMatrixWriter.h"

#include "matrix/core/QelCellTextRule.h"

#include <cmath>
#include <utility>

namespace tavrel::app {

EditedMatrixWriter::EditedMatrixWriter(std::int64_t declaredRows, std::int64_t declaredColumns,
                                       MatrixCellInput& cells)
    : rows_(std::max<std::int64_t>(declaredRows, 0)), columns_(std::max<std::int64_t>(declaredColumns, 0)),
      cells_(cells) {
    // Columns run from 0 to columns_ inclusive, so the last one asked for is columns_ itself, not
    // columns_ - 1.
    cells_.setSequential(columns_);
}

QelWriteResult EditedMatrixWriter::write(const std::filesystem::path& file, ProgressSink& progress,
                                         QelWriter& writer) {
    readFailed_ = false;
    QelWriteResult result = QelMatrixWriter::write(file, *this, progress, writer);
    return QelMatrixWriter::discardIfReadFailed(std::move(result), file, readFailed_);
}

void EditedMatrixWriter::cell(std::int64_t row, std::int64_t column, QelCell& out) {
    if (!cells_.read(row, column, in_))
        readFailed_ = true;
    if (in_.kind == MatrixInputCell::Kind::Empty)
        out.setEmpty();
    else
        applyInputCell(in_, row, column, cells_.decimalSeparator(), out);
}

} // namespace tavrel::app
