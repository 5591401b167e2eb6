/*
 * Turns a transfer format into its stored number, its dialog position, texts, help pages, file
 * filters and extension, and picks the format a dialog should start with. The enumerator's number
 * ties it all together: it is the stored value, the index into Types and, counted from the other
 * end, the dialog item. Numbers out of range become Excel in StoredFileType and FileTypeOfStored,
 * and the table lookups go through the former, so they stay inside the array. Choosing by file
 * goes by the IsExcelFile, IsCsvFile and IsWk1File tests.
 */
#include "main/core/TransferFileTypes.h"

#include "workbook/core/WorkbookFileTypes.h"

namespace tavrel::app {

namespace {

struct TypeRow {
    const char* item;
    const char* kind;
    help::Topic importHelp;
    help::Topic exportHelp;
};

// Rows stand in the order of the enumerators' numbers, since row() indexes by them; a new type
// needs its row at the same place.
constexpr TypeRow Types[TransferFileTypeCount] = {
    {"Old Tavrel wk1", "Wk1", help::ImportWk1, help::ImportWk1},
    {"Compact", "Compact", help::ImportCompact, help::ExportCompact},
    {"DECORANA/TWINSPAN Condensed", "Condensed", help::ImportCondensed, help::ImportCondensed},
    {"List (Database)", "Database", help::ImportDatabaseList, help::ExportDatabaseList},
    {"Comma-separated Values (Spreadsheet)", "Comma-delimited", help::ImportCsv, help::ImportCsv},
    {"Simple Comma-separated Values (Spreadsheet)", "Simple Comma-delimited", help::ImportCsv,
     help::ImportCsv},
    {"Excel Spreadsheet (with Tavrel header)", "Excel Spreadsheet", help::ImportExcel, help::ImportExcel},
    {"Simple Excel Spreadsheet (first row column names)", "Simple Excel Spreadsheet", help::ImportSimpleExcel,
     help::ExportSimpleExcel},
};

const TypeRow& row(TransferFileType type) {
    return Types[StoredFileType(type)];
}

bool isWorkbook(TransferFileType type) {
    return type == TransferFileType::Excel || type == TransferFileType::SimpleExcel;
}

bool isCsv(TransferFileType type) {
    return type == TransferFileType::Csv || type == TransferFileType::SimpleCsv;
}

constexpr const char* CsvFilter = "Comma-delimited (*.csv);;Text file (*.txt);;All files (*)";
constexpr const char* TextFilter = "Text file (*.txt);;All files (*)";

} // namespace

std::uint16_t StoredFileType(TransferFileType type) {
    const auto stored = static_cast<std::uint16_t>(type);
    // The value is unsigned, so only the upper end needs a check; FileTypeOfStored takes an int
    // and checks both.
    return stored < TransferFileTypeCount ? stored : static_cast<std::uint16_t>(TransferFileType::Excel);
}

TransferFileType FileTypeOfStored(int stored) {
    return stored < 0 || stored >= TransferFileTypeCount ? TransferFileType::Excel
                                                         : static_cast<TransferFileType>(stored);
}

int FileTypeDialogItem(TransferFileType type) {
    // Wk1 is 7 - 0 = item 7, and SimpleExcel is 7 - 7 = item 0.
    return TransferFileTypeCount - 1 - StoredFileType(type);
}

TransferFileType FileTypeOfDialogItem(int item) {
    // An item of -1, as for no selection, gives Excel.
    return item < 0 || item >= TransferFileTypeCount ? TransferFileType::Excel
                                                     : FileTypeOfStored(TransferFileTypeCount - 1 - item);
}

const char* FileTypeItemText(TransferFileType type) {
    return row(type).item;
}
const char* FileTypeKindText(TransferFileType type) {
    return row(type).kind;
}
help::Topic FileTypeImportHelp(TransferFileType type) {
    return row(type).importHelp;
}
help::Topic FileTypeExportHelp(TransferFileType type) {
    return row(type).exportHelp;
}

std::string FileTypeImportFilter(TransferFileType type, std::string_view lastImport) {
    if (type == TransferFileType::Wk1)
        return "Lotus 1-2-3 (*.wk1);;All files (*)";
    if (isCsv(type))
        return CsvFilter;
    // Both formats are offered either way; lastImport only decides which comes first.
    if (isWorkbook(type))
        return IsXlsFile(lastImport) ? "Microsoft Excel (*.xls);;Microsoft Excel 2007-10 (*.xlsx)"
                                     : "Microsoft Excel 2007-10 (*.xlsx);;Microsoft Excel (*.xls)";
    return TextFilter;
}

std::string FileTypeExportFilter(TransferFileType type) {
    if (type == TransferFileType::Wk1)
        return "Lotus 1-2-3 (*.wk1);;All files (*)";
    if (isCsv(type))
        return CsvFilter;
    // Unlike the import, an export offers .xlsx alone, in step with the extension
    // FileTypeExportExtension gives.
    if (isWorkbook(type))
        return "Microsoft Excel 2007-10 (*.xlsx)";
    return TextFilter;
}

const char* FileTypeExportExtension(TransferFileType type) {
    if (type == TransferFileType::Wk1)
        return "wk1";
    if (isCsv(type))
        return "csv";
    if (isWorkbook(type))
        return "xlsx";
    return "txt";
}

bool ConvertedByModule(TransferFileType type, bool import) {
    switch (type) {
    case TransferFileType::Wk1:
    case TransferFileType::Excel:
    case TransferFileType::SimpleExcel:
        return false;
    // The one type whose answer depends on the direction: its import runs in the program, its
    // export in the module.
    case TransferFileType::SimpleCsv:
        return !import;
    default:
        return true;
    }
}

TransferFileType FileTypePreselection(TransferFileType last, std::string_view previousFile) {
    // The round trip through the stored number turns an out-of-range type into Excel before the
    // comparisons below.
    TransferFileType type = FileTypeOfStored(StoredFileType(last));
    // The comparisons rely on the enumerators' order. SimpleExcel (7) is not below Excel (6), so a
    // user's choice of the simple kind is kept.
    if (IsExcelFile(previousFile) && type < TransferFileType::Excel)
        type = TransferFileType::Excel;
    if (IsCsvFile(previousFile) && type < TransferFileType::Csv)
        type = TransferFileType::Csv;
    if (IsWk1File(previousFile))
        type = TransferFileType::Wk1;
    return type;
}

// Differs from FileTypePreselection in testing the family, not the order. With SimpleExcel last
// and a CSV file, the preselection stays at SimpleExcel, as 7 is not below 4, while this gives
// Csv.
TransferFileType ForeignFileType(TransferFileType last, std::string_view path) {
    if (IsExcelFile(path) && !isWorkbook(last))
        return TransferFileType::Excel;
    if (IsCsvFile(path) && !isCsv(last))
        return TransferFileType::Csv;
    if (IsWk1File(path))
        return TransferFileType::Wk1;
    return last;
}

} // namespace tavrel::app
