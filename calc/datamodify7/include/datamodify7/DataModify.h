// The arithmetic of the data-modification module on one matrix as the
// calculation libraries hold it (column by column). Each operation returns 0
// or the error code the module reports.
#pragma once

#include "calc/CategoryRecords.h"
#include "calc/MatrixReader.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace datamodify {

// What the options file says about the operation (values as written:
// RowCol 1 rows / 2 columns, Operator 1 multiply / 2 add, Log form 1..3,
// Log base 1 ten / 2 e).
struct Params {
    std::int32_t trans = 0;
    std::int32_t rowCol = 1;
    // The figures as the user typed them (the options file holds singles).
    double powerP = 0.0;
    double relP = 1.0;
    double constant = 0.0;
    std::int32_t op = 2;
    std::int32_t logForm = 1;
    std::int32_t logBase = 1;
    std::int32_t nValue = 1;
    std::vector<std::string> chosen; // names from CHOICES.TMP
    // Bytes of memory free for the work tables; 0 when unknown (no check).
    std::uint64_t memoryAvailable = 0;
};

// Category names of the categorical columns: 0-based column -> names by
// code (the name of code 1 first).
using Categories = calc::CategoryNames;

// True when `trans` is an operation this module carries out.
bool Supported(std::int32_t trans);

// Applies the operation to `m` in place (transposition and deletions change
// its shape). `description` receives the report lines. Returns 0, or 35
// (log of zero or a negative number), 37 (root of a negative number), 38
// (arcsine outside 0..1), 47 (negative numbers), 60 (operation unknown),
// 9 (Beals smoothing's table larger than p.memoryAvailable),
// 313 (categorical columns where numbers are needed: transposition,
// Beals smoothing, relativization by rows; relativizations by columns pass
// categorical columns over unchanged), 318 (no chosen name
// found in the matrix). `columnOrigin` receives, for each column of the
// result, the 0-based column of the input it came from (-1 after a
// transposition), so that category lists can follow their columns.
std::int32_t Modify(calc::ExactMatrix& m, const Params& p, std::vector<std::string>& description,
                    std::vector<std::int32_t>& columnOrigin);

// The same with the category names of `m`, which follow their columns
// (and are made or dropped by the conversions 26, 27 and 28: categorical to
// quantitative, quantitative to categorical, categorical to binary).
std::int32_t Modify(calc::ExactMatrix& m, const Params& p, std::vector<std::string>& description,
                    std::vector<std::int32_t>& columnOrigin, Categories& categories);

// The lines (rows when p.rowCol is 1, else columns) that deletion 20 or 21
// keeps; returns 0 or 318 (no listed name found). `removed` counts the rest.
std::int32_t DeletionKeep(const calc::ExactMatrix& m, const Params& p, std::vector<bool>& keep,
                          std::int32_t& removed);

// Keeps the rows (byRows) or columns whose flag is set; the category lists
// follow their columns.
void KeepLines(calc::ExactMatrix& m, bool byRows, const std::vector<bool>& keep, Categories& categories);

// Bytes Beals smoothing needs for its species x species table of `species`.
std::uint64_t BealsTableBytes(std::int32_t species);

} // namespace datamodify
