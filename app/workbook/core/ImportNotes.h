// The message at the end of an import that changed or left out something
// on the way: names that 8-bit text cannot carry, names cut to 12
// characters (and made unique where the cut joined two), data rows longer
// than the header, rows of nothing but separators that were skipped, and
// workbook dates that became the numbers the workbook keeps for them.
#pragma once

#include "workbook/core/CsvImportText.h"
#include "workbook/core/ImportedNames.h"
#include "workbook/core/SheetGrid.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tavrel::app {

// Changed names as a list gives them: the first ones, and how many more
// there were when the list gives only the first.
struct ReportedChanges {
    std::vector<NameChange> listed;
    std::size_t unlisted = 0;
};

struct ImportNotes {
    const ImportedNames* names = nullptr;
    // Cut names as the conversion module's report lists them.
    ReportedChanges reportedCut;
    // Category names cut to what the matrix file holds (20 characters),
    // those kept apart from another category marked as made unique.
    ReportedChanges categories;
    std::vector<LongCsvRow> longRows;
    std::int64_t separatorOnlyRows = 0;
    // Cells the workbook showed as dates or times (the first of them), how
    // many there were, and whether the workbook counts from 1904.
    std::vector<SheetGrid::DateCell> dates;
    std::uint64_t dateCount = 0;
    bool date1904 = false;
    void takeDates(const SheetGrid& sheet) {
        dates = sheet.dates();
        dateCount = sheet.dateCount();
        date1904 = sheet.date1904();
    }
};

// The date (and time of day, when there is one) a workbook's serial number
// stands for: "2020-05-17", "2020-05-17 13:30", "13:30" for a time alone.
// The 1900 count has the workbook program's 29 February 1900 (serial 60).
std::string WorkbookSerialDate(double serial, bool date1904);

// Each list shows at most this many entries, then "... and N more".
inline constexpr std::size_t ListedNotes = 20;

// The names the conversion module lists in its report (RESULT.TXT,
// Windows-1252) below the first line that holds `heading`, one a line:
// "   <name>  ->  <cut>" with "  (made unique)" where an ending was added,
// and "   ... and N more" after the last listed when there were more.
// Row and column names come below CutNamesLine, categories below
// qel::CutCategoriesTitle.
inline constexpr std::string_view CutNamesLine = "name(s) longer than 12 characters were cut to 12.";
ReportedChanges ChangesListedInReport(const std::string& report, std::string_view heading);

// The message text (UTF-8), empty when there is nothing to say.
// `fileName`: the imported file's name without its folder (UTF-8).
std::string ImportNotesText(const std::string& fileName, const ImportNotes& notes);

} // namespace tavrel::app
