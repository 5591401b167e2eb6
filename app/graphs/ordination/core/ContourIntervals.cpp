/*
 * Validates typed contour settings by parsing the text, testing it against the surface's range and
 * handing back either the untouched text or a computed default. Both public functions share one
 * parser and one formatter, which swap the user's separator for a point and back.
 */
#include "graphs/ordination/core/ContourIntervals.h"

#include <charconv>
#include <cstdio>
#include <optional>

namespace graphs {

namespace {

// The typed text as a number (the user's separator accepted), or nothing.
std::optional<double> readContourNumber(std::string text, char decimalSep) {
    while (!text.empty() && text.front() == ' ')
        text.erase(text.begin());
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    for (char& c : text)
        if (c == decimalSep)
            c = '.';
    if (!text.empty() && text.front() == '+')
        text.erase(text.begin());
    double v = 0;
    // from_chars ignores the locale and rejects a leading plus, hence the rewriting above; the end
    // check then refuses trailing characters, as in "1.5x".
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return v;
}

std::string contourFixed(double v, int digits, char decimalSep) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*f", digits < 0 ? 0 : (digits > 15 ? 15 : digits), v);
    std::string s(buffer);
    for (char& c : s)
        if (c == '.')
            c = decimalSep;
    return s;
}

} // namespace

std::string ContourIntervalText(const std::string& text, const ContourRange& r) {
    const double span = r.hi - r.lo;
    const std::optional<double> v = readContourNumber(text, r.decimalSep);
    if (v && *v >= span / 41 && *v <= span)
        return text;
    // With lo 0, hi 10, 20 intervals and 2 digits, "0.1" lies below 10 / 41 = 0.244 and becomes 10
    // / 21, "0.48".
    return contourFixed(span / (r.intervals + 1), r.digits, r.decimalSep);
}

std::string ContourStartingPointText(const std::string& text, double interval, const ContourRange& r) {
    const std::optional<double> v = readContourNumber(text, r.decimalSep);
    if (v && *v >= r.lo - 1000 * interval && *v <= r.hi)
        return text;
    return contourFixed(r.lo + (r.hi - r.lo) / (r.intervals + 1), r.digits, r.decimalSep);
}

} // namespace graphs
