/*
 * Turns category codes into names: the text form trims spaces, parses an unsigned 32-bit number
 * and passes it to the numeric form, where the first entry with that code wins.
 */
#include "matrix/core/QelCategoryLookup.h"

#include <charconv>
#include <cmath>

namespace tavrel::app {

const std::string* qelCategoryName(const std::vector<QelCategory>* list, double code) {
    // The range test must precede the cast, because converting an out-of-range double is
    // undefined; 2.5, -1 and NaN give nullptr.
    if (!list || !std::isfinite(code) || code != std::trunc(code) || code < 0 || code > 4294967295.0)
        return nullptr;
    const auto c = static_cast<std::uint32_t>(code);
    for (const QelCategory& entry : *list) {
        if (entry.code == c)
            return &entry.name;
    }
    return nullptr;
}

std::string qelCategoryText(const std::vector<QelCategory>* list, std::string_view cellText) {
    if (!list)
        return std::string(cellText);
    std::string_view t = cellText;
    while (!t.empty() && t.front() == ' ')
        t.remove_prefix(1);
    while (!t.empty() && t.back() == ' ')
        t.remove_suffix(1);
    std::uint32_t code = 0;
    const auto res = std::from_chars(t.data(), t.data() + t.size(), code);
    // "12a" or "4294967296" comes back as the untrimmed cell text.
    if (t.empty() || res.ec != std::errc() || res.ptr != t.data() + t.size())
        return std::string(cellText);
    const std::string* name = qelCategoryName(list, code);
    return name ? *name : std::string(cellText);
}

} // namespace tavrel::app
