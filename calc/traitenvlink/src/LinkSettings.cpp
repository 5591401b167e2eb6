#include "traitenvlink/TraitEnvLinkRun.h"

#include <charconv>
#include <vector>

namespace traitenvlink {

namespace {

// A whole number, blanks around it allowed.
bool readNumber(const std::string& text, std::int32_t& v) {
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return false;
    const std::size_t last = text.find_last_not_of(" \t");
    const char* begin = text.data() + first;
    const char* end = text.data() + last + 1;
    const auto r = std::from_chars(begin, end, v);
    return r.ec == std::errc() && r.ptr == end;
}

} // namespace

LinkSettings parseLinkSettings(const std::string& text) {
    LinkSettings s;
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
    if (!current.empty())
        lines.push_back(current);
    auto at = [&](std::size_t number, std::int32_t& v, std::int32_t lo, std::int32_t hi) {
        std::int32_t x = 0;
        if (number <= lines.size() && readNumber(lines[number - 1], x) && x >= lo && x <= hi)
            v = x;
    };
    at(4, s.source, 1, 2);
    at(6, s.seed, 1, 9999);
    at(8, s.runs, 1, 15999);
    at(10, s.model, 1, 6);
    at(12, s.adjustment, 1, 3);
    return s;
}

} // namespace traitenvlink
