/*
 * Answers questions about file names and sheet sizes without keeping any state or opening a file.
 * The type predicates compare one lower-cased extension, and the export renaming builds on them.
 * The size functions compare counts with the limits in the header, and the texts for the user are
 * built from those same constants, with a carriage return between lines.
 */
#include "workbook/core/WorkbookFileTypes.h"

#include <cctype>

namespace tavrel::app {

namespace {

// Gives the extension with its dot, or an empty string when there is none. The folder part is cut
// off first so that a dot in it does not count: "/a.b/data" has no extension, while
// "/a.b/data.old.XLS" gives ".xls".
std::string lowerExtension(std::string_view path) {
    const std::size_t slash = path.find_last_of('/');
    const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    const std::size_t dot = name.rfind('.');
    if (dot == std::string_view::npos)
        return std::string();
    std::string ext(name.substr(dot));
    // tolower is undefined for negative values, which a plain char above 127 may have, hence the
    // cast to unsigned char.
    for (char& c : ext)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return ext;
}

} // namespace

bool IsXlsFile(std::string_view path) {
    return lowerExtension(path) == ".xls";
}
bool IsXlsxFile(std::string_view path) {
    return lowerExtension(path) == ".xlsx";
}
bool IsExcelFile(std::string_view path) {
    return IsXlsFile(path) || IsXlsxFile(path);
}
bool IsMatrixFile(std::string_view path) {
    return lowerExtension(path) == ".qel";
}
bool IsCsvFile(std::string_view path) {
    return lowerExtension(path) == ".csv";
}
bool IsWk1File(std::string_view path) {
    return lowerExtension(path) == ".wk1";
}

// Only the last extension goes, and it goes before the cut: "/out/my.data.qel" gives "my.data". A
// name that is all extension, such as ".qel", gives an empty string.
std::string ShortNameWithoutExt(std::string_view path) {
    const std::size_t slash = path.find_last_of('/');
    std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    const std::size_t dot = name.rfind('.');
    if (dot != std::string_view::npos)
        name = name.substr(0, dot);
    return std::string(name.substr(0, 31));
}

// The limits themselves still fit: 65,536 rows by 256 columns is accepted.
bool FitsOldExcelLimits(std::int64_t rows, std::int64_t columns) {
    return rows <= OldExcelMaxRows && columns <= OldExcelMaxColumns;
}

// The counts are those of the finished sheet, so with four header rows the largest matrix has
// 1,048,572 data rows.
bool FitsExcelLimits(std::int64_t rows, std::int64_t columns) {
    return rows <= ExcelMaxRows && columns <= ExcelMaxColumns;
}

// Only builds the text; the comparison is left to FitsExcelLimits.
std::string ExcelSizeMessage(std::string_view name, std::int64_t rows, std::int64_t columns) {
    std::string m = "Excel maximums are " + std::to_string(ExcelMaxRows) + " rows x " +
                    std::to_string(ExcelMaxColumns) + " columns\r";
    m += name;
    m += " has " + std::to_string(rows) + " rows x " + std::to_string(columns) + " columns.\r";
    m += "Can not export matrix.  Please export as csv.";
    return m;
}

std::string ExcelSaveFilter() {
    return "Microsoft Excel 2007-10 (*.xlsx)|*.xlsx";
}
std::string ExcelSaveExtensions() {
    return "xlsx";
}

std::string XlsxExportName(std::string_view path) {
    std::string name(path);
    // The added letter follows the case of the last one: "DATA.XLS" becomes "DATA.XLSX" and
    // "data.xls" becomes "data.xlsx". back() has a character to read because the extension
    // matched.
    if (IsXlsFile(path))
        name += name.back() == 'S' ? 'X' : 'x';
    return name;
}

std::string XlsxRenameMessage(std::string_view typed, std::string_view written) {
    std::string text = "Tavrel writes workbooks in the Excel 2007-10 format (.xlsx) only.\r";
    text += typed;
    text += "\rwill be saved as\r";
    text += written;
    return text;
}

std::vector<std::string> MatrixSizeMessages(std::int64_t rows, std::int64_t columns) {
    std::vector<std::string> messages;
    // The product of two values each below 2^31 fits 64 bits.
    const std::int64_t cells = rows * columns;
    // The cell limit can fail when both dimensions pass: 30,000 x 20,000 is 600,000,000 cells,
    // above 536,848,900.
    if (rows > MaxMatrixDimension || columns > MaxMatrixDimension || cells > MaxMatrixCells) {
        messages.push_back("Matrix has " + std::to_string(rows) + " rows and " + std::to_string(columns) +
                           " columns.\r" + std::to_string(cells) + " total elements.\r" +
                           "Maximum row and column value is " + std::to_string(MaxMatrixDimension) + "\r" +
                           "Maxiumm elements is " + std::to_string(MaxMatrixCells));
    }
    // Tested separately from the limits, so 3,000,000 rows by 0 columns yields both messages.
    if (rows <= 0 || columns <= 0)
        messages.push_back("Empty dataset");
    return messages;
}

// Takes data counts without headers. The largest size, 65,532 rows and 65,535 columns, becomes
// 65,536 of each in the full layout, numbered 0 to 65,535, which just fills the 16-bit fields that
// WriteWk1Matrix casts to.
std::string Wk1SizeMessage(std::string_view name, std::int64_t dataRows, std::int64_t dataColumns) {
    if (dataRows <= Wk1MaxDataRows && dataColumns <= Wk1MaxDataColumns)
        return std::string();
    std::string m = "WK1 maximums are " + std::to_string(Wk1MaxDataRows) + " data rows x " +
                    std::to_string(Wk1MaxDataColumns) + " data columns\r";
    m += name;
    m += " has " + std::to_string(dataRows) + " rows x " + std::to_string(dataColumns) + " columns.\r";
    m += "Can not export matrix.  Please export as csv.";
    return m;
}

} // namespace tavrel::app
