/*
 * Splits settings text into lines and reads whole numbers out of text, ignoring carriage returns
 * and surrounding blanks.
 */
#include "calc/SettingsText.h"

#include <charconv>

namespace calc {

std::vector<std::string> settingsLines(const std::string& text) {
    std::vector<std::string> lines;
    std::string current;
    for (char c : text) {
        if (c == '\n') {
            lines.push_back(current);
            current.clear();
        } else if (c != '\r') {
            current.push_back(c);
        }
    }
    // A last line without a newline still counts, and a closing newline adds no empty line.
    if (!current.empty())
        lines.push_back(current);
    return lines;
}

std::string trimmedBlanks(const std::string& s) {
    const std::size_t first = s.find_first_not_of(" \t");
    if (first == std::string::npos)
        return {};
    return s.substr(first, s.find_last_not_of(" \t") - first + 1);
}

bool readWholeNumber(const std::string& text, std::int32_t& v) {
    const std::string t = trimmedBlanks(text);
    if (t.empty())
        return false;
    std::int32_t x = 0;
    const auto r = std::from_chars(t.data(), t.data() + t.size(), x);
    // All of the trimmed text must be used, so "12x" fails and v keeps its value.
    if (r.ec != std::errc() || r.ptr != t.data() + t.size())
        return false;
    v = x;
    return true;
}

} // namespace calc
