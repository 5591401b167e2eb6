// Whether a report's table keeps its columns when some of its figures need
// wider fields: the table as printed with ordinary figures against the same
// table printed with wide ones, line for line and word for word; and the
// tables of the indicator species report, whose group identifiers are the
// user's and may be of any length.
#pragma once

#include <cstdlib>
#include <string>
#include <vector>

namespace testsupport {

struct WordEnd {
    std::size_t line = 0;
    int end = 0; // one past the word's last character
    std::string text;
    bool column = true; // whether its end marks a column
};

// The words of the lines: runs of non-blank characters. A word that is
// followed, one blank on, by another word of a phrase ("Number" and "of" in
// "Number of items:") does not mark a column: a heading ends where its last
// word does. Words that hold a digit and rules of '-' are no phrase's.
inline std::vector<WordEnd> wordEnds(const std::vector<std::string>& lines) {
    const auto phrase = [](const std::string& w) {
        return w.find_first_of("0123456789") == std::string::npos &&
               w.find_first_not_of('-') != std::string::npos;
    };
    std::vector<WordEnd> words;
    for (std::size_t l = 0; l < lines.size(); ++l) {
        const std::string& s = lines[l];
        for (std::size_t i = 0; i < s.size();) {
            if (s[i] == ' ') {
                ++i;
                continue;
            }
            const std::size_t start = i;
            while (i < s.size() && s[i] != ' ')
                ++i;
            WordEnd w{l, static_cast<int>(i), s.substr(start, i - start)};
            WordEnd* before = words.empty() ? nullptr : &words.back();
            if (before && before->line == l && start == static_cast<std::size_t>(before->end) + 1 &&
                phrase(before->text) && phrase(w.text))
                before->column = false;
            words.push_back(w);
        }
    }
    return words;
}

// Every two words that end in one column of the ordinary table, or within
// two columns of each other (a heading may sit a place or two beside its
// figures), must end as far apart in the wide table: a column that widens
// moves its heading, its rows and its totals together. Returns the first
// pair that does not, described, or "" when the columns hold.
inline std::string columnBreak(const std::vector<std::string>& ordinary,
                               const std::vector<std::string>& wide) {
    if (ordinary.size() != wide.size())
        return "the tables have " + std::to_string(ordinary.size()) + " and " + std::to_string(wide.size()) +
               " lines";
    const std::vector<WordEnd> a = wordEnds(ordinary), b = wordEnds(wide);
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i)
        if (a[i].line != b[i].line)
            return "line " + std::to_string(a[i].line + 1) + " has another number of words";
    if (a.size() != b.size())
        return "the tables have another number of words";
    for (std::size_t i = 0; i < a.size(); ++i)
        for (std::size_t j = i + 1; j < a.size(); ++j) {
            const int apart = a[j].end - a[i].end;
            if (a[i].column && a[j].column && std::abs(apart) <= 2 && b[j].end - b[i].end != apart)
                return "\"" + b[i].text + "\" (line " + std::to_string(b[i].line + 1) + ", ends " +
                       std::to_string(b[i].end) + ") and \"" + b[j].text + "\" (line " +
                       std::to_string(b[j].line + 1) + ", ends " + std::to_string(b[j].end) + ") were " +
                       std::to_string(apart) + " apart:\n" + [&wide] {
                           std::string t;
                           for (const std::string& l : wide)
                               t += l + "\n";
                           return t;
                       }();
        }
    return "";
}

// The tables of an indicator species report: each value table from its
// "Group" heading to its averages, and the Monte Carlo table from its first
// rule to its last.
inline std::vector<std::vector<std::string>> indicatorSpeciesTables(const std::vector<std::string>& lines) {
    std::vector<std::vector<std::string>> tables;
    const auto averagesFrom = [&lines](std::size_t i) {
        while (i < lines.size() && lines[i].rfind("         Averages", 0) != 0)
            ++i;
        return i;
    };
    for (std::size_t i = 0; i < lines.size(); ++i) {
        std::size_t first = lines.size(), last = lines.size();
        if (lines[i].find_first_not_of(' ') != std::string::npos &&
            lines[i].substr(lines[i].find_first_not_of(' ')) == "Group") {
            first = i;
            last = averagesFrom(i);
        } else if (lines[i].rfind("MONTE CARLO", 0) == 0) {
            first = i;
            while (first < lines.size() && lines[first].rfind("-", 0) != 0)
                ++first;
            last = averagesFrom(first) + 1;
        }
        if (last < lines.size()) {
            tables.emplace_back(lines.begin() + static_cast<std::ptrdiff_t>(first),
                                lines.begin() + static_cast<std::ptrdiff_t>(last) + 1);
            i = last;
        }
    }
    return tables;
}

} // namespace testsupport
