// File-type predicates by extension, sheet-size limits and the size checks
// (with their message texts) shared by the workbook, WK1 and CSV transfers
// and by the windows that write score tables to workbooks.
//
// The spreadsheet layer writes .xlsx (the 2007 and later format) and reads
// .xlsx and .xls, so the sheet limits are always those of that format:
// 1,048,576 rows and 16,384 columns.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tavrel::app {

bool IsXlsFile(std::string_view path);
bool IsXlsxFile(std::string_view path);
bool IsExcelFile(std::string_view path);
bool IsMatrixFile(std::string_view path);
bool IsCsvFile(std::string_view path);
bool IsWk1File(std::string_view path);

// The worksheet name of an export: the file name without folder and
// extension, cut to 31 characters.
std::string ShortNameWithoutExt(std::string_view path);

inline constexpr std::int64_t ExcelMaxRows = 1'048'576;
inline constexpr std::int64_t ExcelMaxColumns = 16'384;
inline constexpr std::int64_t OldExcelMaxRows = 65'536;
inline constexpr std::int64_t OldExcelMaxColumns = 256;

bool FitsOldExcelLimits(std::int64_t rows, std::int64_t columns);
// Sheet rows and columns, header rows and name column included.
bool FitsExcelLimits(std::int64_t rows, std::int64_t columns);
// "Excel maximums are ..." for a sheet beyond the limits.
std::string ExcelSizeMessage(std::string_view name, std::int64_t rows, std::int64_t columns);

// The save dialog's filter and default extension for a workbook export:
// .xlsx only, as no .xls writer is offered.
std::string ExcelSaveFilter();
std::string ExcelSaveExtensions();

// The name a workbook export writes: a name ending in ".xls" (the older
// format, which the program reads but does not write) gets ".xlsx", so that
// the file's name says what it holds; any other name is kept.
std::string XlsxExportName(std::string_view path);
// What the user is told when XlsxExportName changed a typed name.
std::string XlsxRenameMessage(std::string_view typed, std::string_view written);

// The matrix limits of an import: the messages to show (limits first,
// then "Empty dataset"), none when the size is accepted.
inline constexpr std::int64_t MaxMatrixDimension = 2'000'000;
inline constexpr std::int64_t MaxMatrixCells = 536'848'900;
std::vector<std::string> MatrixSizeMessages(std::int64_t rows, std::int64_t columns);

// WK1 rows and columns are 16-bit fields; the full layout adds four header
// rows and the name column.
inline constexpr std::int64_t Wk1MaxDataRows = 65'532;
inline constexpr std::int64_t Wk1MaxDataColumns = 65'535;
// Empty when the matrix fits a WK1 file, else the refusal text.
std::string Wk1SizeMessage(std::string_view name, std::int64_t dataRows, std::int64_t dataColumns);

} // namespace tavrel::app
