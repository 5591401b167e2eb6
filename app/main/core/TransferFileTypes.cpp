#include "main/core/TransferFileTypes.h"

#include "workbook/core/WorkbookFileTypes.h"

namespace tavrel::app {

namespace {

struct TypeRow {
    const char* item;
    const char* kind;
    int importHelp;
    int exportHelp;
};

constexpr TypeRow Types[TransferFileTypeCount] = {
    {"Old Tavrel wk1", "Wk1", 10023, 10023},
    {"Compact", "Compact", 10012, 1031},
    {"DECORANA/TWINSPAN Condensed", "Condensed", 10026, 10026},
    {"List (Database)", "Database", 10028, 1032},
    {"Comma-separated Values (Spreadsheet)", "Comma-delimited", 10029, 10029},
    {"Simple Comma-separated Values (Spreadsheet)", "Simple Comma-delimited", 10029, 10029},
    {"Excel Spreadsheet (with Tavrel header)", "Excel Spreadsheet", 10025, 10025},
    {"Simple Excel Spreadsheet (first row column names)", "Simple Excel Spreadsheet", 10033, 1034},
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
int FileTypeImportHelp(int type) {
    return Types[clamp(type)].importHelp;
}
int FileTypeExportHelp(int type) {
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
