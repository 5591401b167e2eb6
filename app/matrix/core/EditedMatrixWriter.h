// Writes a matrix as its window shows it while it is being edited: rows 0
// to declared rows + 3 and columns 0 to declared columns, the typed texts in
// place of the file's cells. An empty cell gets no record; a typed text goes
// by the cell-text rule (names, types and entity names stay texts, numbers
// become numbers, anything else a text or a category); a cell nobody typed
// into keeps its stored number exactly, so saving an edit changes nothing
// but what was typed.
#pragma once

#include "base/core/ProgressSink.h"
#include "matrix/core/MatrixCellInput.h"
#include "matrix/core/QelCellSource.h"
#include "matrix/core/QelMatrixWriter.h"

#include <filesystem>

namespace tavrel::app {

class EditedMatrixWriter final : public QelCellSource {
  public:
    // `cells` reads the window's file with its typed texts; the declared
    // counts decide the size written.
    EditedMatrixWriter(std::int64_t declaredRows, std::int64_t declaredColumns, MatrixCellInput& cells);

    // Writes into `file` (replaced only when complete). A cell that cannot
    // be read from the source fails the write.
    QelWriteResult write(const std::filesystem::path& file, ProgressSink& progress,
                         QelWriter& writer = programQelWriter());

    std::int64_t dataRows() const override { return rows_; }
    std::int64_t dataColumns() const override { return columns_; }
    void cell(std::int64_t row, std::int64_t column, QelCell& out) override;

  private:
    std::int64_t rows_;
    std::int64_t columns_;
    MatrixCellInput& cells_;
    MatrixInputCell in_;
    bool readFailed_ = false;
};

} // namespace tavrel::app
