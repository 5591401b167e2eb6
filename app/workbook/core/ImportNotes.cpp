/*
 * Builds the closing message of an import from the changes gathered on the way.
 * ChangesListedInReport recovers name changes from a report's text, and ImportNotesText joins such
 * lists with the changes in ImportedNames, the long rows, the skipped rows and the dates. Dates
 * pass through WorkbookSerialDate, which turns a serial number into calendar text with the help of
 * civilFromDays. Text taken from 8-bit sources is converted to UTF-8 before it enters the message.
 */
#include "workbook/core/ImportNotes.h"

#include "matrix/core/CellReference.h"
#include "tavrel/CategoryList.h"
#include "tavrel/Cp1252.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

#include <string_view>

namespace tavrel::app {

namespace {

// `unlisted`: changes beyond those given (a report lists only the first).
void listChanges(std::string& text, std::string_view title, const std::vector<NameChange>& changes,
                 std::size_t unlisted = 0) {
    // An empty list adds not even its title, so callers can pass every list without checking it
    // first.
    if (changes.empty())
        return;
    text += "\n";
    text += title;
    text += "\n";
    for (std::size_t i = 0; i < changes.size() && i < ListedNotes; ++i) {
        text += "   " + changes[i].original + "  ->  " + changes[i].became;
        if (changes[i].madeUnique)
            text += "  (made unique)";
        text += "\n";
    }
    // Counts both what the loop left out and what the source never listed: 25 changes with 3
    // unlisted show 20 lines and "... and 8 more".
    const std::size_t more = changes.size() - std::min(changes.size(), ListedNotes) + unlisted;
    if (more > 0)
        text += "   ... and " + std::to_string(more) + " more\n";
}

// The civil date of a day count from 1970-01-01 (the proleptic Gregorian
// calendar; H. Hinnant's days_from_civil inverse).
void civilFromDays(std::int64_t z, std::int64_t& y, unsigned& m, unsigned& d) {
    // Moves the origin to 0000-03-01, so that a leap day falls at the end of a counted year. For
    // 18399 this gives 737867, then era 5, doe 7382, yoe 20, doy 77 and mp 2, which is 2020-05-17.
    z += 719468;
    // An era is 400 years, or 146097 days. Division truncates toward zero, so a negative z is
    // lowered first to get the floor and keep doe within 0 to 146096.
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const auto doe = static_cast<unsigned>(z - era * 146097);
    // The corrections take out the leap days passed so far, so that dividing by 365 cannot run
    // into the next year on the last day of a leap year.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    y = static_cast<std::int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // Months count from March as 0, so 10 and 11 are January and February, which belong to the
    // next calendar year.
    const unsigned mp = (5 * doy + 2) / 153;
    d = doy - (153 * mp + 2) / 5 + 1;
    m = mp < 10 ? mp + 3 : mp - 9;
    y += m <= 2 ? 1 : 0;
}

} // namespace

// Splits the serial into whole days and minutes of the day, then maps the days to a civil date.
// 43968.5625 in the 1900 count gives day 43968 and 810 minutes, hence "2020-05-17 13:30".
// Negative, non-finite and too large serials give an empty string.
std::string WorkbookSerialDate(double serial, bool date1904) {
    if (!std::isfinite(serial) || serial < 0 || serial > 2958466.0)
        return {};
    auto days = static_cast<std::int64_t>(std::floor(serial));
    auto minutes = static_cast<std::int64_t>(std::llround((serial - static_cast<double>(days)) * 1440.0));
    // Rounding can reach a full day: a fraction of 0.9999 makes 1439.856 minutes, which round to
    // 1440 and must become 00:00 of the next day, not "24:00".
    if (minutes >= 1440) {
        ++days;
        minutes -= 1440;
    }
    char time[32];
    std::snprintf(time, sizeof time, "%02d:%02d", static_cast<int>(minutes / 60),
                  static_cast<int>(minutes % 60));
    // Day 0 is no date in the 1900 count, so 0.5625 is just "13:30"; in the 1904 count it is a
    // real day and goes on below.
    if (days == 0 && !date1904)
        return time;
    char date[64];
    if (!date1904 && days == 60) {
        std::snprintf(date, sizeof date, "1900-02-29");
    } else {
        // Day 1 of the 1900 count is 1900-01-01 (25,567 days before 1970,
        // one more from 1 March 1900 for the day that never was); day 0 of
        // the 1904 count is 1904-01-01.
        const std::int64_t unixDays = date1904 ? days - 24107 : days - (days > 60 ? 25569 : 25568);
        std::int64_t y = 0;
        unsigned m = 0, d = 0;
        civilFromDays(unixDays, y, m, d);
        std::snprintf(date, sizeof date, "%04lld-%02u-%02u", static_cast<long long>(y), m, d);
    }
    return minutes == 0 ? std::string(date) : std::string(date) + " " + time;
}

// Scans line by line in two states: before the heading everything is skipped, after it each line
// must be an entry. The first line of another shape, a blank one included, ends the list. A report
// without the heading gives an empty result.
ReportedChanges ChangesListedInReport(const std::string& report, std::string_view heading) {
    ReportedChanges found;
    std::vector<NameChange>& changes = found.listed;
    bool inList = false;
    std::size_t start = 0;
    while (start < report.size()) {
        std::size_t end = report.find('\n', start);
        if (end == std::string::npos)
            end = report.size();
        std::string_view line(report.data() + start, end - start);
        start = end + 1;
        while (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (!inList && line.find(heading) != std::string_view::npos) {
            inList = true;
            continue;
        }
        if (!inList)
            continue;
        constexpr std::string_view More = "   ... and ";
        // This test has to come before the arrow test, which would end the list without reading
        // the count. If no number follows, unlisted stays 0.
        if (line.substr(0, More.size()) == More) {
            std::from_chars(line.data() + More.size(), line.data() + line.size(), found.unlisted);
            break;
        }
        const std::size_t arrow = line.find("  ->  ");
        if (line.substr(0, 3) != "   " || arrow == std::string_view::npos)
            break;
        NameChange change;
        // In "   Population 2020  ->  Population 2" the arrow is at 18, so the original is the 15
        // characters from 3 and the new name starts at 24, past the 6 characters of the arrow.
        change.original = cp1252::toUtf8(line.substr(3, arrow - 3));
        std::string_view after = line.substr(arrow + 6);
        constexpr std::string_view Unique = "  (made unique)";
        if (after.size() >= Unique.size() && after.substr(after.size() - Unique.size()) == Unique) {
            change.madeUnique = true;
            after.remove_suffix(Unique.size());
        }
        change.became = cp1252::toUtf8(after);
        changes.push_back(std::move(change));
    }
    return found;
}

std::string ImportNotesText(const std::string& fileName, const ImportNotes& notes) {
    const bool names = notes.names && notes.names->changedAny();
    // Each kind of note that can add text below has to be tested here too, or a message with only
    // that kind would be lost.
    if (!names && notes.reportedCut.listed.empty() && notes.categories.listed.empty() &&
        notes.longRows.empty() && notes.separatorOnlyRows == 0 && notes.dateCount == 0)
        return {};
    std::string text = fileName + " was imported with these changes:\n";
    if (names) {
        listChanges(text,
                    "Names with characters that 8-bit text cannot carry:", notes.names->unconvertible());
        listChanges(text, "Names cut to 12 characters:", notes.names->cut());
    }
    listChanges(text, "Names cut to 12 characters:", notes.reportedCut.listed, notes.reportedCut.unlisted);
    listChanges(text, qel::CutCategoriesTitle, notes.categories.listed, notes.categories.unlisted);
    if (!notes.longRows.empty()) {
        text += "\nRows with more values than there are columns (the values beyond the last column were "
                "not imported):\n";
        for (std::size_t i = 0; i < notes.longRows.size() && i < ListedNotes; ++i) {
            const LongCsvRow& r = notes.longRows[i];
            text += "   Row " + std::to_string(r.row);
            if (!r.name.empty())
                text += " (" + cp1252::toUtf8(r.name) + ")";
            text += " has " + std::to_string(r.values) + " values for " + std::to_string(r.columns) +
                    " columns\n";
        }
        if (notes.longRows.size() > ListedNotes)
            text += "   ... and " + std::to_string(notes.longRows.size() - ListedNotes) + " more\n";
    }
    if (notes.separatorOnlyRows > 0)
        text += "\n" + std::to_string(notes.separatorOnlyRows) +
                (notes.separatorOnlyRows == 1 ? " row" : " rows") + " holding nothing but separators " +
                (notes.separatorOnlyRows == 1 ? "was" : "were") + " skipped.\n";
    if (notes.dateCount > 0) {
        text += std::string("\nDates and times became the numbers the workbook keeps for them (days counted "
                            "from ") +
                (notes.date1904 ? "1904" : "1900") + "):\n";
        for (std::size_t i = 0; i < notes.dates.size() && i < ListedNotes; ++i) {
            const SheetGrid::DateCell& c = notes.dates[i];
            char number[32];
            std::snprintf(number, sizeof number, "%.15g", c.serial);
            text += "   " +
                    CellReference(static_cast<std::int32_t>(c.column), static_cast<std::int32_t>(c.row)) +
                    ": " + WorkbookSerialDate(c.serial, notes.date1904) + "  ->  " + number + "\n";
        }
        // The total comes from dateCount because dates holds only the first cells: 35 dates show
        // 20 lines and "... and 15 more".
        if (notes.dateCount > ListedNotes)
            text += "   ... and " + std::to_string(notes.dateCount - ListedNotes) + " more\n";
    }
    while (!text.empty() && text.back() == '\n')
        text.pop_back();
    return text;
}

} // namespace tavrel::app
