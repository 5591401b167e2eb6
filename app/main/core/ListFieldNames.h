// The first line of a list (database) file that the import is told to read
// as field names. A line without a header is all too often taken for one,
// and its record is then lost without a word; what gives it away is a
// number in the value field (the third), which field names never hold.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tavrel::app {

struct TDatabaseImportOptions;

// The first line of `fileStart` (the beginning of the file) that holds more
// than blanks, without its line end.
std::string_view ListFirstLine(std::string_view fileStart);

// `line` cut into fields as the conversion module cuts a record with the
// delimiters and quotes ticked in `options`: with "Space", runs of blanks
// separate as one; when the comma is ticked beside a semicolon or a tab
// that the line holds, the comma is a decimal mark, not a delimiter. A
// quoted field loses its quotes (a doubled quote inside stands for one).
std::vector<std::string> ListRecordFields(std::string_view line, const TDatabaseImportOptions& options);

// The question asked before the import goes on when the value field of the
// line read as field names is a number (with a decimal point or comma);
// empty when it is not, or the line has no value field.
std::string ListFieldNamesQuestion(const std::vector<std::string>& fields);

} // namespace tavrel::app
