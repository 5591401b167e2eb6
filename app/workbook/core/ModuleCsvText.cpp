/*
 * Rewrites CSV text of varying separators into one form: ',' between fields, '.' in decimal
 * numbers and CR LF after each record. A first pass over the lines collects a sample for detecting
 * the separators; a second joins lines into records, splits them and writes them out again. The
 * sample has to be copied first, as the second pass moves the lines away.
 */
#include "workbook/core/ModuleCsvText.h"

#include "tavrel/CsvFields.h"
#include "tavrel/DecimalMarks.h"
#include "workbook/core/CsvStructure.h"
#include "workbook/core/MatrixSheetTransfer.h"

#include <unordered_map>
#include <vector>

namespace tavrel::app {

namespace {

void appendField(std::string& out, const std::string& field) {
    // A field with a comma, quote or line break is wrapped in quotes and its own quotes doubled,
    // so a"b becomes "a""b".
    if (field.find_first_of(",\"\r\n") == std::string::npos) {
        out += field;
        return;
    }
    out += '"';
    for (const char c : field) {
        if (c == '"')
            out += '"';
        out += c;
    }
    out += '"';
}

} // namespace

std::string ModuleCsvText(std::string_view bytes, bool headerRows, CsvSeparators fallback,
                          CsvSeparators* found) {
    bool byteOrderMark = false;
    std::vector<std::string> lines = SplitTextLines(bytes, byteOrderMark);
    std::unordered_map<std::size_t, std::string> lost;
    ConvertUtf8Lines(lines, byteOrderMark, lost);

    // The separators, from the names row and the data rows.
    std::vector<std::string> sample;
    // Counts only lines that are not blank, so blank lines among the header rows do not shift the
    // names row.
    std::size_t skip = headerRows ? 3 : 0;
    for (const std::string& line : lines) {
        if (TrimmedPiece(line).empty())
            continue;
        if (skip > 0) {
            --skip;
            continue;
        }
        sample.push_back(line);
    }
    const CsvSeparators separators = DetectCsvSeparators(sample, fallback);
    if (found)
        *found = separators;

    // Records with their data fields: the rows after the names row.
    const std::size_t firstData = headerRows ? 4 : 1;
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 8);
    std::vector<std::string> fields;
    std::string dotted;
    std::size_t record = 0;
    for (std::size_t i = 0; i < lines.size();) {
        std::string text = std::move(lines[i]);
        ++i;
        // A cell whose quote is still open continues on the next line. A quote that is never
        // closed takes in the rest of the text.
        while (OpenQuotedCell(text, separators.field) != 0 && i < lines.size()) {
            text += '\n';
            text += lines[i];
            ++i;
        }
        // Blank records are kept as empty lines but not counted, so record still tells header from
        // data.
        if (TrimmedPiece(text).empty()) {
            out += "\r\n";
            continue;
        }
        tavrel::SplitCsvFields(text, separators.field, true, fields);
        const bool data = record >= firstData;
        ++record;
        for (std::size_t k = 0; k < fields.size(); ++k) {
            if (k > 0)
                out += ',';
            // The first field is the row's name and stays text. With ';' and ',' as separators the
            // data record a;3,5 becomes a,3.5, while 3,5 as a column name becomes "3,5" in quotes.
            if (data && k > 0 && separators.decimal == ',' &&
                tavrel::decimals::CommaNumberToDot(fields[k], dotted))
                out += dotted;
            else
                appendField(out, fields[k]);
        }
        out += "\r\n";
    }
    return out;
}

} // namespace tavrel::app
