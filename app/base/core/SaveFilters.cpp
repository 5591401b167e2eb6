/*
 * Splits a file dialog's filter text into filters and the extension each one stands for, and uses
 * these to pick a filter for a path or to complete a path. The two lists run in parallel: an index
 * returned by one method is valid in both, and an empty extension marks a filter that matches no
 * path and adds nothing.
 */
#include "base/core/SaveFilters.h"

#include <algorithm>
#include <cctype>

namespace tavrel::app {

namespace {

std::string lower(std::string_view text) {
    std::string out(text);
    // The lambda takes unsigned char because std::tolower is undefined for negative values, which
    // bytes above 127 would be where char is signed.
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

// "Comma-delimited (*.csv)" names "csv"; a filter with another pattern, or
// with more than one, names none.
std::string extensionOf(std::string_view filter) {
    // The last pair of parentheses counts, so a description may contain some of its own, as in
    // "Text (old) (*.txt)".
    const auto open = filter.rfind('(');
    const auto close = filter.rfind(')');
    if (open == std::string_view::npos || close == std::string_view::npos || close < open)
        return {};
    // For "(*.csv)" the pattern is "*.csv". A lone "*" is too short, and "*.txt *.csv" fails on
    // its blank, so both give an empty extension.
    const std::string_view pattern = filter.substr(open + 1, close - open - 1);
    if (pattern.size() < 3 || pattern.substr(0, 2) != "*." ||
        pattern.find_first_of(" *?[", 2) != std::string_view::npos)
        return {};
    return lower(pattern.substr(2));
}

} // namespace

SaveFilters::SaveFilters(std::string_view filterText) {
    std::size_t from = 0;
    for (;;) {
        const auto to = filterText.find(";;", from);
        const std::string_view one = filterText.substr(from, to == std::string_view::npos ? to : to - from);
        // Empty pieces, from empty text or a doubled separator, are skipped. Both lists grow
        // together here, which keeps their indexes matched.
        if (!one.empty()) {
            filters.emplace_back(one);
            extensions.push_back(extensionOf(one));
        }
        if (to == std::string_view::npos)
            break;
        from = to + 2;
    }
}

int SaveFilters::ofPath(std::string_view path) const {
    const auto slash = path.find_last_of('/');
    const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    const auto dot = name.find_last_of('.');
    if (dot == std::string_view::npos)
        return -1;
    const std::string ext = lower(name.substr(dot + 1));
    // The first filter with the extension wins. The test for an empty one keeps a name ending in a
    // dot, whose extension is empty, from matching a filter that names none.
    for (std::size_t i = 0; i < extensions.size(); ++i)
        if (!extensions[i].empty() && extensions[i] == ext)
            return static_cast<int>(i);
    return -1;
}

// Falls back to the first filter, and gives 0 even when there are no filters at all.
int SaveFilters::startFor(std::string_view path) const {
    const int kind = ofPath(path);
    return kind >= 0 ? kind : 0;
}

int SaveFilters::indexOf(std::string_view filter) const {
    for (std::size_t i = 0; i < filters.size(); ++i)
        if (filters[i] == filter)
            return static_cast<int>(i);
    return -1;
}

std::string SaveFilters::pathFor(std::string_view path, int chosen) const {
    std::string out(path);
    // A path that already has the extension of one of the filters stays as it is, even if another
    // filter is chosen. With "csv" chosen, "plots.v2" becomes "plots.v2.csv" if no filter names
    // "v2".
    if (out.empty() || ofPath(path) >= 0 || chosen < 0 || chosen >= static_cast<int>(extensions.size()) ||
        extensions[static_cast<std::size_t>(chosen)].empty())
        return out;
    // A name that ends in a dot takes the extension after that dot.
    if (out.back() != '.')
        out += '.';
    return out + extensions[static_cast<std::size_t>(chosen)];
}

} // namespace tavrel::app
