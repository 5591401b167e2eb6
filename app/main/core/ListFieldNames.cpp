/*
 * Helps to tell whether the first line of a list file is data rather than field names.
 * ListFirstLine finds the line, ListRecordFields cuts it and ListFieldNamesQuestion tests the
 * third field; the caller passes each result on to the next. Nothing is kept between calls, and
 * the text is converted to UTF-8 only for the question.
 */
#include "main/core/ListFieldNames.h"

#include "matrix/core/QelCellTextRule.h"
#include "options/core/OptionRecords.h"
#include "tavrel/Cp1252.h"
#include "tavrel/DecimalMarks.h"

namespace tavrel::app {

std::string_view ListFirstLine(std::string_view fileStart) {
    // The result is a view into the caller's text, which must outlive it. Input of nothing but
    // blank lines gives an empty view.
    while (!fileStart.empty()) {
        const std::size_t end = fileStart.find('\n');
        std::string_view line = fileStart.substr(0, end);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (line.find_first_not_of(" \t\r") != std::string_view::npos)
            return line;
        if (end == std::string_view::npos)
            break;
        fileStart.remove_prefix(end + 1);
    }
    return {};
}

std::vector<std::string> ListRecordFields(std::string_view line, const TDatabaseImportOptions& options) {
    std::string delimiters;
    if (options.ImpDbsTab == 1)
        delimiters += '\t';
    // With tab and comma ticked, a line of A, tab, B, tab and 1,5 gives the fields A, B and 1,5;
    // with no tab in the line, A,B,1 is cut at its commas.
    if (options.ImpDbsComma == 1 &&
        !((options.ImpDbsSemicolon == 1 && line.find(';') != std::string_view::npos) ||
          (options.ImpDbsTab == 1 && line.find('\t') != std::string_view::npos)))
        delimiters += ',';
    if (options.ImpDbsSemicolon == 1)
        delimiters += ';';
    const bool blanks = options.ImpDbsSpace == 1;
    std::string quotes;
    if (options.ImpDbsDoubleQuotes == 1)
        quotes += '"';
    if (options.ImpDbsSingleQuotes == 1)
        quotes += '\'';
    const auto isBlank = [](char c) { return c == ' ' || c == '\t'; };
    const auto isDelimiter = [&](char c) {
        return delimiters.find(c) != std::string::npos || (blanks && isBlank(c));
    };

    std::vector<std::string> fields;
    std::size_t i = 0;
    // Leading blanks would otherwise end an empty first field.
    if (blanks)
        while (i < line.size() && isBlank(line[i]))
            ++i;
    std::string field;
    for (;;) {
        field.clear();
        // A quote counts only as the first character of a field; further in, it is ordinary text.
        // If the closing quote is missing, the field takes the rest of the line.
        if (i < line.size() && quotes.find(line[i]) != std::string::npos) {
            const char quote = line[i++];
            while (i < line.size()) {
                if (line[i] == quote) {
                    if (i + 1 < line.size() && line[i + 1] == quote) {
                        field += quote;
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                field += line[i++];
            }
        }
        // This also runs after a closing quote, so "ab"c gives abc.
        while (i < line.size() && !isDelimiter(line[i]))
            field += line[i++];
        // The field is stored before the end is tested, so "a," cut at commas gives a and an empty
        // field, and an empty line gives one empty field.
        fields.push_back(field);
        if (i >= line.size())
            break;
        if (blanks && isBlank(line[i])) {
            // A run of blanks is one delimiter, and so is a run ending in
            // another delimiter.
            while (i < line.size() && isBlank(line[i]))
                ++i;
            // Blanks at the end of the line add no empty field, unlike a comma there.
            if (i >= line.size())
                break;
            // With Space and comma ticked, "a  ,b" gives a and b, with no empty field between
            // them.
            if (isDelimiter(line[i]))
                ++i;
        } else {
            ++i;
        }
    }
    return fields;
}

std::string ListFieldNamesQuestion(const std::vector<std::string>& fields) {
    if (fields.size() < 3)
        return {};
    // Read as the module reads a value: a decimal point, or a decimal comma
    // with points grouping thousands.
    double value = 0;
    std::string dotted;
    // The plain reading is tried first and the decimal comma only when that fails. Only success
    // matters here; the value itself is not used.
    if (!readRealNumber(fields[2], value) &&
        !(decimals::CommaNumberToDot(fields[2], dotted) && readRealNumber(dotted, value)))
        return {};
    return "The value field of the first line is a number (" + cp1252::toUtf8(fields[0]) + ", " +
           cp1252::toUtf8(fields[1]) + ", " + cp1252::toUtf8(fields[2]) +
           "): that line may be the first record of data rather than the field names.\n\nImport with these "
           "field names?";
}

} // namespace tavrel::app
