#include "matrix/core/EditedMatrixWriter.h"

#include "matrix/core/QelCellTextRule.h"

#include <cmath>

namespace tavrel::app {

namespace {

// Entity names, types, column names and row names: always texts.
bool isHeaderText(std::int64_t row, std::int64_t column) {
    return ((row == 0 || row == 1) && column == 1) || row == 2 || row == 3 || (row > 3 && column == 0);
}

} // namespace

EditedMatrixWriter::EditedMatrixWriter(std::int64_t declaredRows, std::int64_t declaredColumns,
                                       MatrixCellInput& cells)
    : rows_(std::max<std::int64_t>(declaredRows, 0)), columns_(std::max<std::int64_t>(declaredColumns, 0)),
      cells_(cells) {
    cells_.setSequential(columns_);
}

QelWriteResult EditedMatrixWriter::write(const std::filesystem::path& file, ProgressSink& progress,
                                         QelWriter& writer) {
    readFailed_ = false;
    QelWriteResult result = QelMatrixWriter::write(file, *this, progress, writer);
    if (result.ok() && readFailed_) {
        // A cell that could not be read would silently be lost.
        std::error_code ec;
        std::filesystem::remove(file, ec);
        return {QelWriteResult::Status::Failed, QelMatrixWriter::fileAccessError(file)};
    }
    return result;
}

void EditedMatrixWriter::cell(std::int64_t row, std::int64_t column, QelCell& out) {
    if (!cells_.read(row, column, in_))
        readFailed_ = true;
    switch (in_.kind) {
    case MatrixInputCell::Kind::Empty:
        out.setEmpty();
        return;
    case MatrixInputCell::Kind::Number:
        if (!isHeaderText(row, column) && std::isfinite(in_.number)) {
            out.setNumber(in_.number);
            return;
        }
        break;
    case MatrixInputCell::Kind::Text:
        break;
    }
    applyCellTextRule(row, column, in_.text, cells_.decimalSeparator(), out);
}

} // namespace tavrel::app
