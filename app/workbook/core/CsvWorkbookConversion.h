// Conversion between a comma-separated text file and a one-sheet
// workbook: the runner turns the CSV outputs of calculation modules into
// the workbooks the user asked for, and any caller may turn a sheet back
// into CSV.
#pragma once

#include "workbook/core/SheetGrid.h"

#include <string>

namespace tavrel::app {

// Reads `csv` (cells at `listSeparator`, double quotes honoured, numbers
// with `decimalSeparator`) and writes it as the one sheet of the .xlsx
// `workbook`, numbers as numbers. False with `error` set on failure; an
// existing workbook is replaced only by a complete new one.
bool CsvToWorkbook(const std::string& csv, const std::string& workbook, char listSeparator,
                   char decimalSeparator, std::string& error);

// Writes the sheet as CSV with ',' between cells, quoting cells that hold
// a comma, a quote or a line break. Replaces `csv` only when complete.
bool SheetToCsv(const SheetGrid& sheet, const std::string& csv, std::string& error);

} // namespace tavrel::app
