// Reader of comma-separated matrices (RFC 4180 quoting), streamed record by
// record. Full layout (with the header rows), as the writer makes it:
//   "<rows>,<rows' entity>"     (the count is not trusted: rows are counted)
//   "<columns>,<columns' entity>"
//   ",<type>,<type>,..."        (Q quantitative, C categorical; blank is Q)
//   ",<name>,<name>,..."
//   "<row name>,<value>,<value>,...[,]"
// Simple layout: the names row and the data rows alone; the entity names
// are given. The number of columns is that of the names (and types) row,
// trailing empty fields aside. An empty value cell is 0; a data record with
// more values than columns, or a cell that is no number, is an error.
#pragma once

#include "dataconvert7/ReadOutcome.h"
#include "dataconvert7/TableMatrix.h"

#include <string>

namespace dataconvert {

ReadOutcome readCsvMatrix(const std::string& path, bool header, TableMatrix& m);

} // namespace dataconvert
