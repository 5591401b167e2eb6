/*
 * Selects rows for deletion by comparing the cells of one column, given as text, with a value.
 * IsTextFilterColumn decides whether a column is text or numeric, and the matching filter returns
 * row indices in ascending order. The two text builders turn the number of selected rows into a
 * caption or a refusal. The functions keep no state between calls.
 */
#include "modify/core/DeleteFilterRows.h"

#include "base/core/EntryChecks.h"

#include <algorithm>
#include <cctype>

namespace tavrel::app {

namespace {

// A cell as a number, written with the user's decimal separator.
bool readsAsNumber(const std::string& text, char decimal, double& value) {
    std::string t = Trim(text);
    // With a decimal comma "1,5" becomes "1.5" before parsing; a point already in the text is left
    // alone.
    if (decimal != '.')
        std::replace(t.begin(), t.end(), decimal, '.');
    return ParseWholeReal(t, value);
}

std::string upper(std::string s) {
    // The cast to unsigned char is needed because toupper is undefined for negative values other
    // than EOF, which bytes above 127 can be.
    for (char& c : s)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

} // namespace

bool IsTextFilterColumn(const std::vector<std::string>& categoryNames, char decimal) {
    double value = 0.0;
    // A column with no category names comes out as numeric, since any_of is false for an empty
    // range.
    return std::any_of(categoryNames.begin(), categoryNames.end(),
                       [&](const std::string& name) { return !readsAsNumber(name, decimal, value); });
}

std::vector<int> NumericFilterRows(const std::vector<std::string>& cells, int logic, double value,
                                   char decimal) {
    std::vector<int> rows;
    const float v = static_cast<float>(value);
    for (std::size_t i = 0; i < cells.size(); ++i) {
        double read = 0.0;
        // An unreadable cell is skipped before the comparison, so it is not selected even by "<>".
        if (!readsAsNumber(cells[i], decimal, read))
            continue;
        // Rounding both sides alike lets a cell match a value that differs only beyond single
        // precision: 16777217 rounds to 16777216, so the two count as equal.
        const float c = static_cast<float>(read);
        bool met = false;
        // The cases follow the order of NumericOperators and must change with it; an index outside
        // 0-5 selects nothing.
        switch (logic) {
        case 0:
            met = c == v;
            break;
        case 1:
            met = c < v;
            break;
        case 2:
            met = c > v;
            break;
        case 3:
            met = c <= v;
            break;
        case 4:
            met = c >= v;
            break;
        case 5:
            met = c != v;
            break;
        default:
            break;
        }
        if (met)
            rows.push_back(static_cast<int>(i));
    }
    return rows;
}

std::vector<int> TextFilterRows(const std::vector<std::string>& cells, int logic, const std::string& compare,
                                bool caseSensitive) {
    std::vector<int> rows;
    const std::string value = caseSensitive ? Trim(compare) : upper(Trim(compare));
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const bool equal = (caseSensitive ? cells[i] : upper(cells[i])) == value;
        // Logic 0 keeps equal cells and any other value keeps the differing ones. For cells "oak"
        // and "Oak" compared with "oak", case-sensitive "=" gives row 0 and "<>" row 1.
        if (equal == (logic == 0))
            rows.push_back(static_cast<int>(i));
    }
    return rows;
}

std::string RowsToDeleteText(int count, const std::string& word) {
    return std::to_string(count) + " " + word + " To Delete";
}

std::string FilterResultRefusal(int selected, int rows, const std::string& word) {
    std::string lower = word;
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // Zero is tested first, so an empty column with 0 of 0 rows reports that none met the
    // criterion.
    if (selected == 0)
        return "No " + lower + " met criterion.";
    if (selected == rows)
        return "All " + lower + " met criterion. Can not delete all " + lower + ".";
    return {};
}

} // namespace tavrel::app
