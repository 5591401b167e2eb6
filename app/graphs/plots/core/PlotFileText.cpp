/*
 * Splits a text buffer into lines, cuts fields out of them by position and turns a field into a
 * whole number, with views into the buffer instead of copies, so the buffer must outlive them.
 */
#include "graphs/plots/core/PlotFileText.h"

namespace graphs {

bool PlotFileLines::next(std::string_view& line) {
    if (pos_ >= bytes_.size())
        return false;
    const std::size_t end = bytes_.find('\n', pos_);
    const std::size_t stop = end == std::string_view::npos ? bytes_.size() : end;
    line = bytes_.substr(pos_, stop - pos_);
    if (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    if (line.size() > MaxLine)
        line = line.substr(0, MaxLine);
    // Moves past the whole line, even one cut above; a final LF yields no extra empty line.
    pos_ = end == std::string_view::npos ? bytes_.size() : end + 1;
    return true;
}

std::string_view plotFileField(std::string_view line, std::size_t first, std::size_t width) {
    if (first >= line.size())
        return {};
    return line.substr(first, width);
}

bool parsePlotFileCount(std::string_view text, std::int64_t& n, bool blanksAfter) {
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ')
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    const std::size_t digits = i;
    std::int64_t v = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
        v = v * 10 + (text[i] - '0');
    std::size_t j = i;
    if (blanksAfter)
        while (j < text.size() && text[j] == ' ')
            ++j;
    // At least one digit is required and nothing may be left over; n is untouched on failure.
    if (i == digits || j != text.size())
        return false;
    n = negative ? -v : v;
    return true;
}

} // namespace graphs
