// The two-pass reader of matrix files (.qel). READ1 reads the header up to
// the columns' entity name and returns the dimensions; the caller checks
// them (SIZECHECK) and READ2 continues on the same open file from where
// READ1 stopped, filling types, names and values (column by column: row i,
// column j at i + j*NENT, 0-based) and, when asked, the value-label files.
//
// Neither pass reports: each returns a status and a row, and the caller
// reports them with the matrix's file code (1 main, 2 second). The one
// exception is status 312 (bad matrix selector), which READ2 reports. Both
// passes trace what they read to READTMP.LOG, deleted after a clean read
// and kept after a failure.
//
// Orientation: normal = 1 reads the matrix as it stands; 0 reads it
// transposed (NENT = the file's columns, NATT = its data rows).
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace calc {

inline constexpr const char* MatrixReadTrace = "READTMP.LOG";

// Statuses: 0; -6 (trace cannot be opened); 2 (file ends before the
// header is complete; row = last cell row + 1); 3 (a label cell before the
// number of rows); 5 (a count of 0 or less; row 1 rows, 2 columns); 6 (a
// header cell out of place or a blank entity name; or counts the rest of
// the file cannot hold, at 12 bytes at the least for each type, each column
// name and each data row: row 1 for the rows, 2 for the columns). Entity
// names are 12 characters, left-aligned.
std::int32_t READ1(std::FILE* connection, std::int32_t& nent, std::int32_t& natt, std::string& rowEntity,
                   std::string& colEntity, std::int32_t& status, std::int32_t& row, std::string& errName);

// A data value beyond single precision (the engines' numbers), such as
// 1e300: READ2 into single precision stops with this status, the row set to
// the data row and the error name to the column's name.
inline constexpr std::int32_t ValueOutOfRange = 356;
// A data value that is no finite number (NaN, +Inf, -Inf): every READ2
// stops with this status, row and name set as for ValueOutOfRange.
inline constexpr std::int32_t ValueNotFinite = 360;

// Sizes and fills values (nent*natt), rowNames (nent), colNames (natt), each
// name 12 characters, and types (one upper-case letter per file column).
// progressFlag 1 drives the gauge over the data rows and lets the user
// cancel (status 50). cflag >= 1 copies category records into the value-label
// pair of the selector; a category record of a column outside the file's
// columns is passed over. Statuses: 0, -6, 2 (file ends without its EOF
// record, or before its first data cell), 3 (a record longer than the
// reader takes or cut short; a cell above the first data row once the data
// has begun, row = cell row + 1), 7, 8 (also when the file ends before its
// first data cell without names or types), -1, -2, -3, 9 (no memory), 50,
// 125, 312 (reported here).
std::int32_t READ2(std::FILE* connection, std::int32_t nent, std::int32_t natt, std::vector<float>& values,
                   std::vector<std::string>& rowNames, std::vector<std::string>& colNames, std::string& types,
                   std::int32_t normal, std::int32_t progressFlag, std::int32_t& status, std::int32_t& row,
                   std::int32_t selector, std::int32_t cflag, std::string& errName);
// The same, the values read into the caller's storage: storage(nent*natt) is
// called where READ2 sizes values and returns room for that many values,
// all zero (std::bad_alloc without room: status 9).
std::int32_t READ2(std::FILE* connection, std::int32_t nent, std::int32_t natt,
                   const std::function<float*(std::size_t)>& storage, std::vector<std::string>& rowNames,
                   std::vector<std::string>& colNames, std::string& types, std::int32_t normal,
                   std::int32_t progressFlag, std::int32_t& status, std::int32_t& row, std::int32_t selector,
                   std::int32_t cflag, std::string& errName);

// The same into double precision: each value exactly as the file holds it
// (no range refusal, but NaN and the infinities are refused), for the
// writers that hand a matrix on unchanged.
std::int32_t READ2(std::FILE* connection, std::int32_t nent, std::int32_t natt,
                   const std::function<double*(std::size_t)>& storage, std::vector<std::string>& rowNames,
                   std::vector<std::string>& colNames, std::string& types, std::int32_t normal,
                   std::int32_t progressFlag, std::int32_t& status, std::int32_t& row, std::int32_t selector,
                   std::int32_t cflag, std::string& errName);

// A matrix read from a matrix file: its values column by column, in the
// precision `Value` that the reader keeps.
template <class Value> struct MatrixOf {
    std::int32_t nent = 0; // rows
    std::int32_t natt = 0; // columns
    std::string rowEntity = std::string(12, ' ');
    std::string colEntity = std::string(12, ' ');
    std::vector<Value> values; // column by column
    std::vector<std::string> rowNames;
    std::vector<std::string> colNames;
    std::string types;

    Value at(std::int32_t i, std::int32_t j) const { // 0-based
        return values[static_cast<std::size_t>(i) +
                      static_cast<std::size_t>(j) * static_cast<std::size_t>(nent)];
    }
};

// A matrix as a calculation library holds it.
struct CalcMatrix : MatrixOf<float> {
    // Keeps only the listed rows (0-based, ascending), compacting the values
    // column by column in place, and their names.
    void keepRows(const std::vector<std::int32_t>& keep);
};

// A matrix with its values as the file holds them, in double precision:
// what an export writes, so that the file reads back to the same matrix.
using ExactMatrix = MatrixOf<double>;

// The calling order every engine follows, in one call: open the file, READ1,
// SIZECHECK (kind 1), READ2, close. Failures are reported here with the
// given file code (1 main, 2 second matrix); 1 "Could not find or open input
// file." when the file cannot be opened. Returns the status.
std::int32_t READMATRIX(const std::string& fileName, std::int32_t fileCode, std::int32_t normal,
                        std::int32_t progressFlag, std::int32_t selector, std::int32_t cflag, CalcMatrix& m);

// The same into double precision.
std::int32_t READMATRIX(const std::string& fileName, std::int32_t fileCode, std::int32_t normal,
                        std::int32_t progressFlag, std::int32_t selector, std::int32_t cflag, ExactMatrix& m);

// The work matrix an option item asks for (1 main, 2 second, 3 traits;
// anything else main) as a slot 0..2.
int matrixSlot(std::int32_t option);

// READMATRIX of the work copy of slot 0..2 with that matrix's file code
// (1, 2 or 33), the second matrix read as the second.
std::int32_t readSlotMatrix(int slot, CalcMatrix& m);
// The same into double precision, each value as the file holds it.
std::int32_t readSlotMatrix(int slot, ExactMatrix& m);

} // namespace calc
