// A score file (graph file, placement scores) read two ways: by its
// 12-column fields, as the program's readers take it, and by blanks, as a
// spreadsheet or R takes it. Both must give the same figures, and every
// figure other than zero must keep three significant digits at least.
#pragma once

#include <cctype>
#include <cstddef>
#include <sstream>
#include <string>
#include <vector>

namespace testsupport {

// The significant digits of a figure's text: "0.00057" has two,
// ".570000E-03" six, "-35293.4258" nine.
inline int significantDigits(const std::string& figure) {
    int digits = 0;
    bool leading = true;
    for (char c : figure) {
        if (c == 'E' || c == 'e' || c == 'D' || c == 'd')
            break;
        if (!std::isdigit(static_cast<unsigned char>(c)))
            continue;
        if (leading && c == '0')
            continue;
        leading = false;
        ++digits;
    }
    return digits;
}

// The first item line of a score file's text whose figures read otherwise
// by blanks than by columns, or keep fewer than three significant digits;
// empty when there is none. Item lines follow the title and count lines:
// a name of 12 characters (without blanks) and 12-column fields.
inline std::string scoreLineReadTwoWays(const std::string& text) {
    std::istringstream in(text);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (++number <= 2 || line.size() <= 12)
            continue;
        std::vector<std::string> byColumns;
        for (std::size_t at = 12; at < line.size(); at += 12) {
            std::string field = line.substr(at, 12);
            field.erase(0, field.find_first_not_of(' '));
            field.erase(field.find_last_not_of(' ') + 1);
            byColumns.push_back(field);
        }
        std::istringstream blanks(line.substr(12));
        std::vector<std::string> byBlanks;
        for (std::string t; blanks >> t;)
            byBlanks.push_back(t);
        if (byBlanks != byColumns)
            return line;
        for (const std::string& figure : byBlanks) {
            const bool zero = figure.find_first_of("123456789") == std::string::npos ||
                              figure.find_first_of("123456789") > figure.find_first_of("Ee");
            if (!zero && significantDigits(figure) < 3)
                return line;
        }
    }
    return {};
}

} // namespace testsupport
