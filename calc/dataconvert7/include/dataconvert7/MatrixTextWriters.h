// Writers of a matrix to the outside text formats, each line ended by CR LF
// (the calculation libraries' text files). Names go out as they are: where
// a format cannot carry a name unchanged the writer refuses it and says
// why, rather than alter it.
//
// Every writer takes the values as the matrix file holds them (double
// precision) and writes each in the shortest form that reads back to the
// same double, so that an exported matrix imports equal; only the
// condensed format's fixed fields round, and its writer counts the values
// they change in a note for the report.
//
// Comma-separated, full layout (the contract with the modules, above the
// entry) or simple layout (names row and data rows only). A categorical
// column whose codes' names are given is written as those names (the code
// itself where it has none), so that the file reads back with its
// categories; without names its codes go out as numbers, as the modules'
// work files take them.
//
// Condensed (DECORANA/TWINSPAN): line 1 the title; line 2 the format
// "(I5,5(I5,F10.d))"; line 3 the number of pairs a line (5); then for each
// sample unit in turn one or more records "sample number, 5 pairs of
// species number and value" holding its nonzero values (at least one
// record a unit, so every unit is counted; the last species always
// appears, with 0 when it is empty); a record with sample number 0 ends
// the data; then the species names and the sample-unit names, ten to a
// line in 8 columns each. The decimals d are 3, fewer when a value needs
// the width; names of more than 8 characters are refused.
//
// List (database): a first line of field names (the rows' entity, the
// columns' entity, "Value"), then one line "row, column, value" a cell,
// zeros left out when asked; delimiter tab, comma or space; names quoted
// with double quotes when asked, and always when they hold the delimiter,
// a quote, CR or LF (RFC 4180 doubling of quotes).
//
// Compact: the data file and the species file of calc/CompactWriter.h,
// codes 1..columns in column order; categorical columns refused.
#pragma once

#include "calc/CategoryRecords.h"
#include "calc/MatrixReader.h"
#include "calc/TextFile.h"

#include <cstdint>
#include <string>
#include <utility>

namespace dataconvert {

struct WriteOutcome {
    WriteOutcome() = default;
    WriteOutcome(std::int32_t s, std::string m) : status(s), message(std::move(m)) {}

    std::int32_t status = 0; // 0, 50 cancel, -6 a failed write, 91 a refused name or value (message)
    std::string message;
    std::string note; // a warning for the report of a write that succeeded
};

// `categories`: column to the names of its codes 1, 2, ...
WriteOutcome writeCsvMatrix(calc::TextFile& out, const calc::ExactMatrix& m, bool header,
                            const calc::CategoryNames& categories = {});

// For calc::CalcMatrix (single precision) and calc::ExactMatrix.
template <class Matrix>
WriteOutcome writeCondensedMatrix(calc::TextFile& out, const Matrix& m, const std::string& title);

// delimiter 0 tab, 1 comma, 2 space; numbers 0 whole, 1 real, 2 scientific.
WriteOutcome writeListMatrix(calc::TextFile& out, const calc::ExactMatrix& m, int delimiter, int numbers,
                             bool quoted, bool omitZeros);

WriteOutcome writeCompactMatrix(calc::TextFile& data, calc::TextFile& species, const calc::ExactMatrix& m,
                                bool oneLine, int numbers);

} // namespace dataconvert
