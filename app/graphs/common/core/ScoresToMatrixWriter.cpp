/*
 * Appends graph scores to a matrix by streaming the old file into a new one. AddScores scans the
 * file, compares its row count with the points, sets up a reader for the old cells and hands a
 * ScoresToMatrixWriter to QelMatrixWriter::write, which gets its content through cell(). That
 * method answers from the new counts, the scores or the old file. It returns no status, so a
 * failed read is remembered in readFailed_, and AddScores passes that on once writing has ended.
 */
#include "graphs/common/core/ScoresToMatrixWriter.h"

#include "matrix/core/MatrixCellReader.h"
#include "matrix/core/QelCellTextRule.h"
#include "matrix/core/QelScanner.h"

#include <algorithm>
#include <cmath>

namespace graphs {

namespace app = tavrel::app;

// Keeps cells and points by reference, so both must outlive the object; the axis names are copied.
ScoresToMatrixWriter::ScoresToMatrixWriter(app::MatrixCellInput& cells, std::int64_t rows,
                                           std::int64_t columns, const std::vector<TGraphRec>& points,
                                           int axes, const std::array<std::string, 3>& names)
    : cells_(cells), rows_(rows), columns_(columns), points_(points), axes_(axes), names_(names) {}

app::QelWriteResult ScoresToMatrixWriter::AddScores(const std::string& matrixPath,
                                                    const std::vector<TGraphRec>& points, int axisCount,
                                                    const std::array<std::string, 3>& axisNames,
                                                    app::ProgressSink& progress,
                                                    const app::CellNumberFormatting& format,
                                                    char decimalSeparator) {
    const auto failed = [](std::string message) {
        return app::QelWriteResult{app::QelWriteResult::Status::Failed, std::move(message), {}};
    };
    // The upper bound also keeps the axis index in cell() inside the three names.
    if (axisCount < 1 || axisCount > 3)
        return failed("The graph has no axes to add.");
    bool openFailed = false;
    app::QelScanResult scan = app::QelScanner::scanFile(matrixPath, &openFailed);
    if (openFailed || scan.outOfMemory || scan.corrupt || scan.empty)
        return failed(app::QelMatrixWriter::fileAccessError(matrixPath));
    const std::int64_t rows = scan.declaredRows;
    const std::int64_t columns = scan.declaredColumns;
    // Scores are matched to rows by position, without comparing names, so the counts must agree.
    if (rows != static_cast<std::int64_t>(points.size()))
        return failed("The matrix has " + std::to_string(rows) + " rows and the graph " +
                      std::to_string(points.size()) + " row points.");
    app::MatrixCellReader reader;
    if (!reader.open(matrixPath))
        return failed(app::QelMatrixWriter::fileAccessError(matrixPath));
    reader.buildIndex(scan.rowOffsets, scan.dataEnd);
    app::MatrixCellInput cells(
        reader,
        [&scan](std::int64_t column) {
            // The range test comes before the narrowing cast; column 0 has no categories.
            return column > 0 && column <= UINT32_MAX ? scan.categoriesOf(static_cast<std::uint32_t>(column))
                                                      : nullptr;
        },
        format, decimalSeparator);
    cells.setSequential(columns);
    ScoresToMatrixWriter source(cells, rows, columns, points, axisCount, axisNames);
    app::QelWriteResult result = app::QelMatrixWriter::write(matrixPath, source, progress);
    // The read of the old file failed somewhere: the new file would lack
    // cells, so it is not kept.
    return app::QelMatrixWriter::discardIfReadFailed(std::move(result), matrixPath, source.readFailed_);
}

void ScoresToMatrixWriter::cell(std::int64_t row, std::int64_t column, app::QelCell& out) {
    if (column == 0 && row == 0) {
        out.setNumber(static_cast<double>(rows_));
        return;
    }
    if (column == 0 && row == 1) {
        // The new total: 5 old columns and 2 axes give 7.
        out.setNumber(static_cast<double>(columns_ + axes_));
        return;
    }
    if (column > columns_) {
        // With 5 old columns, column 6 is axis 0.
        const std::size_t axis = static_cast<std::size_t>(column - columns_ - 1);
        if (row == 2) {
            out.setText("Q");
        } else if (row == 3) {
            const std::string& name = names_[axis];
            out.setText(std::string_view(name).substr(0, std::min<std::size_t>(name.size(), 12)));
        } else if (row > 3) {
            // Rows 0 to 3 are headings, so row 4 takes the first point.
            out.setNumber(points_[static_cast<std::size_t>(row - 4)].Coordinates[axis]);
        } else {
            out.setEmpty();
        }
        return;
    }
    // A failed read does not stop the writing; the flag makes AddScores drop the result
    // afterwards.
    if (!cells_.read(row, column, in_))
        readFailed_ = true;
    if (in_.kind == app::MatrixInputCell::Kind::Empty) {
        out.setEmpty();
        return;
    }
    // Finite numbers outside header text cells are passed on as numbers, without a detour through
    // text that could round them. Everything else that is not empty goes through the text rule
    // below.
    if (in_.kind == app::MatrixInputCell::Kind::Number && !app::isHeaderTextCell(row, column) &&
        std::isfinite(in_.number)) {
        out.setNumber(in_.number);
        return;
    }
    app::applyCellTextRule(row, column, in_.text, cells_.decimalSeparator(), out);
}

} // namespace graphs
