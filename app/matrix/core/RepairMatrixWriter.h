// Writes the repaired copy of a matrix (Repair.qel): every cell of rows 0
// to declared rows + 3 and columns 0 to declared columns, empty ones as
// empty texts, changed by the repair method:
//   1 "Change Q type to C": the type cell of a quantitative column with an
//     error becomes "C";
//   2 "Insert replacement value": a data cell with an error, or whose text
//     is "NAN", gets the categorical replacement text (column type other
//     than "Q") or the quantitative replacement number;
//   3, 4 "Remove error rows / columns": the data cells of the rows (3) or
//     columns (4) to remove, and "NAN" cells, become 0, so that the copy
//     reads cleanly before the rows or columns are taken out.
// Every other cell is written by the cell-text rule, except that a stored
// finite number of a data cell keeps its exact value.
#pragma once

#include "base/core/ProgressSink.h"
#include "matrix/core/MatrixCellInput.h"
#include "matrix/core/MatrixErrorListing.h"
#include "matrix/core/QelCellSource.h"
#include "matrix/core/QelMatrixWriter.h"
#include "matrix/core/TChildParams.h"

#include <filesystem>
#include <string>

namespace tavrel::app {

class RepairMatrixWriter final : public QelCellSource {
  public:
    enum Method { None = 0, ChangeType = 1, Replace = 2, RemoveRows = 3, RemoveColumns = 4 };

    // `quantitativeReplacement` is the number method 2 writes into
    // quantitative columns; `categoricalReplacement` the text it writes
    // into the other columns.
    RepairMatrixWriter(const TChildParams& slot, const MatrixErrorListing& listing, MatrixCellInput& cells,
                       int method, double quantitativeReplacement, std::string categoricalReplacement);

    // Writes the repaired matrix into `file` (replaced only when complete).
    // A cell that cannot be read from the source fails the write.
    QelWriteResult write(const std::filesystem::path& file, ProgressSink& progress,
                         QelWriter& writer = programQelWriter());

    std::int64_t dataRows() const override { return slot_.dataRows; }
    std::int64_t dataColumns() const override { return slot_.dataColumns; }
    void cell(std::int64_t row, std::int64_t column, QelCell& out) override;

  private:
    // The column's type, or nullptr when the column has none.
    const std::string* typeOf(std::int64_t column) const;
    bool marked(std::int64_t row, std::int64_t column) const;
    void byTextRule(std::int64_t row, std::int64_t column, QelCell& out) const;
    void replacement(std::int64_t column, QelCell& out) const;

    const TChildParams& slot_;
    const MatrixErrorListing& listing_;
    MatrixCellInput& cells_;
    int method_;
    double quantitative_;
    std::string categorical_;
    MatrixInputCell in_;
    bool readFailed_ = false;
};

} // namespace tavrel::app
