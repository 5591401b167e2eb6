/*
 * Formats ordination scores as text and writes them to disk. For the graph layout, TextLines
 * builds all lines in memory and WriteText writes them. A spreadsheet block is a ScoreSheet whose
 * cell callback WriteSheet calls row by row, so its cells are made on demand. The callbacks refer
 * to the caller's vectors, which must therefore outlive the sheet and stay unchanged until
 * WriteSheet returns. Both text routes go through LineFile, and the target is replaced only at
 * commit.
 */
#include "graphs/common/core/ScoreExport.h"

#include "base/core/FileUtils.h"
#include "base/core/ProgressScope.h"
#include "base/core/ProgressSink.h"
#include "matrix/core/CellNumberFormat.h"
#include "matrix/core/QelSaveFile.h"
#include "workbook/core/WorkbookFileTypes.h"
#include "workbook/core/WorkbookWriter.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <filesystem>

namespace graphs {
namespace {

using tavrel::app::PadLeft;
using tavrel::app::PadRight;

ScoreExportResult exportFailed(std::string message) {
    return {ScoreExportResult::Status::Failed, std::move(message), {}};
}

std::string accessError(const std::string& path) {
    return "File access error " + path;
}

// The failure of a replacing write, with the system's reason for it.
ScoreExportResult writeFailed(const std::string& path, int error) {
    ScoreExportResult r = exportFailed(accessError(path));
    // An error code of 0 would be worded as success, so EIO takes its place.
    r.reason = std::strerror(error != 0 ? error : EIO);
    return r;
}

// std::to_chars ignores the locale, so the separator is '.' everywhere. With five decimals,
// -0.000001 first becomes "-0.00000" and then loses its sign, while -0.00001 keeps it because a
// nonzero digit remains.
std::string fixed(double value, int decimals) {
    if (!std::isfinite(value))
        return std::isnan(value) ? "NAN" : (value > 0 ? "INF" : "-INF");
    char buffer[64];
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    std::string text(buffer, r.ptr);
    // A value that rounds to zero is written without its sign.
    if (text[0] == '-' && text.find_first_not_of("-0.") == std::string::npos)
        text.erase(0, 1);
    return text;
}

// Writes whole lines into a file that replaces its target when complete.
class LineFile {
  public:
    explicit LineFile(const std::string& path) : file_(path) {}
    bool open() { return file_.open(); }
    bool line(const std::string& text) {
        return file_.write(text.data(), text.size()) && file_.write("\r\n", 2);
    }
    bool commit() { return file_.commit(); }
    int error() const { return file_.error(); }

  private:
    // Owns the temporary file, so a return before commit() needs no cleanup in the callers.
    tavrel::app::QelSaveFile file_;
};

} // namespace

std::string ScoreExport::FixedFive(double value) {
    return fixed(value, 5);
}

std::string ScoreExport::GeneralFifteen(float value) {
    // Widening shows the float's real value: 0.1f reads 0.100000001490116, not 0.1.
    return tavrel::app::FormatGeneral(static_cast<double>(value), 15, '.');
}

std::string ScoreExport::CentroidMean(double value) {
    std::string text = fixed(value, 5);
    // "#": no digit before the point when the integer part is 0.
    const std::size_t digit = text[0] == '-' ? 1 : 0;
    // Zero ends as ".00000". INF, -INF and NAN pass unchanged, as they have no '0' at this place.
    if (text.size() > digit + 1 && text[digit] == '0' && text[digit + 1] == '.')
        text.erase(digit, 1);
    return text;
}

std::vector<std::string> ScoreExport::TextLines(const ScoreTextTable& table) {
    std::vector<std::string> lines;
    // A null pointer means a table without point lines; the title and count lines are still
    // written.
    const std::size_t points = table.points ? table.points->size() : 0;
    lines.reserve(2 + points + table.lines.size());
    lines.push_back(table.title);
    // The count is printed as given, not derived from the points or lines, so the caller has to
    // keep them in agreement.
    lines.push_back(PadLeft(std::to_string(table.count), 7) + " " + table.entity);
    const int axes = std::clamp(table.axisCount, 0, 3);
    if (table.points) {
        std::string line;
        for (const TGraphRec& p : *table.points) {
            line = PadRight(p.Name, 12);
            for (int a = 0; a < axes; ++a)
                line += PadLeft(FixedFive(p.Coordinates[static_cast<std::size_t>(a)]), 12);
            lines.push_back(line);
        }
    }
    // Keeps the index below inside the three values a ScoreLine holds.
    const int values = std::clamp(table.lineValueCount, 0, 3);
    for (const ScoreLine& l : table.lines) {
        std::string line = PadRight(l.name, static_cast<std::size_t>(table.lineNameWidth));
        for (int a = 0; a < values; ++a)
            line += PadLeft(FixedFive(l.values[static_cast<std::size_t>(a)]), 12);
        lines.push_back(std::move(line));
    }
    return lines;
}

ScoreExportResult ScoreExport::WriteText(const std::string& path, const ScoreTextTable& table) {
    LineFile file(path);
    if (!file.open())
        return writeFailed(path, file.error());
    for (const std::string& line : TextLines(table))
        if (!file.line(line))
            return writeFailed(path, file.error());
    if (!file.commit())
        return writeFailed(path, file.error());
    return {};
}

ScoreSheet ScoreExport::ScoresSheet(const std::vector<TGraphRec>& points, const std::string& entity,
                                    int axisCount, const ScoreSheetNames& names) {
    ScoreSheet sheet;
    // Four heading rows come before the points.
    sheet.rows = static_cast<std::int64_t>(points.size()) + 4;
    sheet.columns = 4;
    // Only the points are held by reference; the entity, axis count and names are copied into the
    // callback and may go away before the sheet is written.
    sheet.cell = [&points, entity, axisCount, names](std::int64_t row, int column, SheetCell& out) {
        out.setEmpty();
        switch (row) {
        case 0:
            if (column == 0)
                out.setText(std::to_string(points.size()));
            else if (column == 1)
                out.setText(entity);
            return;
        case 1:
            if (column == 0)
                out.setText(std::to_string(axisCount));
            else if (column == 1)
                out.setText(names.species);
            return;
        case 2:
            // Columns 1 to 3 get their "Q" and axis name even when axisCount is smaller; just the
            // coordinates below them stay empty.
            if (column > 0)
                out.setText("Q");
            return;
        case 3:
            if (column > 0)
                out.setText(column == 1 ? names.x : column == 2 ? names.y : names.z);
            return;
        default: {
            // Row 4 is the first point. The row indexes the vector directly, so a caller must keep
            // it below sheet.rows.
            const TGraphRec& p = points[static_cast<std::size_t>(row - 4)];
            if (column == 0)
                out.setText(p.Name);
            else if (column <= axisCount)
                out.setText(GeneralFifteen(p.Coordinates[static_cast<std::size_t>(column - 1)]));
            return;
        }
        }
    };
    return sheet;
}

ScoreSheet ScoreExport::JointPlotTipsSheet(const std::vector<ScoreLine>& tips, int valueCount,
                                           const ScoreSheetNames& names) {
    ScoreSheet sheet;
    sheet.rows = static_cast<std::int64_t>(tips.size()) + 2;
    // One name column and three values. With column at most 3, the index into values stays in
    // range even if valueCount is larger.
    sheet.columns = 4;
    sheet.cell = [&tips, valueCount, names](std::int64_t row, int column, SheetCell& out) {
        out.setEmpty();
        if (row == 0) {
            if (column >= 1 && column <= valueCount)
                out.setText(column == 1 ? names.x : column == 2 ? names.y : names.z);
            return;
        }
        // With 2 tips the block has 4 rows: row 0 is the heading, rows 1 and 2 are the tips, and
        // row 3 gives k = 2, which is past the end and stays empty.
        const std::size_t k = static_cast<std::size_t>(row - 1);
        if (k >= tips.size())
            return;
        if (column == 0)
            out.setText(tips[k].name);
        else if (column <= valueCount)
            out.setNumber(tips[k].values[static_cast<std::size_t>(column - 1)]);
    };
    return sheet;
}

ScoreSheet ScoreExport::CentroidsSheet(const std::vector<ScoreLine>& centroids, const std::string& title,
                                       const std::string& legendTitle, int axisCount) {
    ScoreSheet sheet;
    // A one-axis graph still gets a column for the second mean (the
    // centroids of such a graph lie on a line).
    const int axes = std::clamp(axisCount, 2, 3);
    sheet.rows = static_cast<std::int64_t>(centroids.size()) + 3;
    sheet.columns = axes + 1;
    sheet.cell = [&centroids, title, legendTitle, axes](std::int64_t row, int column, SheetCell& out) {
        out.setEmpty();
        if (row == 0) {
            if (column == 0)
                out.setText(title);
            return;
        }
        if (row == 1) {
            if (column == 0)
                out.setText(std::to_string(centroids.size()));
            else if (column == 1)
                out.setText(legendTitle);
            return;
        }
        // With 2 centroids the block has 5 rows: rows 2 and 3 hold them, and row 4 gives d = 2 and
        // stays empty.
        const std::size_t d = static_cast<std::size_t>(row - 2);
        if (d >= centroids.size())
            return;
        if (column == 0)
            out.setText(centroids[d].name);
        else if (column <= axes)
            out.setText(CentroidMean(centroids[d].values[static_cast<std::size_t>(column - 1)]));
    };
    return sheet;
}

std::string ScoreExport::CsvLine(const std::vector<SheetCell>& cells) {
    std::string line;
    for (std::size_t c = 0; c < cells.size(); ++c) {
        // The comma depends on the position alone, so an empty cell still takes up its column: a,
        // empty, b becomes "a,,b".
        if (c)
            line += ',';
        const SheetCell& cell = cells[c];
        if (cell.kind == SheetCell::Kind::Number) {
            line += tavrel::app::FormatGeneral(cell.number, 15, '.');
        } else if (cell.kind == SheetCell::Kind::Text) {
            // Plain texts go out unquoted. The text a "b", c needs quoting and becomes "a ""b"",
            // c".
            if (cell.text.find_first_of(",\"\r\n") == std::string::npos) {
                line += cell.text;
            } else {
                line += '"';
                for (char ch : cell.text) {
                    if (ch == '"')
                        line += '"';
                    line += ch;
                }
                line += '"';
            }
        }
    }
    return line;
}

ScoreExportResult ScoreExport::WriteSheet(const std::string& path, const ScoreSheet& sheet,
                                          tavrel::app::ProgressSink* progress) {
    const bool xlsx = tavrel::app::IsXlsxFile(path);
    // The second test keeps .xlsx names out of this refusal, even if IsXlsFile accepts them too.
    // This check and the size check come before any file is opened or progress is shown.
    if (tavrel::app::IsXlsFile(path) && !xlsx)
        return exportFailed("Excel 97 workbooks (.xls) cannot be written.\rPlease save as .xlsx or .csv.");
    const std::string name = std::filesystem::path(path).filename().string();
    // The size limits concern workbooks only; comma-separated text may have more rows and columns.
    if (xlsx && !tavrel::app::FitsExcelLimits(sheet.rows, sheet.columns))
        return exportFailed(tavrel::app::ExcelSizeMessage(name, sheet.rows, sheet.columns));

    // Stays null without a progress sink; otherwise the scope lasts until the function returns, on
    // every path.
    std::unique_ptr<tavrel::app::ProgressScope> scope;
    if (progress) {
        scope = std::make_unique<tavrel::app::ProgressScope>(*progress);
        if (!scope->start("Exporting " + name))
            return {ScoreExportResult::Status::Cancelled, {}, {}};
    }
    // At least 1, so that a sheet with one row or none does not divide by zero.
    const std::int64_t last = std::max<std::int64_t>(sheet.rows - 1, 1);
    auto step = [&](std::int64_t row) {
        // Reports every 50th row and the last one, so a cancel is noticed only at those rows. With
        // 201 rows, last is 200: row 50 reports 250 and row 200 reports 1000. The product is
        // formed in 64 bits before it is narrowed.
        if (!progress || (row % 50 != 0 && row != sheet.rows - 1))
            return true;
        return progress->step(static_cast<int>(row * 1000 / last));
    };
    const ScoreExportResult cancelled{ScoreExportResult::Status::Cancelled, {}, {}};

    // Reused for all cells of a workbook. setEmpty() resets the kind alone, so text and number may
    // still hold an earlier cell's values and must be read only after checking the kind.
    SheetCell cell;
    if (xlsx) {
        tavrel::app::WorkbookWriter book;
        if (!book.open(path, tavrel::app::ShortNameWithoutExt(path)))
            return exportFailed(accessError(path) + "\r" + book.error());
        for (std::int64_t r = 0; r < sheet.rows; ++r) {
            // The workbook is discarded explicitly when the export stops early, whereas the text
            // route relies on LineFile going out of scope.
            if (!step(r)) {
                book.discard();
                return cancelled;
            }
            for (int c = 0; c < sheet.columns; ++c) {
                sheet.cell(r, c, cell);
                bool ok = true;
                // The size check above has already kept rows and columns within Excel's limits, so
                // the narrowing loses nothing.
                const auto row = static_cast<std::uint32_t>(r);
                const auto column = static_cast<std::uint32_t>(c);
                // Empty cells and empty texts are left out of the workbook and leave ok true.
                if (cell.kind == SheetCell::Kind::Text && !cell.text.empty())
                    ok = book.writeText(row, column, cell.text);
                else if (cell.kind == SheetCell::Kind::Number)
                    ok = book.writeNumber(row, column, cell.number);
                if (!ok) {
                    book.discard();
                    return exportFailed(accessError(path) + "\r" + book.error());
                }
            }
        }
        if (!book.commit())
            return exportFailed(accessError(path) + "\r" + book.error());
        return {};
    }

    LineFile file(path);
    if (!file.open())
        return writeFailed(path, file.error());
    // One row buffer serves the whole file; each block's callback starts with setEmpty(), so
    // nothing of the previous row shows through.
    std::vector<SheetCell> cells(static_cast<std::size_t>(sheet.columns));
    for (std::int64_t r = 0; r < sheet.rows; ++r) {
        if (!step(r))
            return cancelled; // the temporary file goes with `file`
        for (int c = 0; c < sheet.columns; ++c)
            sheet.cell(r, c, cells[static_cast<std::size_t>(c)]);
        if (!file.line(CsvLine(cells)))
            return writeFailed(path, file.error());
    }
    // Until this succeeds the export does not count as written, even though all lines went out.
    if (!file.commit())
        return writeFailed(path, file.error());
    return {};
}

} // namespace graphs
