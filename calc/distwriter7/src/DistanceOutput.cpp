/*
 * Writes a finished distance or correlation triangle in three ways: as CSV text, as a square
 * spreadsheet file and as text in the report. The triangle holds each pair of rows once and no
 * diagonal, so the square layouts take the diagonal as a constant, 1 for correlations and 0 for
 * distances. Both file writers fill a temporary file and commit it as their last step, so an early
 * return leaves it uncommitted. They return 0 or an error code, while the report writer returns
 * nothing.
 */
#include "distwriter7/DistanceOutput.h"

#include "distwriter7/DistanceTriangle.h"

#include "calc/CsvWriter.h"
#include "calc/EntryFrame.h"
#include "calc/ErrorReport.h"
#include "calc/FieldFormat.h"
#include "calc/ReplacedFile.h"
#include "calc/SheetWriter.h"
#include "calc/SizeCheck.h"

#include <algorithm>
#include <cstdio>

namespace distwriter {

namespace {

namespace fmt = calc::fmt;

constexpr std::int32_t SpreadsheetFileCode = 44;

// Cuts to 12 characters before trimming, so a blank left at the cut goes too: "Acer rubrum var."
// becomes "Acer rubrum". Quoting comes last, so the cut cannot remove a closing quote.
std::string nameText(const std::string& name) {
    return calc::csvQuoted(
        fmt::trimRight(std::string_view(name).substr(0, std::min<std::size_t>(name.size(), 12))));
}

// Lines go out through one buffer; a failed write is remembered and
// reported once, at the end.
class CsvLines {
  public:
    explicit CsvLines(std::FILE* file) : file_(file) {}
    void put(std::string& line) {
        line += "\r\n";
        // Once ok_ is false the short circuit skips all later writes. The line is still cleared,
        // so callers can go on building the next one.
        ok_ = ok_ && std::fwrite(line.data(), 1, line.size(), file_) == line.size();
        line.clear();
    }
    bool ok() const { return ok_; }

  private:
    std::FILE* file_;
    bool ok_ = true;
};

// Returns 0, 50 for a cancel that is already reported, or -9 for a failed write that the caller
// still has to report.
std::int32_t writeCsvBody(std::FILE* file, const calc::CalcMatrix& m, const std::vector<float>& triangle,
                          const OutputForm& form) {
    const std::int32_t n = m.nent;
    const float diagonal = form.correlation ? 1.0f : 0.0f;
    CsvLines lines(file);
    std::string line;
    if (form.format == OutputForm::Full) {
        if (form.header) {
            std::int32_t pos = 1;
            // The matrix is square over the same rows, so the row line and the column line are
            // identical; pos starts again at 1 for each.
            for (int h = 0; h < 2; ++h) {
                pos = 1;
                line.clear();
                calc::CSVINT(pos, n, line, 0);
                calc::CSVFIELD(pos, m.rowEntity, n, line, 0);
                lines.put(line);
            }
            // The leading comma, here and in the name line, leaves the cell above the row names
            // empty, so each entry stands over its own column.
            for (std::int32_t c = 0; c < n; ++c)
                line += ",Q";
            lines.put(line);
        }
        for (std::int32_t c = 0; c < n; ++c)
            line += ',' + nameText(m.rowNames[static_cast<std::size_t>(c)]);
        lines.put(line);
        std::int32_t shown = -1;
        for (std::int32_t i = 0; i < n; ++i) {
            if (calc::gaugeStepCancelled(1, n, i + 1, shown))
                return calc::ERRREPORT(50, 0, 0);
            line += nameText(m.rowNames[static_cast<std::size_t>(i)]);
            line += ',';
            for (std::int32_t j = 0; j < n; ++j) {
                line += calc::csvNumber(valueAt(triangle, i, j, diagonal));
                line += ',';
            }
            lines.put(line);
            // Saves formatting the remaining rows, whose writes would be skipped anyway.
            if (!lines.ok())
                break;
        }
    } else {
        if (form.header) {
            line = form.correlation ? "Row,Column,Correlation" : "Row,Column,Distance";
            lines.put(line);
        }
        // The callback cannot stop the walk: after a failed write the remaining pairs are still
        // formatted, and put drops them.
        forEachListedPair(n, form.pairs, [&](std::int32_t i, std::int32_t j) {
            if (form.format == OutputForm::ListByNumbers)
                line += std::to_string(i + 1) + ',' + std::to_string(j + 1) + ',';
            else
                line += nameText(m.rowNames[static_cast<std::size_t>(i)]) + ',' +
                        nameText(m.rowNames[static_cast<std::size_t>(j)]) + ',';
            // Reads the triangle directly, without a diagonal value, so a listed pair must have i
            // different from j.
            line += calc::csvNumber(triangle[pairIndex(i, j)]);
            lines.put(line);
        });
    }
    return lines.ok() ? 0 : -9;
}

// Six decimals, or the exponent form where they would show fewer than
// three significant digits (9.59E-6 as ".959166E-05", not "0.000010").
std::string reportNumber(float v) {
    return fmt::Score(static_cast<double>(v), 12, 6);
}

} // namespace

std::int32_t writeCsvFile(const std::string& path, const calc::CalcMatrix& m,
                          const std::vector<float>& triangle, const OutputForm& form) {
    calc::ReplacedFile target(path);
    // Binary mode keeps the CR LF endings as they are; text mode on Windows would write CR CR LF.
    std::FILE* file = std::fopen(target.temporary().c_str(), "wb");
    if (!file)
        return calc::ERRREPORT(10, SpreadsheetFileCode, 0);
    const std::int32_t st = writeCsvBody(file, m, triangle, form);
    // Buffered text reaches the disk only at the close: a failed close is a
    // failed write.
    const bool closed = std::fclose(file) == 0;
    // A cancel was reported inside writeCsvBody, so it is passed on without a second report.
    if (st == 50)
        return st;
    // The order of the tests matters: commit runs only when the body and the close have both
    // succeeded.
    if (st != 0 || !closed || !target.commit())
        return calc::ERRREPORT(-9, SpreadsheetFileCode, 0);
    return 0;
}

// Writes the full square whatever form.format and form.pairs say; only form.correlation is used,
// for the diagonal.
std::int32_t writeQelFile(const std::string& path, const calc::CalcMatrix& m,
                          const std::vector<float>& triangle, const OutputForm& form) {
    const std::int32_t n = m.nent;
    // Checked before the square is allocated, as it takes about twice the room of the triangle:
    // 1000 rows need 1,000,000 cells instead of 499,500.
    if (calc::SIZECHECK(n, n, 1) != 0)
        return 9;
    const float diagonal = form.correlation ? 1.0f : 0.0f;
    std::vector<float> square(static_cast<std::size_t>(n) * static_cast<std::size_t>(n));
    // Fills column after column, with cell (i, j) at j * n + i: for n = 3, row 2 of column 1 (both
    // 0-based) goes to 5.
    for (std::int32_t j = 0; j < n; ++j)
        for (std::int32_t i = 0; i < n; ++i)
            square[static_cast<std::size_t>(j) * static_cast<std::size_t>(n) + static_cast<std::size_t>(i)] =
                valueAt(triangle, i, j, diagonal);
    std::vector<std::string> rowNames = m.rowNames, colNames = m.rowNames;
    std::string rowEntity = m.rowEntity, colEntity = m.rowEntity;
    calc::ReplacedFile target(path);
    std::FILE* file = std::fopen(target.temporary().c_str(), "wb");
    if (!file)
        return calc::ERRREPORT(10, SpreadsheetFileCode, 0);
    if (const std::int32_t st =
            calc::WRITESHEET(file, n, n, square.data(), rowNames, colNames,
                             std::string(static_cast<std::size_t>(n), 'Q'), rowEntity, colEntity, 0, 1, 1);
        st != 0) {
        if (file)
            std::fclose(file);
        return st;
    }
    if (!target.commit())
        return calc::ERRREPORT(-9, SpreadsheetFileCode, 0);
    return 0;
}

void writeReportMatrix(calc::TextFile& out, const calc::CalcMatrix& m, const std::vector<float>& triangle,
                       const OutputForm& form) {
    const std::int32_t n = m.nent;
    const float diagonal = form.correlation ? 1.0f : 0.0f;
    if (form.format == OutputForm::Full) {
        constexpr std::int32_t Block = 6;
        // Each block repeats all n rows for up to six columns, keeping lines within 12 + 6 x 12 =
        // 84 characters. With n = 8 the blocks hold columns 0-5 and 6-7.
        for (std::int32_t first = 0; first < n; first += Block) {
            const std::int32_t last = std::min(n, first + Block);
            std::string line(12, ' ');
            for (std::int32_t j = first; j < last; ++j)
                line += fmt::Right(fmt::trimRight(m.rowNames[static_cast<std::size_t>(j)]), 12);
            out.writeLine(line);
            for (std::int32_t i = 0; i < n; ++i) {
                line = fmt::A(m.rowNames[static_cast<std::size_t>(i)], 12);
                for (std::int32_t j = first; j < last; ++j)
                    line += reportNumber(valueAt(triangle, i, j, diagonal));
                out.writeLine(line);
            }
            out.writeLine("");
        }
        return;
    }
    // Heading widths must match the list lines below: 8 + 8 + 14 for numbers, where two blanks
    // precede the 12-wide value, and 13 + 13 + 12 for names, where one blank follows each name.
    const char* what = form.correlation ? "r" : "Distance";
    if (form.format == OutputForm::ListByNumbers)
        out.writeLine(fmt::Right("Row", 8) + fmt::Right("Column", 8) + fmt::Right(what, 14));
    else
        out.writeLine(fmt::A("Row", 13) + fmt::A("Column", 13) + fmt::Right(what, 12));
    forEachListedPair(n, form.pairs, [&](std::int32_t i, std::int32_t j) {
        if (form.format == OutputForm::ListByNumbers)
            out.writeLine(fmt::I(i + 1, 8) + fmt::I(j + 1, 8) + "  " +
                          reportNumber(triangle[pairIndex(i, j)]));
        else
            out.writeLine(fmt::A(m.rowNames[static_cast<std::size_t>(i)], 12) + " " +
                          fmt::A(m.rowNames[static_cast<std::size_t>(j)], 12) + " " +
                          reportNumber(triangle[pairIndex(i, j)]));
    });
    out.writeLine("");
}

} // namespace distwriter
