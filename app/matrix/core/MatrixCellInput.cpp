/*
 * Turns one cell of the matrix into the text the window shows and, where it applies, its number.
 * read() asks for an edited text first and goes to the file only when there is none. fetch() then
 * takes the record from the reader or, in sequential mode, from a buffered row that loadRow()
 * fills from a cursor. Sequential callers do best with ascending rows, since a step back builds a
 * new cursor. The reader and the number format are held by reference and must outlive the object.
 */
#include "matrix/core/MatrixCellInput.h"

#include "matrix/core/CellNumberFormat.h"
#include "matrix/core/QelCategoryLookup.h"

#include "tavrel/QelFormat.h"

namespace tavrel::app {

namespace {

bool isBlankText(const std::string& text) {
    return text.find_first_not_of(" \t") == std::string::npos;
}

} // namespace

std::string TrimmedCellText(const std::string& text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return std::string();
    const auto last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

MatrixCellInput::MatrixCellInput(MatrixCellReader& reader, CategoryLookup categories,
                                 const CellNumberFormatting& format, char decimal)
    : reader_(reader), categories_(std::move(categories)), format_(format), decimal_(decimal) {}

bool MatrixCellInput::read(std::int64_t row, std::int64_t column, MatrixInputCell& out) {
    out.kind = MatrixInputCell::Kind::Empty;
    out.number = 0.0;
    out.text.clear();
    if (edited_) {
        std::string edited;
        if (edited_(row, column, edited)) {
            // A cell emptied by typing is empty, whatever the file holds.
            if (isBlankText(edited))
                return true;
            out.kind = MatrixInputCell::Kind::Text;
            out.text = TrimmedCellText(edited);
            if (out.text.size() > qel::MaxReaderTextBytes)
                out.text.resize(qel::MaxReaderTextBytes);
            return true;
        }
    }
    // A position outside what a record can address is an empty cell, not a failed read.
    if (row < 0 || column < 0 || column > UINT32_MAX)
        return true;
    if (!fetch(row, static_cast<std::uint32_t>(column), record_))
        return false;
    // Rows 0 to 3 are not looked up as categories, so a number there stays a number even in a
    // categorical column.
    const std::vector<QelCategory>* list = row > 3 && categories_ ? categories_(column) : nullptr;
    switch (record_.kind) {
    case MatrixCellRecord::Kind::None:
        return true;
    case MatrixCellRecord::Kind::Label:
        out.kind = MatrixInputCell::Kind::Text;
        out.text = record_.text;
        break;
    case MatrixCellRecord::Kind::Number:
        if (list) {
            // A category code: the cell is its category's name.
            out.kind = MatrixInputCell::Kind::Text;
            // A code without a category shows as its own number, yet the kind stays Text.
            const std::string* name = qelCategoryName(list, record_.number);
            out.text = name ? *name : FormatGeneral(record_.number, 15, decimal_);
        } else if (row <= 3) {
            out.kind = MatrixInputCell::Kind::Number;
            out.number = record_.number;
            out.text = FormatGeneral(record_.number, 15, decimal_);
        } else {
            out.kind = MatrixInputCell::Kind::Number;
            out.number = record_.number;
            out.text = FormatCellValue(record_.number, format_, decimal_);
        }
        break;
    }
    if (out.text.size() > qel::MaxReaderTextBytes)
        out.text.resize(qel::MaxReaderTextBytes);
    return true;
}

bool MatrixCellInput::fetch(std::int64_t row, std::uint32_t column, MatrixCellRecord& out) {
    if (!sequential_ || static_cast<std::int64_t>(column) > lastColumn_)
        return reader_.readCell(row, column, out);
    if (row != bufferedRow_ && !loadRow(row))
        return false;
    // rowCells_ reaches only as far as the highest column met so far; beyond it the row has no
    // record.
    if (column < rowCells_.size())
        out = rowCells_[column];
    else
        out.kind = MatrixCellRecord::Kind::None;
    return true;
}

bool MatrixCellInput::loadRow(std::int64_t row) {
    // Rows follow the reader's rule: the records of a row are those met
    // from its first record until a later row starts; a record of an
    // earlier row found further on is not part of the grid.
    for (std::uint32_t c : filled_)
        rowCells_[c].kind = MatrixCellRecord::Kind::None;
    filled_.clear();
    // Invalid until the row is complete, so a read failure below cannot leave a half-filled row
    // that fetch() would serve.
    bufferedRow_ = -1;
    if (!cursor_ || row <= lastLoaded_) {
        cursor_ = std::make_unique<MatrixRowCursor>(reader_, row);
        pending_ = false;
    }
    lastLoaded_ = row;
    auto take = [&](std::uint32_t column, const MatrixCellRecord& cell) {
        // Dropping columns past lastColumn_ keeps one stray large column number from growing
        // rowCells_; fetch() sends requests for such columns to the reader instead.
        if (static_cast<std::int64_t>(column) > lastColumn_)
            return;
        if (column >= rowCells_.size())
            rowCells_.resize(static_cast<std::size_t>(column) + 1);
        MatrixCellRecord& slot = rowCells_[column];
        if (slot.kind != MatrixCellRecord::Kind::None)
            return;
        slot = cell;
        filled_.push_back(column);
    };
    if (pending_) {
        // With rows 5 and 8 in the file, loading 5 stops at the first record of 8. A request for 6
        // then finds that record pending and is empty without a read; a request for 8 takes it
        // first.
        if (pendingRow_ > row) {
            bufferedRow_ = row;
            return true;
        }
        // Taken before the loop, which reads into the same pendingCell_.
        if (pendingRow_ == row)
            take(pendingColumn_, pendingCell_);
        pending_ = false;
    }
    std::int64_t r = 0;
    std::uint32_t c = 0;
    while (cursor_->next(r, c, pendingCell_)) {
        if (r < row)
            continue;
        if (r > row) {
            pending_ = true;
            pendingRow_ = r;
            pendingColumn_ = c;
            break;
        }
        take(c, pendingCell_);
    }
    if (cursor_->failed())
        return false;
    bufferedRow_ = row;
    return true;
}

} // namespace tavrel::app
