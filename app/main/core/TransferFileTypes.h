// The eight file formats of File > Import and File > Export: one
// enumeration that every step of an import, an export and a data
// conversion takes, with what the commands show for each (dialog item,
// title word, help page, file filter) and the format the file-type dialog
// opens on. The options item FileType stores a type as its number
// (0 WK1 ... 7 simple workbook); StoredFileType and FileTypeOfStored are
// the only way between the two.
#pragma once

#include <cstdint>
#include <string>
#include "help/core/HelpTopics.h"
#include <string_view>

namespace tavrel::app {

enum class TransferFileType : std::uint16_t {
    Wk1 = 0,
    Compact = 1,
    Condensed = 2,
    List = 3,        // list (database)
    Csv = 4,         // comma-separated with the program's header rows
    SimpleCsv = 5,   // comma-separated, first row column names
    Excel = 6,       // workbook with the program's header rows
    SimpleExcel = 7, // workbook, first row column names
};

inline constexpr int TransferFileTypeCount = 8;

// The number the options item FileType holds for a type, and back: a
// number outside 0..7 reads as the workbook type.
std::uint16_t StoredFileType(TransferFileType type);
TransferFileType FileTypeOfStored(int stored);

// The file-type dialog lists the types the other way round: item 0 is the
// simple workbook, item 7 WK1.
int FileTypeDialogItem(TransferFileType type);
TransferFileType FileTypeOfDialogItem(int item);

// The dialog's item text of a type.
const char* FileTypeItemText(TransferFileType type);
// "Wk1", "Compact", ... as the titles use it.
const char* FileTypeKindText(TransferFileType type);
help::Topic FileTypeImportHelp(TransferFileType type);
help::Topic FileTypeExportHelp(TransferFileType type);

// The open dialog's filter of an import. Both workbook formats are read;
// .xlsx comes first unless the last import (`lastImport`) was an .xls file.
std::string FileTypeImportFilter(TransferFileType type, std::string_view lastImport);
// The save dialog's filter of an export, and the extension a name typed
// without one gets.
std::string FileTypeExportFilter(TransferFileType type);
const char* FileTypeExportExtension(TransferFileType type);

// Whether the conversion module carries out the transfer: the workbook
// and WK1 transfers (and the simple CSV import) run in the program itself.
bool ConvertedByModule(TransferFileType type, bool import);

// The type the dialog opens on: the last type, moved to the workbook type
// for a workbook file when the last type is below it, to the CSV type for a
// CSV file when the last type is below it, and to WK1 for a WK1 file.
TransferFileType FileTypePreselection(TransferFileType last, std::string_view previousFile);
// The type offered for a file that is no matrix file, opened or dropped
// into a slot: the workbook type for a workbook unless the last type is one
// of the two workbook types, likewise for a CSV file, WK1 for a WK1 file,
// else the last type.
TransferFileType ForeignFileType(TransferFileType last, std::string_view path);

// The hints of the two dialogs.
inline constexpr const char* ImportTypeHint =
    "A simple spreadsheet lacks the Tavrel header and can contain\r"
    "the variables that go into both the main and second matrices.\r"
    "Importing a simple spreadsheet adds the header rows and selects the variables.";
inline constexpr const char* ExportTypeHint = "Exporting a simple spreadsheet omits the Tavrel header rows\r"
                                              "and saves just the row and column names and the data.";

} // namespace tavrel::app
