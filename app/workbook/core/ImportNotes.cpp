#include "workbook/core/ImportNotes.h"

#include "tavrel/Cp1252.h"

#include <string_view>

namespace tavrel::app {

namespace {

void listChanges(std::string& text, const char* title, const std::vector<NameChange>& changes) {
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
    if (changes.size() > ListedNotes)
        text += "   ... and " + std::to_string(changes.size() - ListedNotes) + " more\n";
}

} // namespace

std::vector<NameChange> CutNamesOfReport(const std::string& report) {
    std::vector<NameChange> changes;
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
        if (line.find("name(s) longer than 12 characters were cut to 12.") != std::string_view::npos) {
            inList = true;
            continue;
        }
        if (!inList)
            continue;
        const std::size_t arrow = line.find("  ->  ");
        if (line.substr(0, 3) != "   " || arrow == std::string_view::npos)
            break;
        NameChange change;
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
    return changes;
}

std::string ImportNotesText(const std::string& fileName, const ImportNotes& notes) {
    const bool names = notes.names && notes.names->changedAny();
    if (!names && notes.reportedCut.empty() && notes.longRows.empty() && notes.separatorOnlyRows == 0)
        return {};
    std::string text = fileName + " was imported with these changes:\n";
    if (names) {
        listChanges(text,
                    "Names with characters that 8-bit text cannot carry:", notes.names->unconvertible());
        listChanges(text, "Names cut to 12 characters:", notes.names->cut());
    }
    listChanges(text, "Names cut to 12 characters:", notes.reportedCut);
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
    while (!text.empty() && text.back() == '\n')
        text.pop_back();
    return text;
}

} // namespace tavrel::app
