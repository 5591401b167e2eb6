// One cell of a matrix file as the repair sees it: the text the matrix window
// shows (category names in categorical columns, the edited text while the
// window is being edited) and, for a stored number outside a categorical
// column, the number itself. Whole-matrix rewrites take the stored number
// rather than its display text, so that rewriting a matrix never rounds its
// values to the window's number format.
#pragma once

#include "matrix/core/CellNumberFormat.h"
#include "matrix/core/MatrixCellReader.h"
#include "matrix/core/QelScanResult.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tavrel::app {

struct MatrixInputCell {
    enum class Kind { Empty, Number, Text };

    Kind kind = Kind::Empty;
    double number = 0.0; // Kind::Number only
    std::string text;    // what the window shows (Windows-1252)
};

// `text` without the spaces and tabs around it, as a typed cell text is
// taken.
std::string TrimmedCellText(const std::string& text);

class MatrixCellInput {
  public:
    // The category list of a data column (1-based), or nullptr.
    using CategoryLookup = std::function<const std::vector<QelCategory>*(std::int64_t column)>;
    // The edited text of a cell, when there is one.
    using EditedText = std::function<bool(std::int64_t row, std::int64_t column, std::string& text)>;

    // `reader` is open and indexed; `format` and `decimal` are the number
    // format and the separator the window shows numbers with.
    MatrixCellInput(MatrixCellReader& reader, CategoryLookup categories, const CellNumberFormatting& format,
                    char decimal);

    void setEditedTexts(EditedText edited) { edited_ = std::move(edited); }
    // Whole-matrix work asks for the cells row by row: the records then
    // come from one pass over the file (a row cursor) instead of one look-up
    // per cell. A request for an earlier row starts a new pass there.
    // `lastColumn` is the last column the caller will ask for.
    void setSequential(std::int64_t lastColumn) {
        sequential_ = true;
        lastColumn_ = lastColumn;
    }
    char decimalSeparator() const { return decimal_; }

    // Reads cell (row, column); false when the file could not be read (the
    // cell is then empty).
    bool read(std::int64_t row, std::int64_t column, MatrixInputCell& out);

  private:
    bool fetch(std::int64_t row, std::uint32_t column, MatrixCellRecord& out);
    bool loadRow(std::int64_t row);

    MatrixCellReader& reader_;
    CategoryLookup categories_;
    EditedText edited_;
    const CellNumberFormatting& format_;
    char decimal_;
    MatrixCellRecord record_;

    // Sequential mode: the records of the buffered row by column (first
    // occurrence kept), and the first record of a later row.
    bool sequential_ = false;
    std::int64_t lastColumn_ = 0;
    std::unique_ptr<MatrixRowCursor> cursor_;
    std::int64_t bufferedRow_ = -1;
    std::int64_t lastLoaded_ = -1;
    std::vector<MatrixCellRecord> rowCells_;
    std::vector<std::uint32_t> filled_;
    bool pending_ = false;
    std::int64_t pendingRow_ = 0;
    std::uint32_t pendingColumn_ = 0;
    MatrixCellRecord pendingCell_;
};

} // namespace tavrel::app
