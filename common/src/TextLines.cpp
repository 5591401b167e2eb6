/*
 * Cuts text into lines of their own and trims white space from both ends of a view without
 * copying.
 */
#include "tavrel/TextLines.h"

#include <cctype>

namespace tavrel {

// A final newline adds no empty line: "a\r\n\r\nb\n" gives "a", "" and "b".
std::vector<std::string> SplitLines(std::string_view text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        std::string line(text.substr(start, end - start));
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(std::move(line));
        start = end + 1;
    }
    return lines;
}

std::string_view Trimmed(std::string_view text) {
    std::size_t b = 0, e = text.size();
    // isspace is undefined for negative values other than EOF, hence the cast for bytes above
    // 0x7F.
    while (b < e && std::isspace(static_cast<unsigned char>(text[b])))
        ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(text[e - 1])))
        --e;
    return text.substr(b, e - b);
}

} // namespace tavrel
