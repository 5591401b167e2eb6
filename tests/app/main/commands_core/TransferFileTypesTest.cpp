// The one enumeration of the transfer file types: the number the options
// item FileType stores for each type, the dialog's item order, the texts,
// help pages and file filters each type shows, where each transfer runs,
// and the type the dialogs open on.
#include "main/core/TransferFileTypes.h"

#include <gtest/gtest.h>

#include <string>

namespace app = tavrel::app;
using app::TransferFileType;

namespace {

struct TypeCase {
    TransferFileType type;
    int stored;     // the options item FileType
    int dialogItem; // the file-type dialog lists the simple workbook first
    const char* item;
    const char* kind;
    help::Topic importHelp;
    help::Topic exportHelp;
    const char* importFilter; // the last import not an .xls file
    const char* exportFilter;
    const char* extension;
    bool moduleImports;
    bool moduleExports;
};

constexpr const char* Csv = "Comma-delimited (*.csv);;Text file (*.txt);;All files (*)";
constexpr const char* Text = "Text file (*.txt);;All files (*)";
constexpr const char* Wk1 = "Lotus 1-2-3 (*.wk1);;All files (*)";
constexpr const char* XlsxFirst = "Microsoft Excel 2007-10 (*.xlsx);;Microsoft Excel (*.xls)";
constexpr const char* Xlsx = "Microsoft Excel 2007-10 (*.xlsx)";

const TypeCase Cases[] = {
    {TransferFileType::Wk1, 0, 7, "Old Tavrel wk1", "Wk1", help::ImportWk1, help::ImportWk1, Wk1, Wk1, "wk1",
     false, false},
    {TransferFileType::Compact, 1, 6, "Compact", "Compact", help::ImportCompact, help::ExportCompact, Text,
     Text, "txt", true, true},
    {TransferFileType::Condensed, 2, 5, "DECORANA/TWINSPAN Condensed", "Condensed", help::ImportCondensed,
     help::ImportCondensed, Text, Text, "txt", true, true},
    {TransferFileType::List, 3, 4, "List (Database)", "Database", help::ImportDatabaseList,
     help::ExportDatabaseList, Text, Text, "txt", true, true},
    {TransferFileType::Csv, 4, 3, "Comma-separated Values (Spreadsheet)", "Comma-delimited", help::ImportCsv,
     help::ImportCsv, Csv, Csv, "csv", true, true},
    {TransferFileType::SimpleCsv, 5, 2, "Simple Comma-separated Values (Spreadsheet)",
     "Simple Comma-delimited", help::ImportCsv, help::ImportCsv, Csv, Csv, "csv", false, true},
    {TransferFileType::Excel, 6, 1, "Excel Spreadsheet (with Tavrel header)", "Excel Spreadsheet",
     help::ImportExcel, help::ImportExcel, XlsxFirst, Xlsx, "xlsx", false, false},
    {TransferFileType::SimpleExcel, 7, 0, "Simple Excel Spreadsheet (first row column names)",
     "Simple Excel Spreadsheet", help::ImportSimpleExcel, help::ExportSimpleExcel, XlsxFirst, Xlsx, "xlsx",
     false, false},
};

} // namespace

TEST(TransferFileTypes, EachTypeMapsToItsStoredNumberTextsAndFilters) {
    for (const TypeCase& c : Cases) {
        SCOPED_TRACE(c.item);
        EXPECT_EQ(app::StoredFileType(c.type), c.stored);
        EXPECT_EQ(app::FileTypeOfStored(c.stored), c.type);
        EXPECT_EQ(app::FileTypeDialogItem(c.type), c.dialogItem);
        EXPECT_EQ(app::FileTypeOfDialogItem(c.dialogItem), c.type);
        EXPECT_STREQ(app::FileTypeItemText(c.type), c.item);
        EXPECT_STREQ(app::FileTypeKindText(c.type), c.kind);
        EXPECT_EQ(app::FileTypeImportHelp(c.type), c.importHelp);
        EXPECT_EQ(app::FileTypeExportHelp(c.type), c.exportHelp);
        EXPECT_EQ(app::FileTypeImportFilter(c.type, "C:/data/plots.xlsx"), c.importFilter);
        EXPECT_EQ(app::FileTypeExportFilter(c.type), c.exportFilter);
        EXPECT_STREQ(app::FileTypeExportExtension(c.type), c.extension);
        EXPECT_EQ(app::ConvertedByModule(c.type, true), c.moduleImports);
        EXPECT_EQ(app::ConvertedByModule(c.type, false), c.moduleExports);
    }
}

TEST(TransferFileTypes, NumbersOutsideTheRangeReadAsTheWorkbookType) {
    for (int stored : {-1, 8, 9, 255, 65535})
        EXPECT_EQ(app::FileTypeOfStored(stored), TransferFileType::Excel) << stored;
    for (int item : {-1, 8})
        EXPECT_EQ(app::FileTypeOfDialogItem(item), TransferFileType::Excel) << item;
    // A value no enumerator names (a damaged setting cast in) is stored and
    // shown as the workbook type too.
    const auto damaged = static_cast<TransferFileType>(12);
    EXPECT_EQ(app::StoredFileType(damaged), 6);
    EXPECT_EQ(app::FileTypeDialogItem(damaged), 1);
    EXPECT_STREQ(app::FileTypeItemText(damaged), "Excel Spreadsheet (with Tavrel header)");
}

TEST(TransferFileTypes, AnXlsImportPutsTheOlderWorkbookFormatFirst) {
    const std::string older = "Microsoft Excel (*.xls);;Microsoft Excel 2007-10 (*.xlsx)";
    EXPECT_EQ(app::FileTypeImportFilter(TransferFileType::Excel, "D:/old/plots.XLS"), older);
    EXPECT_EQ(app::FileTypeImportFilter(TransferFileType::SimpleExcel, "plots.xls"), older);
    EXPECT_EQ(app::FileTypeImportFilter(TransferFileType::Excel, ""), XlsxFirst);
    // Only the workbook filters depend on the last import.
    EXPECT_EQ(app::FileTypeImportFilter(TransferFileType::Csv, "plots.xls"), Csv);
    EXPECT_EQ(app::FileTypeImportFilter(TransferFileType::Wk1, "plots.xls"), Wk1);
}

TEST(TransferFileTypes, TheDialogOpensOnTheLastTypeMovedByTheLastFilesKind) {
    struct Case {
        TransferFileType last;
        const char* file;
        TransferFileType expected;
    };
    const Case cases[] = {
        {TransferFileType::Compact, "", TransferFileType::Compact},
        {TransferFileType::Compact, "a.txt", TransferFileType::Compact},
        // A workbook moves a type below the workbook type up to it...
        {TransferFileType::List, "a.xlsx", TransferFileType::Excel},
        {TransferFileType::SimpleCsv, "a.xls", TransferFileType::Excel},
        // ...and leaves the simple workbook type as it is.
        {TransferFileType::SimpleExcel, "a.xlsx", TransferFileType::SimpleExcel},
        // A CSV file moves a type below the CSV type up to it only.
        {TransferFileType::Condensed, "a.csv", TransferFileType::Csv},
        {TransferFileType::SimpleCsv, "a.csv", TransferFileType::SimpleCsv},
        {TransferFileType::SimpleExcel, "a.csv", TransferFileType::SimpleExcel},
        // A WK1 file always opens on WK1.
        {TransferFileType::SimpleExcel, "a.wk1", TransferFileType::Wk1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(app::FileTypePreselection(c.last, c.file), c.expected)
            << app::StoredFileType(c.last) << " " << c.file;
}

TEST(TransferFileTypes, AForeignFileIsOfferedTheTypeOfItsExtension) {
    struct Case {
        TransferFileType last;
        const char* file;
        TransferFileType expected;
    };
    const Case cases[] = {
        {TransferFileType::Compact, "b.xlsx", TransferFileType::Excel},
        {TransferFileType::SimpleExcel, "b.xlsx", TransferFileType::SimpleExcel},
        {TransferFileType::Excel, "b.xls", TransferFileType::Excel},
        // Unlike the preselection, a CSV file moves any other type to CSV.
        {TransferFileType::SimpleExcel, "b.csv", TransferFileType::Csv},
        {TransferFileType::SimpleCsv, "b.csv", TransferFileType::SimpleCsv},
        {TransferFileType::Excel, "b.wk1", TransferFileType::Wk1},
        {TransferFileType::List, "b.txt", TransferFileType::List},
    };
    for (const Case& c : cases)
        EXPECT_EQ(app::ForeignFileType(c.last, c.file), c.expected)
            << app::StoredFileType(c.last) << " " << c.file;
}
