/*
 * Writes a matrix as text in four layouts: comma-separated, fixed-width condensed, a list of row,
 * column and value, and compact sample units with a separate species list. The condensed and
 * compact writers first refuse column types and names that their formats cannot hold. Rows then go
 * through eachRow, which steps the progress gauge, calls the layout's own row function and hands
 * back the first outcome that is not a success. Status 0 is success, -6 a failed write and 50 a
 * cancel; 91, 126 and 127 refuse the matrix.
 */
#include "dataconvert7/MatrixTextWriters.h"

#include "dataconvert7/NumberText.h"

#include "calc/CompactWriter.h"
#include "calc/CsvWriter.h"
#include "calc/EntryFrame.h"
#include "calc/FieldFormat.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <string_view>
#include <vector>

namespace dataconvert {

namespace {

namespace fmt = calc::fmt;

std::string trimmed(const std::string& s) {
    return std::string(fmt::trimLeft(fmt::trimRight(s)));
}

// A column without an entry in types counts as not categorical, so the types may be shorter than
// the column list.
template <class Matrix> bool categorical(const Matrix& m, std::int32_t c) {
    const std::size_t k = static_cast<std::size_t>(c);
    return k < m.types.size() && (m.types[k] == 'C' || m.types[k] == 'c');
}

WriteOutcome failedWrite() {
    return {-6, {}};
}

template <class Matrix> bool anyCategorical(const Matrix& m) {
    for (std::int32_t c = 0; c < m.natt; ++c)
        if (categorical(m, c))
            return true;
    return false;
}

// Writes row after row with `writeRow(r)`, the gauge stepped before each;
// stops at the first row that does not succeed, or with 50 when the user
// cancels.
template <class WriteRow> WriteOutcome eachRow(std::int32_t rows, WriteRow&& writeRow) {
    std::int32_t lastShown = -1;
    for (std::int32_t r = 0; r < rows; ++r) {
        // A matrix of a single row runs without the gauge and so cannot be cancelled here.
        if (rows > 1 && calc::gaugeStepCancelled(1, rows, r + 1, lastShown))
            return {50, {}};
        if (WriteOutcome outcome = writeRow(r); outcome.status != 0)
            return outcome;
    }
    return {};
}

// I5 of `number` (at most 99999), as fmt::I writes it, into `to`.
void putI5(char* to, std::int32_t number) {
    // Right-aligns the digits in exactly five characters, without a terminator: 42 becomes three
    // blanks and "42". Six digits would make 5 - width negative and write before `to`, so callers
    // must keep to the limit.
    char buf[16];
    const std::to_chars_result r = std::to_chars(buf, buf + sizeof buf, number);
    const std::ptrdiff_t width = r.ptr - buf;
    std::fill(to, to + (5 - width), ' ');
    std::copy(buf, r.ptr, to + (5 - width));
}

// F10.`decimals` of `v`, exactly as fmt::F writes it, into `to`; returns
// the end; counts in `rounded` a value the field does not hold exactly.
// Whole numbers, the usual content of a community matrix, are written
// without the general formatter: the condensed copy of a large matrix holds
// hundreds of thousands of them.
char* putF10(char* to, double v, int decimals, std::int64_t& rounded) {
    const double d = v;
    // Below 1e6 a whole number has at most six digits, which with the point and three decimals
    // just fill the 10 characters. With 3 decimals, 12 becomes four blanks and "12.000". NaN fails
    // the first comparison and takes the general path.
    if (d == std::floor(d) && d >= 0.0 && d < 1e6) {
        // Right-aligned: the decimals as zeros, the point, the digits (a
        // zero before the point when the value is 0).
        char* at = to + 10;
        for (int k = 0; k < decimals; ++k)
            *--at = '0';
        *--at = '.';
        std::uint32_t whole = static_cast<std::uint32_t>(d);
        do {
            *--at = static_cast<char>('0' + whole % 10);
            whole /= 10;
        } while (whole != 0);
        std::fill(to, at, ' ');
        return to + 10;
    }
    const std::string field = fmt::F(v, 10, decimals); // always 10 characters
    // from_chars does not skip leading blanks, so it must start at the first character of the
    // number.
    const char* first = field.data() + field.find_first_not_of(' ');
    double back = 0.0;
    // Reading the field back shows whether anything was lost: 0.12345 written as 0.123 does not
    // compare equal and is counted. A field that does not read as a number counts too.
    if (std::from_chars(first, field.data() + field.size(), back).ec != std::errc() || back != v)
        ++rounded;
    return std::copy_n(field.data(), 10, to);
}

} // namespace

WriteOutcome writeCsvMatrix(calc::TextFile& out, const calc::ExactMatrix& m, bool header,
                            const calc::CategoryNames& categories) {
    std::string line;
    if (header) {
        // Pads the two size lines to natt + 1 fields, the width of the lines below: with 3
        // columns, two filled fields and two commas make 4. No columns means no padding, not a
        // negative count.
        const std::string commas(static_cast<std::size_t>(m.natt > 0 ? m.natt - 1 : 0), ',');
        if (!out.writeLine(std::to_string(m.nent) + "," + calc::csvQuoted(trimmed(m.rowEntity)) + commas) ||
            !out.writeLine(std::to_string(m.natt) + "," + calc::csvQuoted(trimmed(m.colEntity)) + commas))
            return failedWrite();
        line.clear();
        for (std::int32_t c = 0; c < m.natt; ++c) {
            line += ',';
            line += categorical(m, c) ? 'C' : 'Q';
        }
        if (!out.writeLine(line))
            return failedWrite();
    }
    line.clear();
    for (std::int32_t c = 0; c < m.natt; ++c) {
        line += ',';
        line += calc::csvQuoted(trimmed(m.colNames[static_cast<std::size_t>(c)]));
    }
    if (!out.writeLine(line))
        return failedWrite();
    // The categorical columns, by column: the names of their codes.
    std::vector<const std::vector<std::string>*> named(static_cast<std::size_t>(m.natt), nullptr);
    // Column numbers from the caller are checked before they serve as an index. Names given for a
    // column that is not categorical are ignored. Only pointers are kept, so `categories` must
    // stay unchanged while the rows are written.
    for (const auto& [column, names] : categories)
        if (column >= 0 && column < m.natt && categorical(m, column))
            named[static_cast<std::size_t>(column)] = &names;
    return eachRow(m.nent, [&](std::int32_t r) -> WriteOutcome {
        line = calc::csvQuoted(trimmed(m.rowNames[static_cast<std::size_t>(r)]));
        for (std::int32_t c = 0; c < m.natt; ++c) {
            line += ',';
            const double v = m.at(r, c);
            const std::vector<std::string>* names = named[static_cast<std::size_t>(c)];
            // Codes count from 1, so 2 picks the second name. The range and whole-number tests
            // come before the casts to an index; 0, 2.5, a code past the list or one with a blank
            // name is written as a number.
            if (names && v >= 1.0 && v <= static_cast<double>(names->size()) && v == std::trunc(v) &&
                !trimmed((*names)[static_cast<std::size_t>(v) - 1]).empty())
                line += calc::csvQuoted(trimmed((*names)[static_cast<std::size_t>(v) - 1]));
            else
                line += shortestText(v);
        }
        if (!out.writeLine(line))
            return failedWrite();
        return {};
    });
}

// The output runs in a fixed order: title, format line, pairs per line, the row records, a record
// numbered 0, the column names, the row names. Zeros are left out of the records. The refusals
// come before the first write, so a refused matrix puts nothing into the file.
template <class Matrix>
WriteOutcome writeCondensedMatrix(calc::TextFile& out, const Matrix& m, const std::string& title) {
    if (anyCategorical(m))
        return {127, {}};
    auto tooLong = [](const std::string& name) { return trimmed(name).size() > 8; };
    for (const std::string& n : m.rowNames)
        if (tooLong(n))
            return {91, "The row name \"" + trimmed(n) +
                            "\" is longer than the 8 characters of the condensed format."};
    for (const std::string& n : m.colNames)
        if (tooLong(n))
            return {91, "The column name \"" + trimmed(n) +
                            "\" is longer than the 8 characters of the condensed format."};
    // putI5 relies on this limit, since a longer number would not fit its five characters.
    if (m.nent > 99999 || m.natt > 99999)
        return {91, "The condensed format numbers at most 99999 rows and 99999 columns."};
    // Decimals: 3 unless the largest value needs the width of F10. A value
    // beyond even F10.0 takes the exponent form in its 10 characters
    // (1.0000E+20), which a reader of F fields takes as it stands.
    double largest = 0.0;
    for (const auto v : m.values)
        largest = std::max(largest, std::fabs(static_cast<double>(v)));
    int decimals = 3;
    // With 3 decimals the limit is 100000 - 0.5, which leaves five digits, the point, three
    // decimals and one place for a sign. A largest value of 123456 reaches it, so decimals drops
    // to 2, where the limit is 999999.5, and stays there.
    while (decimals > 0 && largest >= std::pow(10.0, 8 - decimals) - 0.5)
        --decimals;
    const int pairsPerLine = 5;
    // With 3 decimals the second line reads "(I5,5(I5,F10.3))". Its counts must agree with the
    // records built below, which take both from the same variables.
    if (!out.writeLine(fmt::A(trimmed(title), 80).substr(0, static_cast<std::size_t>(80))) ||
        !out.writeLine("(I5," + std::to_string(pairsPerLine) + "(I5,F10." + std::to_string(decimals) +
                       "))") ||
        !out.writeLine(fmt::I(pairsPerLine, 5)))
        return failedWrite();
    // The last column must show, or a reader would not count it.
    std::int32_t lastColumnRow = -1;
    // Assumes that the last column is all zeros and gives the first row the task of showing it;
    // one nonzero value in that column withdraws this.
    if (m.natt > 0) {
        lastColumnRow = 0;
        for (std::int32_t r = 0; r < m.nent; ++r)
            if (m.at(r, m.natt - 1) != 0)
                lastColumnRow = -1;
    }
    // The records gather in one buffer, written out a block at a time: the
    // copy of a large matrix runs to tens of thousands of lines. Every pair
    // takes 15 characters and a record at most 82, so a row's records fit
    // in the room left after a block.
    constexpr std::size_t Block = 1 << 16;
    // 82 is 5 for the row number, 5 * 15 for the pairs and 2 for the line end. With 12 columns a
    // row takes at most 12 / 5 + 1 = 3 records, 246 characters. As the buffer is emptied once it
    // reaches Block, a new row starts below that mark and fits.
    const std::size_t rowRoom = (static_cast<std::size_t>(m.natt) / pairsPerLine + 1) * 82;
    std::vector<char> text(Block + rowRoom);
    std::size_t used = 0;
    std::vector<char> columns(static_cast<std::size_t>(m.natt) * 5);
    // Column numbers are formatted once, in slots of five characters, and copied for each value.
    // Slot c holds the number c + 1.
    for (std::int32_t c = 0; c < m.natt; ++c)
        putI5(columns.data() + static_cast<std::size_t>(c) * 5, c + 1);
    std::vector<std::int32_t> present(static_cast<std::size_t>(m.natt) + 1);
    std::int64_t rounded = 0;
    const WriteOutcome written = eachRow(m.nent, [&](std::int32_t r) -> WriteOutcome {
        // The columns holding a value, gathered without a branch a cell.
        std::size_t count = 0;
        // Values lie column after column, so neighbours in a row are nent apart and the pointer
        // starts at the row's place in the first column.
        const auto* value = m.values.data() + r;
        const std::size_t stride = static_cast<std::size_t>(m.nent);
        for (std::int32_t c = 0; c < m.natt; ++c, value += stride) {
            // The column is noted first and kept only if count moves on; after a zero the next
            // column overwrites it. A row of 0, 4, 0, 7 leaves 1 and 3.
            present[count] = c;
            count += *value != 0 ? 1 : 0;
        }
        // The last column of this row is zero, so it was not gathered above; as the highest number
        // it also keeps the columns in ascending order.
        if (r == lastColumnRow)
            present[count++] = m.natt - 1;
        char number[5];
        putI5(number, r + 1);
        char* at = text.data() + used;
        // The test on k == 0 gives a row without values one record holding just its number, so the
        // row is not lost. Seven values make two records, of five and two pairs, each starting
        // with the row number.
        for (std::size_t k = 0; k < count || k == 0; k += pairsPerLine) {
            std::copy(number, number + 5, at);
            at += 5;
            for (std::size_t e = k; e < std::min(count, k + pairsPerLine); ++e) {
                const std::int32_t c = present[e];
                at = std::copy_n(columns.data() + static_cast<std::size_t>(c) * 5, 5, at);
                at = putF10(at, m.at(r, c), decimals, rounded);
            }
            *at++ = '\r';
            *at++ = '\n';
        }
        used = static_cast<std::size_t>(at - text.data());
        // Checked only after a whole row, so the room reserved for one row beyond the block is
        // enough.
        if (used >= Block) {
            if (!out.write(std::string_view(text.data(), used)))
                return failedWrite();
            used = 0;
        }
        return {};
    });
    // What was gathered goes out even after a cancel, as it would have line
    // by line.
    if (used > 0 && !out.write(std::string_view(text.data(), used)) && written.status == 0)
        return failedWrite();
    // A cancel or a failed row ends the output here, without the closing record and the names.
    if (written.status != 0)
        return written;
    // Rows are numbered from 1, so a record numbered 0 cannot be mistaken for one and marks the
    // end of the data.
    if (!out.writeLine(fmt::I(0, 5)))
        return failedWrite();
    // Puts ten names of 8 characters on a line: 23 names give lines of 10, 10 and 3. An empty list
    // writes no line.
    auto names = [&](const std::vector<std::string>& list) {
        std::string line;
        for (std::size_t k = 0; k < list.size(); ++k) {
            line += fmt::A(trimmed(list[k]), 8);
            if (k % 10 == 9 || k + 1 == list.size()) {
                if (!out.writeLine(line))
                    return false;
                line.clear();
            }
        }
        return true;
    };
    if (!names(m.colNames) || !names(m.rowNames))
        return failedWrite();
    // Rounding does not fail the write; the status stays a success and only the note reports how
    // many values were affected.
    WriteOutcome done;
    if (rounded > 0)
        done.note = "Warning:" + fmt::I(rounded, 8) + " value(s) rounded to " + std::to_string(decimals) +
                    " decimal(s) by the fixed fields of the condensed format.";
    return done;
}

// The template's body is in a source file, so other sources can link only against the matrix types
// instantiated here; a further type needs its own line.
template WriteOutcome writeCondensedMatrix(calc::TextFile&, const calc::CalcMatrix&, const std::string&);
template WriteOutcome writeCondensedMatrix(calc::TextFile&, const calc::ExactMatrix&, const std::string&);

WriteOutcome writeListMatrix(calc::TextFile& out, const calc::ExactMatrix& m, int delimiter, int numbers,
                             bool quoted, bool omitZeros) {
    // 0 chooses the tab, 2 the space, and any other value the comma.
    const char d = delimiter == 0 ? '\t' : delimiter == 2 ? ' ' : ',';
    auto field = [&](const std::string& raw) {
        const std::string t = trimmed(raw);
        // An empty name is quoted so that it still shows as a field. With the space as delimiter a
        // tab also calls for quotes, because DelimitedReader treats both as blanks when it
        // collapses them. Quotes inside a name are doubled, which that reader undoes: 5" pipe
        // becomes "5"" pipe".
        const bool needs = quoted || t.empty() ||
                           t.find_first_of(std::string(1, d) + "\"\r\n") != std::string::npos ||
                           (d == ' ' && t.find('\t') != std::string::npos);
        if (!needs)
            return t;
        std::string q = "\"";
        for (char c : t) {
            if (c == '"')
                q += '"';
            q += c;
        }
        q += '"';
        return q;
    };
    if (!out.writeLine(field(m.rowEntity) + d + field(m.colEntity) + d + field("Value")))
        return failedWrite();
    // Column names are quoted once here, not again for each row.
    std::vector<std::string> colFields;
    colFields.reserve(static_cast<std::size_t>(m.natt));
    for (const std::string& n : m.colNames)
        colFields.push_back(field(n));
    return eachRow(m.nent, [&](std::int32_t r) -> WriteOutcome {
        const std::string rowField = field(m.rowNames[static_cast<std::size_t>(r)]);
        for (std::int32_t c = 0; c < m.natt; ++c) {
            const double v = m.at(r, c);
            // The stored value decides, not its text: with number style 0 a value of 0.3 is still
            // written, as 0. Leaving zeros out also means that a row or column of zeros alone does
            // not appear in the records.
            if (omitZeros && v == 0.0)
                continue;
            if (!out.writeLine(rowField + d + colFields[static_cast<std::size_t>(c)] + d +
                               styledText(v, numbers)))
                return failedWrite();
        }
        return {};
    });
}

WriteOutcome writeCompactMatrix(calc::TextFile& data, calc::TextFile& species, const calc::ExactMatrix& m,
                                bool oneLine, int numbers) {
    if (anyCategorical(m))
        return {126, {}};
    calc::CompactWriter writer(data, oneLine);
    // Column and row names are checked before the species lines and samples go out. The row check
    // is made through the writer object, so the writer has to exist first.
    for (const std::string& n : m.colNames)
        if (const std::string why = calc::CompactWriter::speciesNameProblem(n); !why.empty())
            return {91,
                    "The column name \"" + trimmed(n) + "\" cannot be a compact species name: " + why + "."};
    for (const std::string& n : m.rowNames)
        if (const std::string why = writer.sampleNameProblem(n); !why.empty())
            return {91,
                    "The row name \"" + trimmed(n) + "\" cannot name a compact sample unit: " + why + "."};
    // The number c + 1 ties the two files together: the pairs in the data file name a species by
    // the same number.
    for (std::int32_t c = 0; c < m.natt; ++c)
        if (!species.writeLine(
                calc::CompactWriter::speciesLine(c + 1, m.colNames[static_cast<std::size_t>(c)])))
            return failedWrite();
    return eachRow(m.nent, [&](std::int32_t r) -> WriteOutcome {
        // Counting first refuses an overfull row before its sample is begun. Rows before it have
        // already been handed to the writer by then.
        std::int32_t nonzero = 0;
        for (std::int32_t c = 0; c < m.natt; ++c)
            nonzero += m.at(r, c) != 0.0 ? 1 : 0;
        if (nonzero > calc::MaxPairs)
            return {91, "The row \"" + trimmed(m.rowNames[static_cast<std::size_t>(r)]) + "\" has " +
                            std::to_string(nonzero) +
                            " nonzero values; a compact sample unit holds at most " +
                            std::to_string(calc::MaxPairs) + "."};
        // Each row needs beginSample, its pairs in ascending column order, then endSample. A row
        // of zeros alone still gets the first and last call.
        if (!writer.beginSample(m.rowNames[static_cast<std::size_t>(r)]))
            return failedWrite();
        for (std::int32_t c = 0; c < m.natt; ++c) {
            const double v = m.at(r, c);
            if (v != 0.0 && !writer.pair(c + 1, styledText(v, numbers)))
                return failedWrite();
        }
        if (!writer.endSample())
            return failedWrite();
        return {};
    });
}

} // namespace dataconvert
