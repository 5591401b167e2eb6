// Recoding the values of categorical variables: the distinct values of each
// categorical column (what the recode dialog lists), and the write of the
// recoded matrix (Recoded.qel) in which every cell of a recoded variable
// whose text is exactly an old value takes its new value as a text, so that
// the column's categories are rebuilt from the new names. Every other cell
// is written as the window shows it (stored numbers exactly), and the
// report lists each recoding that took place once, sorted.
#pragma once

#include "base/core/ProgressSink.h"
#include "matrix/core/MatrixCellInput.h"
#include "matrix/core/QelCellSource.h"
#include "matrix/core/QelMatrixWriter.h"
#include "matrix/core/TChildParams.h"

#include <chrono>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

namespace tavrel::app {

class RecodedMatrixWriter final : public QelCellSource {
  public:
    // Old value -> new value of one column (1-based); only non-empty new
    // values are given.
    using Recoding = std::map<std::int64_t, std::unordered_map<std::string, std::string>>;

    // The distinct texts of each listed data column over all data rows, in
    // one pass through the file: sorted without regard to letter case,
    // values equal but for case kept once (the first met), empty cells left
    // out.
    static std::map<std::int64_t, std::vector<std::string>>
    DistinctValues(const TChildParams& slot, MatrixCellInput& cells,
                   const std::vector<std::int64_t>& columns);

    RecodedMatrixWriter(const TChildParams& slot, MatrixCellInput& cells, Recoding recoding);

    QelWriteResult write(const std::filesystem::path& file, ProgressSink& progress,
                         QelWriter& writer = programQelWriter());

    // Variable name (13), old value (21), new value (21) of each recoding
    // that took place, sorted.
    const std::set<std::string>& RecodedLines() const { return lines_; }

    // The result-file report: heading, the column heading line, the recoded
    // lines, and the closing banner.
    static std::string Report(const std::set<std::string>& lines, std::chrono::system_clock::time_point when);

    std::int64_t dataRows() const override { return slot_.dataRows; }
    std::int64_t dataColumns() const override { return slot_.dataColumns; }
    void cell(std::int64_t row, std::int64_t column, QelCell& out) override;

  private:
    const TChildParams& slot_;
    MatrixCellInput& cells_;
    Recoding recoding_;
    std::set<std::string> lines_;
    MatrixInputCell in_;
    bool readFailed_ = false;
};

} // namespace tavrel::app
