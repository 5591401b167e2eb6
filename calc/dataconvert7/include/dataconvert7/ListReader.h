// Reader of list (database) files: delimited text, one record a line, with
// the delimiters and quote characters the user ticked (blanks, when the
// space is a delimiter, separate as a run). Two methods:
//   species spreadsheet: each record "row name, column name, value"; rows
//     and columns in the order they first appear, cells not listed 0, a
//     cell listed twice takes the sum (counted in `repeated`); with
//     firstLine the first record holds the field names, of which the first
//     two name the rows' and columns' entities;
//   list format spreadsheet: the first record holds the column names
//     (after a first field, passed over), each further record a row name
//     and its values.
// Entity names not read from the file are the given ones. A value that is
// no number is an error; an empty one is 0. A species-spreadsheet record
// of more than three fields is an error (a field would be lost). When the
// comma and the semicolon or tab are ticked and the file's first line
// holds that semicolon or tab, the comma is no delimiter: values with a
// decimal comma are read as such (thousands grouped by points allowed)
// unless a value with a decimal point says otherwise.
#pragma once

#include "dataconvert7/ReadOutcome.h"
#include "dataconvert7/TableMatrix.h"

#include <cstdint>
#include <string>

namespace dataconvert {

struct ListSettings {
    bool speciesSpreadsheet = true;
    bool firstLine = false;
    bool tab = true, comma = true, semicolon = false, space = false;
    bool doubleQuotes = true, singleQuotes = false;
};

ReadOutcome readListMatrix(const std::string& path, const ListSettings& s, TableMatrix& m,
                           std::int64_t& repeated);

} // namespace dataconvert
