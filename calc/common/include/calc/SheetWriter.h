// Result matrices handed back to the program as matrix files (.qel), the
// program's binary spreadsheet format: records of a 16-bit opcode, a 16-bit
// payload length and the payload, little-endian.
//
// Sheet layout (normal orientation, R rows by C columns):
//   row 0: R (number, column 0), rows' entity name (column 1)
//   row 1: C, columns' entity name
//   row 2: type character of each column (columns 1..C)
//   row 3: name of each column
//   row 3+r: name of row r (column 0), then its values (columns 1..C)
// Transposed, the roles of rows and columns are exchanged.
//
// Errors: -9 a write failed, -7 the close failed, 50 cancel on the gauge;
// WRITESHEET reports them (file code 0) and closes the file, which is kept.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace calc {

// One NUMBER record: the single-precision value as the equal double.
// -9 on a failed write (not reported).
int32_t SSNUMCELL(std::FILE* file, float value, uint32_t column, uint32_t row);

// One LABEL record holding the one character, whatever it is (length 10).
int32_t SSTEXTCELL(std::FILE* file, char character, uint32_t column, uint32_t row);

// One LABEL record of the name without its leading and trailing blanks (at
// most 12 characters). Left-aligns `name` in place, keeping its width.
int32_t SSNAMECELL(std::FILE* file, std::string& name, uint32_t column, uint32_t row);

// Writes the matrix (values R x C, column by column) to `file`, opened by
// the caller for binary writing at its start. normal 1 writes it as it is,
// any other value transposed (types then holds one letter per matrix row).
// finish 1 ends the file with the EOF record and closes it (file becomes
// nullptr); any other value leaves it open after the last data cell, for
// the caller to append category records and the EOF record. Category codes
// go out as plain numbers. Row and column names come back left-aligned.
// spare is unused. Returns the status.
int32_t WRITESHEET(std::FILE*& file, int32_t rows, int32_t columns, const float* values,
                   std::vector<std::string>& rowNames, std::vector<std::string>& columnNames,
                   const std::string& types, std::string& rowEntity, std::string& columnEntity, int32_t spare,
                   int32_t normal, int32_t finish);

// The same for values kept in double precision (imports of outside files):
// each value is written exactly, and a NaN value is written as no cell, the
// matrix file's missing value.
int32_t WRITESHEET(std::FILE*& file, int32_t rows, int32_t columns, const double* values,
                   std::vector<std::string>& rowNames, std::vector<std::string>& columnNames,
                   const std::string& types, std::string& rowEntity, std::string& columnEntity, int32_t spare,
                   int32_t normal, int32_t finish);

} // namespace calc
