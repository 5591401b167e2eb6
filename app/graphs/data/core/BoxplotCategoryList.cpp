#include "graphs/data/core/BoxplotCategoryList.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>

namespace graphs {

namespace {

// The value of a category text that is a number as a whole ("17", "-2",
// "0.5", blanks around it allowed), or nothing.
std::optional<double> numericCode(const std::string& text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return std::nullopt;
    const auto last = text.find_last_not_of(' ');
    const char* begin = text.data() + first;
    const char* end = text.data() + last + 1;
    if (*begin == '+')
        ++begin;
    double value = 0;
    const auto [ptr, ec] = std::from_chars(begin, end, value);
    // "inf" and "nan" are names here, not values.
    if (ec != std::errc() || ptr != end || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// Group codes that are all numbers go by value (1, 3, 6, 17), as users read
// them; the blank category still comes first, and equal values keep the
// byte order of their texts.
bool sortByValue(std::vector<std::string>& names) {
    std::vector<std::pair<double, std::string>> keyed;
    keyed.reserve(names.size());
    for (const std::string& n : names) {
        if (n.find_first_not_of(' ') == std::string::npos) {
            keyed.emplace_back(-std::numeric_limits<double>::infinity(), n);
            continue;
        }
        const std::optional<double> v = numericCode(n);
        if (!v)
            return false;
        keyed.emplace_back(*v, n);
    }
    std::sort(keyed.begin(), keyed.end());
    for (std::size_t k = 0; k < names.size(); ++k)
        names[k] = std::move(keyed[k].second);
    return true;
}

} // namespace

bool BoxplotCategoryList::Make(const std::vector<std::string>& cells) {
    Names.clear();
    RowCategories.clear();
    std::vector<std::string> seen;
    for (const std::string& c : cells)
        if (std::find(seen.begin(), seen.end(), c) == seen.end()) {
            if (static_cast<int>(seen.size()) == kMaxBoxplotCategories)
                return false;
            seen.push_back(c);
        }
    // Texts go in byte order, whatever the locale: the same file sorts the
    // same way on every machine. Numeric codes go by value.
    std::sort(seen.begin(), seen.end());
    sortByValue(seen);
    RowCategories.reserve(cells.size());
    for (const std::string& c : cells)
        RowCategories.push_back(
            static_cast<std::int32_t>(std::find(seen.begin(), seen.end(), c) - seen.begin()));
    Names = std::move(seen);
    return true;
}

} // namespace graphs
