// The structure of a simple comma-separated file (and of a sheet's block),
// checked before its matrix is offered: which data field each name of the
// header line names (an empty cell above the row names, a title there, or
// R's header of one field fewer than the rows), quoted fields that hold a
// line break, and the gaps that would shift or lose data (a column without
// a name above values, a row without a name). A file that cannot give the
// right matrix is refused with its line and cell named.
#pragma once

#include "workbook/core/SimpleImport.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tavrel::app {

// The 1-based file line of each line that is not blank after trimming,
// in order: the lines RemoveBlankLines keeps.
std::vector<std::int64_t> NonBlankLineNumbers(const std::vector<std::string>& lines);

// Joins a line whose quoted field runs on past its end with the lines that
// follow, until the quote closes; the line break becomes a blank (names
// cannot hold one). `lineNumbers` goes along. False, with the line and
// cell in `problem`, when a quote stays open to the end of the file.
bool JoinQuotedLineBreaks(std::vector<std::string>& lines, std::vector<std::int64_t>& lineNumbers,
                          char separator, std::string& problem);

// The 1-based cell whose quoted field is still open at the end of `line`
// (its line break belongs to the field), 0 when every quote closes.
std::size_t OpenQuotedCell(std::string_view line, char separator);

// True when the header line names every field of the rows but the first,
// the row name, as R's write.table writes it: the header's first cell holds
// a name and every row has exactly one field more than the header.
bool IsRowNamesHeader(const std::vector<std::string>& lines, char separator);

// The variables of the file's header line (line 0), each with the field of
// the data lines it names. With `generatedNames` the file has no name
// column: header field s names data field s. Otherwise header field s
// names data field s + 1 in R's header form and field s (from 1; field 0
// is the row names' title or empty) in every other case.
std::vector<SimpleVariable> CsvFileVariables(const std::vector<std::string>& lines, char separator,
                                             bool generatedNames);

// The first fault that would misalign the matrix, as "Line L, cell C: ...",
// empty when there is none: a header cell without a name above data lines
// that hold values in its column, or (names read from the file) a data
// line whose row name is empty. `lineNumbers` gives each line's file line.
std::string CsvStructureProblem(const std::vector<std::string>& lines,
                                const std::vector<std::int64_t>& lineNumbers, char separator,
                                bool generatedNames);

// The first gap of a sheet's block that would lose or misplace data, as
// "Line L, cell C: ..." with the sheet's own row and column numbers, empty
// when there is none: a column of the block without a name of its own
// above values (a name cell merged over two columns leaves the second
// without one), or, with names read from the sheet, a data row without a
// name (a merged name cell). Lines are kept lines: the names line
// `headerLine`, the data lines `firstDataLine`..`lastDataLine`, the block's
// columns `firstColumn`..`lastColumn` besides the row names' column.
std::string SheetBlockProblem(const std::vector<std::string>& lines,
                              const std::vector<std::int64_t>& sheetRows, std::int64_t headerLine,
                              std::int64_t firstDataLine, std::int64_t lastDataLine, std::int32_t firstColumn,
                              std::int32_t lastColumn, bool generatedNames, std::int32_t rowNamesColumn);

// True when there are names and every one reads as a number: the line
// taken for the names is most likely a data row.
bool AllNamesAreNumbers(const std::vector<SimpleVariable>& variables);

// The warning asked before such names are used (UTF-8): `where` says
// which line or row holds them ("line 1", "row 2").
std::string NumberNamesQuestion(const std::vector<SimpleVariable>& variables, const std::string& where);

} // namespace tavrel::app
