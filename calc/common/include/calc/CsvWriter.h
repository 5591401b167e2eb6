// Result matrices as comma-separated text, for spreadsheets. Lines end with
// CR LF. Layout (C columns):
//   header (optional): "R,<rows' entity>" and C-1 commas;
//                      "C,<columns' entity>" and C-1 commas;
//                      "," and the type letter of each column
//   names line:        "," and the name of each column
//   one line a row:    the row's name, then each value or label and ","
// Names lose their trailing blanks (leading blanks stay); category labels
// lose both. Quantitative values: fixed 16.6, trailing zeros after the
// point dropped (the point stays: 3 gives "3."), no leading blanks; a value
// too wide for that field is written in the shortest form that reads back
// to it ("1e+12"), and then every figure of its column in that form; only
// a value that is no number gives 16 asterisks.
//
// Names and labels are data and go out as they are, except that a field
// holding a comma, a double quote, CR or LF is quoted as RFC 4180 says
// (inner quotes doubled), so that it stays one field.
//
// Errors (reported here, file code 0): -6 a line could not be written,
// 50 cancel on the gauge. After a failure the file stays open for the
// engine's common exit.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace calc {

// A text field as written: unchanged, or quoted when it holds a comma, a
// double quote, CR or LF.
std::string csvQuoted(std::string_view text);

// Appends at the 1-based `position` of `line` the (at most 12-character)
// text without its trailing blanks, quoted where needed, then count-1 commas; the
// position moves past what was appended. lineLength is unused (the line
// grows as needed).
void CSVFIELD(int32_t& position, std::string_view text, int32_t count, std::string& line, int32_t lineLength);

// Appends the integer, formatted in 12 characters with the blanks removed,
// and a comma. Returns 0, or -6 when it cannot be formatted.
int32_t CSVINT(int32_t& position, int32_t value, std::string& line, int32_t lineLength);

// A quantitative value as the CSV text writes it ("12.5", "3.", "-0.25").
std::string csvNumber(float value);

// The same value in the exponent form, with the digits a single holds (at
// most seven, "5e-07", "1.572795e-06"); zero and a value that is no number
// as csvNumber writes them. WRITECSV writes a whole column so where one of
// its figures needs that form, so that a column has one form.
std::string csvExponent(float value);

// Writes the matrix (values R x C, column by column) to `file`, opened by
// the caller for writing; closes it at the end (file becomes nullptr).
// header 1 writes the three header lines. A value of a column typed "C" or
// "c" is written as the label of its truncated code, from the value-label
// files of `selector` (an empty field when there is none). `line` is the
// caller's line buffer. Returns the status.
int32_t WRITECSV(std::FILE*& file, int32_t rows, int32_t columns, const std::string& rowEntity,
                 const std::string& columnEntity, std::string& line, int32_t lineLength, const float* values,
                 const std::vector<std::string>& rowNames, const std::vector<std::string>& columnNames,
                 const std::string& types, int32_t header, int32_t selector);

} // namespace calc
