// Value-label files: per matrix a label file of fixed 28-byte records
// (32-bit column, 32-bit category code, 20-byte label; record k = the k-th
// category record of the matrix file) and a pointer file of 8-character
// records (record c: the label record where column c's labels begin, 0 when
// none). READ2 makes them from the matrix file's category records; the
// calculation libraries alone read them back.
//
//   selector 1 (main matrix):   VALUELABELS.BPM, VALUELABELSPOINT.BPM
//   selector 2 (second matrix): VALUELABEL2.BPM, VALUELABELSPOIN2.BPM
//
// Once open, a file stays open for the rest of the run; COMMONEXIT (or
// CLOSEBPMFILES) closes them and keeps them.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

namespace calc {

inline constexpr int ValueLabelRecordBytes = 28;
inline constexpr int ValueLabelPointerBytes = 8;
inline constexpr int ValueLabelTextBytes = 20;

// Label file and pointer file of a selector (1 or 2); nullptr otherwise.
const char* valueLabelFileName(std::int32_t selector);
const char* valueLabelPointerFileName(std::int32_t selector);

// Opens the pair of the selector for reading, each only when not open.
// 312 (reported, file code 0, the selector as row) for a selector other than
// 1 or 2; 125 (reported with file code 57) when a file cannot be opened.
std::int32_t OPENBPMFILES(std::int32_t selector, std::int32_t& status);

// The label of a category code of a column (1-based, as in the matrix
// file), 20 characters, or blanks when there is none or the files fail.
void GETVALUELABEL(std::int32_t column, std::int32_t code, std::string& label, std::int32_t selector);

// Appends to the matrix file being written on `sheet` a CATEGORY record for
// every label record whose column has type "C" (upper case only) in types
// (types[column - 1]); then, unless keepOpen is 1, the EOF record, and
// closes the file (sheet becomes nullptr). Statuses: 312, 125 (from
// OPENBPMFILES), -5 (sheet not open; file code 10 + selector), 128 (write
// failed; file code 15), -7 (close failed), each reported.
std::int32_t COPYVALUELABELS(std::FILE*& sheet, const std::string& types, std::int32_t selector,
                             std::int32_t keepOpen, std::int32_t& status);

// Closes every open value-label file (kept).
void CLOSEBPMFILES();

// ---- Building a pair (READ2, and libraries that add categorical columns) ----

// Deletes the pair of the selector when present and creates both anew,
// writing 0 into pointer records 1..columns. 125 when either cannot be
// created; 312 for a bad selector (not reported: READ2 reports that itself).
std::int32_t CREATEBPMFILES(std::int32_t selector, std::int32_t columns);
// Pointer record `column` := record number where its labels begin.
bool writeValueLabelPointer(std::int32_t selector, std::int32_t column, std::int32_t record);
// Pointer records 1..columns := 0, written as one block (a seek on the
// read-write file costs a write, a seek and a read of the file each).
bool clearValueLabelPointers(std::int32_t selector, std::int32_t columns);
// Label record `record` := (column, code, label cut or padded to 20).
bool writeValueLabelRecord(std::int32_t selector, std::int32_t record, std::int32_t column, std::int32_t code,
                           const std::string& label);
// Closes the label file of the pair (the pointer file stays open).
void closeValueLabelFile(std::int32_t selector);
// Whether both files of the pair are open.
bool valueLabelFilesOpen(std::int32_t selector);

} // namespace calc
