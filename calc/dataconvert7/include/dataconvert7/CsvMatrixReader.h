// Reader of comma-separated matrices (RFC 4180 quoting), streamed record by
// record. Full layout (with the header rows), as the writer makes it:
//   "<rows>,<rows' entity>"     (the count is not trusted: rows are counted)
//   "<columns>,<columns' entity>"
//   ",<type>,<type>,..."        (Q quantitative, C categorical; blank is Q)
//   ",<name>,<name>,..."
//   "<row name>,<value>,<value>,...[,]"
// Simple layout: the names row and the data rows alone; the entity names
// are given. The number of columns is that of the names (and types) row,
// trailing empty fields aside. A data record with more values than
// columns, or a cell that is no number, is an error; a line break inside a
// quoted name becomes a blank.
//
// An import of a user's file (`asImported`) keeps each value in double
// precision, as the matrix file does, and an empty cell (or one a short
// row does not reach) is a missing value (NaN). There a categorical
// column's cells, words or numbers, become categories (codes and names). The modules that read the
// program's own work files get what they always got: single-precision
// values, and 0 for an empty cell.
#pragma once

#include "dataconvert7/ReadOutcome.h"
#include "dataconvert7/TableMatrix.h"

#include <string>

namespace dataconvert {

ReadOutcome readCsvMatrix(const std::string& path, bool header, TableMatrix& m, bool asImported = false);

} // namespace dataconvert
