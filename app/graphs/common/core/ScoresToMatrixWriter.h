// Adds the row scores of an ordination graph to a matrix file (the second
// matrix) as new quantitative columns, one per axis: the file is rewritten
// with its rows and columns as they were (stored numbers exactly, the
// categories of categorical columns kept) and the new columns after them,
// typed "Q", named after the axis names (cut to 12 characters) and holding
// the plotted coordinates of the row points in the order of the graph
// file. The new file is built beside the matrix and renamed over it only
// when complete, so a failure leaves the user's matrix as it was.
#pragma once

#include "base/core/TGraphRec.h"
#include "matrix/core/MatrixCellInput.h"
#include "matrix/core/QelCellSource.h"
#include "matrix/core/QelMatrixWriter.h"

#include <array>
#include <string>
#include <vector>

namespace tavrel::app {
class ProgressSink;
}

namespace graphs {

class ScoresToMatrixWriter final : public tavrel::app::QelCellSource {
  public:
    // Rewrites `matrixPath` with `axisCount` (1..3) new columns from the
    // plotted coordinates of `points`, whose count must equal the matrix's
    // declared rows; the old cells are read in `format`. On failure the
    // message says what went wrong and the file is unchanged.
    static tavrel::app::QelWriteResult
    AddScores(const std::string& matrixPath, const std::vector<TGraphRec>& points, int axisCount,
              const std::array<std::string, 3>& axisNames, tavrel::app::ProgressSink& progress,
              const tavrel::app::CellNumberFormatting& format, char decimalSeparator = '.');

    std::int64_t dataRows() const override { return rows_; }
    std::int64_t dataColumns() const override { return columns_ + axes_; }
    void cell(std::int64_t row, std::int64_t column, tavrel::app::QelCell& out) override;

  private:
    ScoresToMatrixWriter(tavrel::app::MatrixCellInput& cells, std::int64_t rows, std::int64_t columns,
                         const std::vector<TGraphRec>& points, int axes,
                         const std::array<std::string, 3>& names);

    tavrel::app::MatrixCellInput& cells_;
    std::int64_t rows_;
    std::int64_t columns_;
    const std::vector<TGraphRec>& points_;
    int axes_;
    std::array<std::string, 3> names_;
    tavrel::app::MatrixInputCell in_;
    bool readFailed_ = false;
};

} // namespace graphs
