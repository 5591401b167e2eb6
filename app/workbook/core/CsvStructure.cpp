/*
 * Decides which data field each header name stands for and finds the gaps that would put values
 * under the wrong name. JoinQuotedLineBreaks comes first, using OpenQuotedCell, because a row
 * still broken inside quotes has a wrong field count. IsRowNamesHeader then settles whether the
 * header is one field shorter than the rows; CsvFileVariables and CsvStructureProblem both ask it,
 * so that names and checks use the same shift and must be given the same lines. SheetBlockProblem
 * makes the matching checks for a block of a sheet. Problems are returned as text for the user,
 * with an empty string for none.
 */
#include "workbook/core/CsvStructure.h"

#include "matrix/core/QelCellTextRule.h"
#include "tavrel/Cp1252.h"
#include "tavrel/CsvFields.h"
#include "workbook/core/MatrixSheetTransfer.h"

#include <algorithm>
#include <map>

namespace tavrel::app {

namespace {} // namespace

// The quoting is that of SplitCsvFields.
std::size_t OpenQuotedCell(std::string_view line, char separator) {
    // Cells count from 1, which leaves 0 free to mean that nothing is open. In a;"b the second
    // cell is open, so the result is 2.
    std::size_t cell = 1, i = 0;
    const std::size_t n = line.size();
    for (;;) {
        std::size_t j = i;
        // Blanks before a quote are skipped, but never the separator: with TAB as separator,
        // skipping it would run over an empty field and miscount the cells.
        while (j < n && (line[j] == ' ' || line[j] == '\t') && line[j] != separator)
            ++j;
        if (j < n && line[j] == '"') {
            ++j;
            bool closed = false;
            while (j < n) {
                if (line[j] == '"') {
                    // A doubled quote is a quote character within the field, so "a""b is still
                    // open at its end.
                    if (j + 1 < n && line[j + 1] == '"') {
                        j += 2;
                        continue;
                    }
                    ++j;
                    closed = true;
                    break;
                }
                ++j;
            }
            if (!closed)
                return cell;
        }
        // Only a quote at the start of a field opens it. Whatever follows a closing quote, or
        // stands in an unquoted field, is passed over up to the next separator, so 5" wide;x has
        // nothing open.
        const std::size_t end = line.find(separator, j);
        if (end == std::string_view::npos)
            return 0;
        i = end + 1;
        ++cell;
    }
}

namespace {

// Fields of a line without the empty ones at its end.
std::size_t filledFields(const std::vector<std::string>& fields) {
    std::size_t n = fields.size();
    while (n > 0 && fields[n - 1].empty())
        --n;
    return n;
}

std::string at(std::int64_t line, std::size_t cell) {
    return "Line " + std::to_string(line) + ", cell " + std::to_string(cell) + ": ";
}

// Points at the header cell, where the name is missing; the data line is named only to show that
// the column is in use.
std::string unnamedColumn(std::int64_t headerLine, std::size_t cell, std::int64_t valueLine) {
    return at(headerLine, cell) + "the column has no name, but line " + std::to_string(valueLine) +
           " holds a value in it.";
}

std::string unnamedRow(std::int64_t line, std::size_t cell) {
    return at(line, cell) + "the row has no name.";
}

} // namespace

// Needs the lines as they came from the file: once blank ones are gone, the index no longer gives
// the file line.
std::vector<std::int64_t> NonBlankLineNumbers(const std::vector<std::string>& lines) {
    std::vector<std::int64_t> numbers;
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (!TrimmedPiece(lines[i]).empty())
            numbers.push_back(static_cast<std::int64_t>(i) + 1);
    return numbers;
}

bool JoinQuotedLineBreaks(std::vector<std::string>& lines, std::vector<std::int64_t>& lineNumbers,
                          char separator, std::string& problem) {
    // Missing numbers are filled with 0 so that lineNumbers[i] below stays within range.
    lineNumbers.resize(lines.size(), 0);
    std::size_t out = 0;
    // `i` counts lines read and `out` lines written. Each pass reads at least one, so `out` never
    // overtakes `i` and the result can be stored in the same vector.
    for (std::size_t i = 0; i < lines.size(); ++out) {
        std::string line = std::move(lines[i]);
        const std::int64_t number = lineNumbers[i];
        ++i;
        std::size_t open = OpenQuotedCell(line, separator);
        // Kept for the message: after more text is joined, the open cell may be a later one, but
        // the user should look where the trouble began.
        const std::size_t firstOpen = open;
        while (open != 0 && i < lines.size()) {
            line += ' ';
            line += lines[i];
            ++i;
            // The joined line is scanned again from its start, because whether a quote opens or
            // closes depends on what stands before it.
            open = OpenQuotedCell(line, separator);
        }
        // On failure the lines are half rewritten and some strings already moved out, so the
        // caller must not go on using either vector.
        if (open != 0) {
            problem = at(number, firstOpen) + "the quoted field is not closed before the end of the file.";
            return false;
        }
        lines[out] = std::move(line); // `line` was moved out of lines[out] or a later line
        lineNumbers[out] = number;
    }
    lines.resize(out);
    lineNumbers.resize(out);
    return true;
}

bool IsRowNamesHeader(const std::vector<std::string>& lines, char separator) {
    if (lines.size() < 2)
        return false;
    const std::vector<std::string> header = tavrel::SplitCsvFields(lines[0], separator, true);
    // An empty first cell stands above the row names, so the header already has a cell for each
    // field of the rows.
    if (header.empty() || header.front().empty())
        return false;
    // R writes every row with exactly one field more than its header. A
    // row of any other length (one long row among rows that fit the
    // header) means the header names the row names' column as well: its
    // names stay above their own columns.
    const std::size_t rowFields = header.size() + 1;
    for (std::size_t i = 1; i < lines.size(); ++i)
        if (tavrel::CountCsvFields(lines[i], separator) != rowFields)
            return false;
    // A separator after the last value of each row is no extra field: the
    // rows' usual number of filled fields (on a tie the larger) must reach
    // beyond the header's last name.
    std::map<std::size_t, std::size_t> filled;
    std::vector<std::string> fields;
    // The first 100 data rows are enough to find the usual count; the length test above has gone
    // through all of them.
    for (std::size_t i = 1; i < lines.size() && i <= 100; ++i) {
        tavrel::SplitCsvFields(lines[i], separator, true, fields);
        ++filled[filledFields(fields)];
    }
    // The map runs from small to large counts, so >= lets the larger one win a tie.
    std::size_t usual = 0, seen = 0;
    for (const auto& [count, rows] : filled)
        if (rows >= seen) {
            usual = count;
            seen = rows;
        }
    // Header "a;b" above "r;1;2": 3 filled fields reach 2 + 1, so the names belong to the fields
    // after the row name. Header "id;a" above "r;1;" has only 2 filled, so "id" is the title of
    // the row names.
    return usual >= filledFields(header) + 1;
}

std::vector<SimpleVariable> CsvFileVariables(const std::vector<std::string>& lines, char separator,
                                             bool generatedNames) {
    std::vector<SimpleVariable> vars;
    if (lines.empty())
        return vars;
    const std::vector<std::string> header = tavrel::SplitCsvFields(lines[0], separator, true);
    const bool rowNamesHeader = !generatedNames && IsRowNamesHeader(lines, separator);
    // Header "a;b" above "r;1;2" starts at cell 0 with shift 1 and names fields 1 and 2. Header
    // "id;a;b" starts at cell 1 with shift 0 and names the same fields. Generated names start at 0
    // without a shift, since no field holds row names.
    const std::size_t first = generatedNames || rowNamesHeader ? 0 : 1;
    const std::int32_t shift = rowNamesHeader ? 1 : 0;
    // An empty cell gives no variable, but the cells after it keep their own field numbers.
    // CsvStructureProblem reports it if values stand below.
    for (std::size_t s = first; s < header.size(); ++s)
        if (!header[s].empty())
            vars.push_back({header[s], static_cast<std::int32_t>(s) + shift, "Q"});
    return vars;
}

std::string CsvStructureProblem(const std::vector<std::string>& lines,
                                const std::vector<std::int64_t>& lineNumbers, char separator,
                                bool generatedNames) {
    if (lines.empty())
        return {};
    // Falls back to the position in `lines` when no file line number was passed for it.
    const auto fileLine = [&](std::size_t i) {
        return i < lineNumbers.size() ? lineNumbers[i] : static_cast<std::int64_t>(i) + 1;
    };
    const std::vector<std::string> header = tavrel::SplitCsvFields(lines[0], separator, true);
    const bool rowNamesHeader = !generatedNames && IsRowNamesHeader(lines, separator);
    // Header cell s names data field s + shift; the cells that name a
    // data field and are empty.
    const std::size_t first = generatedNames || rowNamesHeader ? 0 : 1;
    const std::size_t shift = rowNamesHeader ? 1 : 0;
    std::vector<std::size_t> unnamed;
    for (std::size_t s = first; s < header.size(); ++s)
        if (header[s].empty())
            unnamed.push_back(s);
    std::vector<std::string> fields;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        // With every column named only the row name is cut out of a line.
        if (unnamed.empty()) {
            // Cutting out just the first field saves splitting the whole row, which matters for
            // files with many columns.
            if (!generatedNames && tavrel::CsvField(lines[i], separator, true, 0).empty())
                return at(fileLine(i), 1) + "the row has no name.";
            continue;
        }
        tavrel::SplitCsvFields(lines[i], separator, true, fields);
        // Rows are checked in file order and the row name before the columns, so the first faulty
        // line decides the message.
        if (!generatedNames && (fields.empty() || fields.front().empty()))
            return unnamedRow(fileLine(i), 1);
        for (const std::size_t s : unnamed) {
            const std::size_t field = s + shift;
            if (field < fields.size() && !fields[field].empty())
                return unnamedColumn(fileLine(0), s + 1, fileLine(i));
        }
    }
    return {};
}

std::string SheetBlockProblem(const std::vector<std::string>& lines,
                              const std::vector<std::int64_t>& sheetRows, std::int64_t headerLine,
                              std::int64_t firstDataLine, std::int64_t lastDataLine, std::int32_t firstColumn,
                              std::int32_t lastColumn, bool generatedNames, std::int32_t rowNamesColumn) {
    const auto count = static_cast<std::int64_t>(lines.size());
    // A block outside the sheet's lines gives the same empty result as a faultless one, so the
    // caller has to check the range itself.
    if (headerLine < 0 || headerLine >= count || firstColumn < 0 || lastColumn < firstColumn)
        return {};
    // Messages count as the user sees the sheet, hence the sheet row of the kept line plus 1.
    const auto sheetLine = [&](std::int64_t line) { return SheetRowOfLine(sheetRows, line) + 1; };
    const std::vector<std::string> header =
        tavrel::SplitCsvFields(lines[static_cast<std::size_t>(headerLine)], '\t', false);
    // The block's columns whose name cell is empty.
    std::vector<std::size_t> unnamed;
    // A column past the end of the names line has no name either. The row names' column is left
    // out when names are read from it; a negative number turns into a huge one here and matches no
    // column.
    for (auto s = static_cast<std::size_t>(firstColumn); s <= static_cast<std::size_t>(lastColumn); ++s)
        if ((generatedNames || s != static_cast<std::size_t>(rowNamesColumn)) &&
            (s >= header.size() || header[s].empty()))
            unnamed.push_back(s);
    std::vector<std::string> fields;
    // Both ends are held within the lines, so a range that reaches too far is cut short instead of
    // read past the end.
    for (std::int64_t i = std::max<std::int64_t>(firstDataLine, 0); i <= lastDataLine && i < count; ++i) {
        tavrel::SplitCsvFields(lines[static_cast<std::size_t>(i)], '\t', false, fields);
        // A line that ends before the row names' column lacks its name just as one with an empty
        // cell there.
        if (!generatedNames && rowNamesColumn >= 0 &&
            (static_cast<std::size_t>(rowNamesColumn) >= fields.size() ||
             fields[static_cast<std::size_t>(rowNamesColumn)].empty()))
            return unnamedRow(sheetLine(i), static_cast<std::size_t>(rowNamesColumn) + 1);
        for (const std::size_t s : unnamed)
            if (s < fields.size() && !fields[s].empty())
                return unnamedColumn(sheetLine(headerLine), s + 1, sheetLine(i));
    }
    return {};
}

// One name that is no number settles it. A decimal comma counts as well, so "1,5" is read as 1.5.
bool AllNamesAreNumbers(const std::vector<SimpleVariable>& variables) {
    if (variables.empty())
        return false;
    for (const SimpleVariable& v : variables) {
        double value = 0;
        if (!readRealNumber(localDecimalToDot(v.name, ','), value))
            return false;
    }
    return true;
}

// At most six names are listed, with dots after them when there are more, to keep the question
// short for wide files. The names are Windows-1252 and are converted because the question is
// UTF-8.
std::string NumberNamesQuestion(const std::vector<SimpleVariable>& variables, const std::string& where) {
    std::string listed;
    for (std::size_t k = 0; k < variables.size() && k < 6; ++k)
        listed += (k > 0 ? ", " : "") + cp1252::toUtf8(variables[k].name);
    if (variables.size() > 6)
        listed += ", ...";
    return "Every column name in " + where + " is a number (" + listed +
           "): that line may be the first row of data rather than the names.\n\nImport with these "
           "column names?";
}

} // namespace tavrel::app
