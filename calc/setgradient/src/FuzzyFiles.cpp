/*
 * Turns the text of the three settings and list files into checked values, working on the numbered
 * lines that settingsLines returns. Settings are read leniently, each unreadable value leaving its
 * default, while the two variable lists are read strictly and stop at the first bad line. Both
 * list parsers share splitEntry for the number and name and refuseLine for the line and reason.
 * They clear their output first and fill it as they go, so after a false return it may hold the
 * entries before the bad line.
 */
#include "setgradient/FuzzyFiles.h"

#include "calc/SettingsText.h"

#include <algorithm>

namespace setgradient {

namespace {

// Splits "<number><tab><name>"; names compare after trimming blanks.
bool splitEntry(const std::string& line, std::int32_t& number, std::string& name) {
    // The split is at the first tab, so a later tab stays part of the name.
    const std::size_t tab = line.find('\t');
    if (tab == std::string::npos || !calc::readWholeNumber(line.substr(0, tab), number))
        return false;
    name = calc::trimmedBlanks(line.substr(tab + 1));
    return true;
}

// Returns false so that a parser can fill the refusal and leave in one statement.
bool refuseLine(Refusal& refusal, std::size_t line, std::string message) {
    refusal.line = static_cast<std::int64_t>(line);
    refusal.message = std::move(message);
    return false;
}

} // namespace

Settings parseSettings(const std::string& text) {
    Settings s;
    const std::vector<std::string> lines = calc::settingsLines(text);
    // Takes 1-based line numbers, as the file layout is described; a file that ends early gives
    // false before the line is indexed.
    auto value = [&](std::size_t number, std::int32_t& v) {
        return number <= lines.size() && calc::readWholeNumber(lines[number - 1], v);
    };
    if (lines.size() >= 2)
        s.distance = calc::trimmedBlanks(lines[1]);
    std::int32_t v = 0;
    if (value(4, v) && (v == 1 || v == 2))
        s.source = v;
    if (value(6, v))
        s.seed = std::clamp(v, 1, 9999);
    // Out-of-range numbers are pulled to the nearest limit, not dropped: 5 runs become 11 and
    // 20000 become 15999.
    if (value(8, v))
        s.runs = std::clamp(v, 11, 15999);
    if (value(10, v))
        s.test = v == 1;
    return s;
}

bool parseOrder(const std::string& text, const std::vector<std::string>& columns, std::int32_t& count,
                std::vector<Variable>& order, Refusal& refusal) {
    order.clear();
    const std::vector<std::string> lines = calc::settingsLines(text);
    if (lines.empty() || !calc::readWholeNumber(lines[0], count))
        return refuseLine(refusal, 1, "the number of variables in the ordination is not a whole number.");
    std::vector<bool> seen(columns.size(), false);
    for (std::size_t k = 1; k < lines.size(); ++k) {
        if (calc::trimmedBlanks(lines[k]).empty())
            continue;
        Variable v;
        if (!splitEntry(lines[k], v.column, v.name))
            return refuseLine(refusal, k + 1, "expected a column number, a tab and the column's name.");
        // The range is tested before the column is used as an index, here and into seen below.
        if (v.column < 0 || static_cast<std::size_t>(v.column) >= columns.size() ||
            calc::trimmedBlanks(columns[static_cast<std::size_t>(v.column)]) != v.name)
            return refuseLine(refusal, k + 1, "\"" + v.name + "\" is not that column of the second matrix.");
        if (seen[static_cast<std::size_t>(v.column)])
            return refuseLine(refusal, k + 1, "\"" + v.name + "\" is listed twice.");
        seen[static_cast<std::size_t>(v.column)] = true;
        order.push_back(std::move(v));
    }
    if (count < 1 || static_cast<std::size_t>(count) > order.size())
        return refuseLine(refusal, 1,
                          "the ordination asks for " + std::to_string(count) + " variables of the " +
                              std::to_string(order.size()) + " listed.");
    return true;
}

bool parseKeep(const std::string& text, const std::vector<std::string>& columns,
               std::vector<Variable>& chosen, Refusal& refusal) {
    chosen.clear();
    const std::vector<std::string> lines = calc::settingsLines(text);
    // Counts entries, not lines, so a blank line between entries does not shift the columns after
    // it.
    std::size_t column = 0;
    for (std::size_t k = 0; k < lines.size(); ++k) {
        if (calc::trimmedBlanks(lines[k]).empty())
            continue;
        Variable v;
        std::int32_t flag = 0;
        if (!splitEntry(lines[k], flag, v.name) || (flag != 0 && flag != 1))
            return refuseLine(refusal, k + 1, "expected 1 or 0, a tab and the column's name.");
        if (column >= columns.size() || calc::trimmedBlanks(columns[column]) != v.name)
            return refuseLine(refusal, k + 1,
                              "\"" + v.name + "\" is not the next column of the second matrix.");
        v.column = static_cast<std::int32_t>(column++);
        if (flag == 1)
            chosen.push_back(std::move(v));
    }
    // Extra entries are refused inside the loop, so a mismatch here means the file ended early;
    // the line given is the one after its last.
    if (column != columns.size())
        return refuseLine(refusal, lines.size() + 1,
                          "the file lists " + std::to_string(column) + " of the second matrix's " +
                              std::to_string(columns.size()) + " columns.");
    if (chosen.empty())
        return refuseLine(refusal, 1, "no variable is chosen.");
    return true;
}

} // namespace setgradient
