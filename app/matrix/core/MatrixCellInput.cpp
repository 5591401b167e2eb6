#include "matrix/core/MatrixCellInput.h"

#include "matrix/core/CellNumberFormat.h"
#include "matrix/core/QelCategoryLookup.h"

#include "tavrel/QelFormat.h"

namespace tavrel::app {

namespace {

bool isBlankText(const std::string& text) {
    return text.find_first_not_of(" \t") == std::string::npos;
}

std::string trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return std::string();
    const auto last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

} // namespace

MatrixCellInput::MatrixCellInput(MatrixCellReader& reader, CategoryLookup categories, char decimal)
    : reader_(reader), categories_(std::move(categories)), decimal_(decimal) {}

bool MatrixCellInput::read(std::int64_t row, std::int64_t column, MatrixInputCell& out) {
    out.kind = MatrixInputCell::Kind::Empty;
    out.number = 0.0;
    out.text.clear();
    if (edited_) {
        std::string edited;
        if (edited_(row, column, edited) && !isBlankText(edited)) {
            out.kind = MatrixInputCell::Kind::Text;
            out.text = trimmed(edited);
            if (out.text.size() > qel::MaxReaderTextBytes)
                out.text.resize(qel::MaxReaderTextBytes);
            return true;
        }
    }
    if (row < 0 || column < 0 || column > UINT32_MAX)
        return true;
    if (!reader_.readCell(row, static_cast<std::uint32_t>(column), record_))
        return false;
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
            out.text = qelCategoryText(list, FormatGeneral(record_.number, 15, decimal_));
        } else if (row <= 3) {
            out.kind = MatrixInputCell::Kind::Number;
            out.number = record_.number;
            out.text = FormatGeneral(record_.number, 15, decimal_);
        } else {
            out.kind = MatrixInputCell::Kind::Number;
            out.number = record_.number;
            out.text = FormatCellValue(record_.number, CellNumberFormat(), decimal_);
        }
        break;
    }
    if (out.text.size() > qel::MaxReaderTextBytes)
        out.text.resize(qel::MaxReaderTextBytes);
    return true;
}

} // namespace tavrel::app
