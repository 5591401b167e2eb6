/*
 * Reads a delimited text file into a matrix from one of two layouts: records of row name, column
 * name and value, or a line of column names followed by a line of values for each row. When the
 * comma is chosen beside a semicolon or tab, a first look at the file settles whether it separates
 * fields or marks decimals; the file is then rewound and read by a second DelimitedReader. Values
 * in both layouts pass through the same number conversion. The matrix fills as reading goes on, so
 * a refusal can leave it partly filled.
 */
#include "dataconvert7/ListReader.h"

#include "dataconvert7/DelimitedReader.h"
#include "dataconvert7/NumberText.h"

#include "calc/SizeCheck.h"
#include "tavrel/DecimalMarks.h"

#include <cstdio>
#include <initializer_list>
#include <memory>
#include <new>
#include <unordered_map>
#include <utility>

namespace dataconvert {

namespace {

// Closes the file on whichever return path is taken. unique_ptr skips its deleter for a null
// pointer, so fclose is not reached when the open failed.
struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

std::string shown(const std::string& s) {
    return "\"" + (s.size() > 40 ? s.substr(0, 40) + "..." : s) + "\"";
}

// The first line of the file that holds more than blanks (at most 64 KiB
// of it).
std::string firstLine(std::FILE* file) {
    std::string line;
    int c = 0;
    while ((c = std::fgetc(file)) != EOF) {
        if (c == '\n') {
            if (line.find_first_not_of(" \t\r") != std::string::npos)
                break;
            line.clear();
            continue;
        }
        // Past the limit the rest of the line is still read, up to its newline, but no longer
        // stored.
        if (line.size() < (1u << 16))
            line += static_cast<char>(c);
    }
    // The caller reads the same stream again, so it must stand at its start; rewind also clears
    // the end-of-file mark.
    std::rewind(file);
    return line;
}

// Fields without the empty ones at the end of the record.
std::size_t filled(const std::vector<std::string>& f) {
    // The record "a,b,1,," splits into five fields but counts as 3 here, so surplus delimiters at
    // its end do no harm.
    std::size_t n = f.size();
    while (n > 0 && f[n - 1].empty())
        --n;
    return n;
}

// True for a blank line, which arrives as a single empty field, and also for a line of nothing but
// delimiters.
bool emptyRecord(const std::vector<std::string>& f) {
    for (const std::string& x : f)
        if (!x.empty())
            return false;
    return true;
}

// Numbers names by first appearance: A, B, A gives 0, 1, 0. emplace leaves a known name's number
// alone, and a new name is appended at the position it was given, so names[k] belongs to number k.
std::int32_t indexOf(std::unordered_map<std::string, std::int32_t>& index, std::vector<std::string>& names,
                     const std::string& name) {
    const auto [it, added] = index.emplace(name, static_cast<std::int32_t>(names.size()));
    if (added)
        names.push_back(name);
    return it->second;
}

} // namespace

// Expects an empty matrix: row names, and in the second layout values, are appended to what m
// holds. Status 1 means the file did not open and 9 that memory ran out. `repeated` counts records
// that fell on a cell already filled, which only the record layout can produce.
ReadOutcome readListMatrix(const std::string& path, const ListSettings& s, TableMatrix& m,
                           std::int64_t& repeated) {
    repeated = 0;
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
    if (!file)
        return {1, 0, "Could not open " + path};
    // The chosen characters, in this order.
    const auto chosen = [](std::initializer_list<std::pair<bool, char>> marks) {
        std::string text;
        for (const auto& [on, c] : marks)
            if (on)
                text += c;
        return text;
    };
    std::string delimiters = chosen({{s.tab, '\t'}, {s.comma, ','}, {s.semicolon, ';'}, {s.space, ' '}});
    const std::string quotes = chosen({{s.doubleQuotes, '"'}, {s.singleQuotes, '\''}});
    if (delimiters.empty())
        return ReadOutcome::fail(0, "No delimiter is chosen.");
    // A file delimited by semicolons or tabs writes its numbers with a
    // decimal comma, as spreadsheets on such desktops do: there the comma
    // is no delimiter, and the values tell whether it is their decimal mark
    // (points before three digits then group thousands).
    char decimal = '.';
    // Choosing the semicolon or tab is not enough; the first line with content must hold it. With
    // "Site;Sp1;Sp2" the comma stops being a delimiter and "1,5" stays one field, while
    // "Site,Sp1,Sp2" leaves the comma a delimiter and the point the decimal mark.
    if (s.comma && (s.semicolon || s.tab)) {
        const std::string head = firstLine(file.get());
        if ((s.semicolon && head.find(';') != std::string::npos) ||
            (s.tab && head.find('\t') != std::string::npos)) {
            // s.comma holds here, so the comma is in the string; erase would throw on a position
            // of npos.
            delimiters.erase(delimiters.find(','), 1);
            tavrel::decimals::MarkCounts marks;
            DelimitedReader scan(file.get(), delimiters, quotes, s.space);
            std::vector<std::string> f;
            // The layout with a line of column names always starts with it; records have a heading
            // only when the settings say so.
            bool header = s.speciesSpreadsheet ? s.firstLine : true;
            while (scan.next(f)) {
                if (emptyRecord(f))
                    continue;
                if (header) {
                    header = false;
                    continue;
                }
                // Only values are evidence for the decimal mark, so the leading names are passed
                // over: two in a record, one in a row of the other layout.
                for (std::size_t k = s.speciesSpreadsheet ? 2 : 1; k < f.size(); ++k)
                    marks.add(f[k]);
            }
            // The scan has read to the end of the file; the reader below shares the stream and
            // would otherwise find nothing.
            std::rewind(file.get());
            decimal = marks.decimal('.');
        }
    }
    // Kept outside the lambda so that its storage serves for each number. A text that
    // CommaNumberToDot declines is parsed as it stands.
    std::string dotted;
    const auto number = [&](const std::string& text, double& v) {
        if (decimal == ',' && tavrel::decimals::CommaNumberToDot(text, dotted))
            return parseNumber(dotted, v);
        return parseNumber(text, v);
    };
    DelimitedReader reader(file.get(), delimiters, quotes, s.space);
    std::vector<std::string> f;

    if (s.speciesSpreadsheet) {
        // Records wait here because a cell's place in the matrix depends on the number of columns,
        // known only after the last record.
        struct Cell {
            std::int32_t row, col;
            double value;
        };
        std::vector<Cell> cells;
        std::unordered_map<std::string, std::int32_t> rowIndex, colIndex;
        bool header = s.firstLine;
        while (reader.next(f)) {
            // Tested before the empty-record check, since an unclosed quote may have swallowed the
            // rest of the file into one field.
            if (reader.unclosedQuote())
                return ReadOutcome::fail(reader.line(),
                                         "A quoted field is not closed before the end of the file.");
            if (emptyRecord(f))
                continue;
            if (header) {
                header = false;
                // An empty heading field leaves the entity name that m came with.
                if (f.size() > 0 && !f[0].empty())
                    m.rowEntity = f[0];
                if (f.size() > 1 && !f[1].empty())
                    m.colEntity = f[1];
                continue;
            }
            if (f.size() < 3)
                return ReadOutcome::fail(
                    reader.line(), "A record needs a row name, a column name and a value; this one has " +
                                       std::to_string(f.size()) + " field(s).");
            // A field beyond the value would be lost: a delimiter inside a
            // name or a number that the delimiters split.
            if (filled(f) > 3)
                return ReadOutcome::fail(
                    reader.line(), "The record has " + std::to_string(filled(f)) +
                                       " fields; a record holds a row name, a column name and a value.");
            // An empty value field counts as 0: v keeps its start value and no parsing is tried.
            double v = 0.0;
            if (!f[2].empty() && !number(f[2], v))
                return ReadOutcome::fail(reader.line(),
                                         cellRefusal(f[2], f[0], f[1], shown(f[2]) + " is not a number."));
            const std::int32_t r = indexOf(rowIndex, m.rowNames, f[0]);
            const std::int32_t c = indexOf(colIndex, m.colNames, f[1]);
            // Both factors are widened first, so the product cannot overflow 32 bits. Checking at
            // each record stops an oversized matrix before its storage is requested.
            if (static_cast<long long>(m.rowNames.size()) * static_cast<long long>(m.colNames.size()) >
                calc::MaxCells)
                return ReadOutcome::fail(reader.line(),
                                         "The matrix has more cells than a matrix file can hold.");
            cells.push_back({r, c, v});
        }
        if (cells.empty())
            return ReadOutcome::fail(reader.line(), "The file holds no records.");
        const std::size_t cols = m.colNames.size();
        try {
            m.values.assign(m.rowNames.size() * cols, 0.0);
            std::vector<bool> seen(m.values.size(), false);
            // Records for the same row and column add up: values 2 and 3 for one pair give 5 and
            // raise `repeated` by one. Pairs without a record stay 0. Cells lie row after row, so
            // row 2, column 1 of 4 columns is at 2 * 4 + 1 = 9.
            for (const Cell& c : cells) {
                const std::size_t at =
                    static_cast<std::size_t>(c.row) * cols + static_cast<std::size_t>(c.col);
                if (seen[at])
                    ++repeated;
                seen[at] = true;
                m.values[at] += c.value;
            }
        } catch (const std::bad_alloc&) {
            return {9, 0, {}};
        }
        m.types.assign(cols, 'Q');
        return {};
    }

    // List format spreadsheet.
    bool gotNames = false;
    // Blank lines before the column names are skipped. The first field of the names line, the
    // corner above the row names, is not kept.
    while (!gotNames && reader.next(f)) {
        if (emptyRecord(f))
            continue;
        if (f.size() < 2)
            return ReadOutcome::fail(reader.line(), "The first line holds no column names.");
        m.colNames.assign(f.begin() + 1, f.end());
        gotNames = true;
    }
    if (!gotNames)
        return ReadOutcome::fail(reader.line(), "The file holds no column names.");
    const std::size_t cols = m.colNames.size();
    while (reader.next(f)) {
        if (reader.unclosedQuote())
            return ReadOutcome::fail(reader.line(),
                                     "A quoted field is not closed before the end of the file.");
        if (emptyRecord(f))
            continue;
        // The subtraction cannot wrap, because a record that next() delivers has at least one
        // field.
        if (f.size() - 1 > cols)
            return ReadOutcome::fail(reader.line(), "Row " + shown(f[0]) + " has " +
                                                        std::to_string(f.size() - 1) + " values for " +
                                                        std::to_string(cols) + " columns.");
        // Tested before the row is added, so the values do not grow past the limit.
        if (static_cast<long long>(m.values.size()) + static_cast<long long>(cols) > calc::MaxCells)
            return ReadOutcome::fail(reader.line(), "The matrix has more cells than a matrix file can hold.");
        m.rowNames.push_back(f[0]);
        // A row shorter than the heading is filled up with zeros: "a,1" under three columns gives
        // 1, 0, 0. Empty fields become 0 as well.
        for (std::size_t k = 0; k < cols; ++k) {
            double v = 0.0;
            if (k + 1 < f.size() && !f[k + 1].empty() && !number(f[k + 1], v))
                return ReadOutcome::fail(
                    reader.line(),
                    cellRefusal(f[k + 1], f[0], m.colNames[k],
                                "Row " + shown(f[0]) + ": " + shown(f[k + 1]) + " is not a number."));
            m.values.push_back(v);
        }
    }
    if (m.rowNames.empty())
        return ReadOutcome::fail(reader.line(), "The file holds no data rows.");
    m.types.assign(cols, 'Q');
    return {};
}

} // namespace dataconvert
