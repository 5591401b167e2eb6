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

constexpr TypeRow Types[TransferFileTypeCount] = {
    {"Old Tavrel wk1", "Wk1", help::ImportWk1, help::ImportWk1},
    {"Compact", "Compact", help::ImportCompact, help::ExportCompact},
    {"DECORANA/TWINSPAN Condensed", "Condensed", help::ImportCondensed, help::ImportCondensed},
    {"List (Database)", "Database", help::ImportDatabaseList, help::ExportDatabaseList},
    {"Comma-separated Values (Spreadsheet)", "Comma-delimited", help::ImportCsv, help::ImportCsv},
    {"Simple Comma-separated Values (Spreadsheet)", "Simple Comma-delimited", help::ImportCsv, help::ImportCsv},
    {"Excel Spreadsheet (with Tavrel header)", "Excel Spreadsheet", help::ImportExcel, help::ImportExcel},
    {"Simple Excel Spreadsheet (first row column names)", "Simple Excel Spreadsheet", help::ImportSimpleExcel,
     help::ExportSimpleExcel},
};

int clamp(int type) {
    return type < 0 || type >= TransferFileTypeCount ? ExcelType : type;
}

} // namespace

const char* FileTypeItemText(int type) {
    return Types[clamp(type)].item;
}
const char* FileTypeKindText(int type) {
    return Types[clamp(type)].kind;
}
help::Topic FileTypeImportHelp(int type) {
    return Types[clamp(type)].importHelp;
}
help::Topic FileTypeExportHelp(int type) {
    return Types[clamp(type)].exportHelp;
}

int FileTypePreselection(int fileType, std::string_view previousFile) {
    int type = clamp(fileType);
    if (IsExcelFile(previousFile) && type < ExcelType)
        type = ExcelType;
    if (IsCsvFile(previousFile) && type < CsvType)
        type = CsvType;
    if (IsWk1File(previousFile))
        type = Wk1Type;
    return type;
}

} // namespace tavrel::app
