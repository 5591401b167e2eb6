// The eight file formats of File > Import and File > Export, numbered as
// the options item FileType holds them (0 WK1 ... 7 simple workbook), with
// what the commands show for each, and the format the file-type dialog
// opens on.
#pragma once

#include <string>
#include "help/core/HelpTopics.h"
#include <string_view>

namespace tavrel::app {

enum TransferFileType : int {
    Wk1Type = 0,
    CompactType = 1,
    CondensedType = 2,
    DatabaseType = 3,
    CsvType = 4,
    SimpleCsvType = 5,
    ExcelType = 6,
    SimpleExcelType = 7,
};

inline constexpr int TransferFileTypeCount = 8;

// The dialog's item of a type (the list runs the other way: item 7 - type).
const char* FileTypeItemText(int type);
// "Wk1", "Compact", ... as the titles use it.
const char* FileTypeKindText(int type);
help::Topic FileTypeImportHelp(int type);
help::Topic FileTypeExportHelp(int type);

// The type the dialog opens on: the last FileType, moved to the workbook
// type for a workbook file when FileType is below 6, to the CSV type for a
// CSV file when FileType is below 4, and to WK1 for a WK1 file.
int FileTypePreselection(int fileType, std::string_view previousFile);

// The hints of the two dialogs.
inline constexpr const char* ImportTypeHint =
    "A simple spreadsheet lacks the Tavrel header and can contain\r"
    "the variables that go into both the main and second matrices.\r"
    "Importing a simple spreadsheet adds the header rows and selects the variables.";
inline constexpr const char* ExportTypeHint = "Exporting a simple spreadsheet omits the Tavrel header rows\r"
                                              "and saves just the row and column names and the data.";

} // namespace tavrel::app
