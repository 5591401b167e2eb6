/*
 * Converts between numbers and text for the matrix readers and writers. parseNumber takes a field
 * as a whole or refuses it, and cellRefusal then words the message for the refused cell. In the
 * other direction, shortestText and styledText turn values into text, the latter falling back on
 * the former for styles it does not treat itself.
 */
#include "dataconvert7/NumberText.h"

#include "tavrel/CalculableValue.h"
#include "tavrel/HeldValues.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace dataconvert {

// Shares the rules of the double version, then refuses what float cannot hold: 1e300 parses but
// becomes infinite. On failure `value` is left as it was.
bool parseNumber(std::string_view text, float& value) {
    double v = 0.0;
    if (!parseNumber(text, v))
        return false;
    const float f = static_cast<float>(v);
    if (!std::isfinite(f))
        return false;
    value = f;
    return true;
}

bool parseNumber(std::string_view text, double& value) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    // from_chars accepts no leading plus sign.
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    // The length limit keeps the copy within buf.
    if (text.empty() || text.size() > 64)
        return false;
    char buf[65];
    std::size_t n = 0;
    // Exponents written with D, as Fortran does, become ones that from_chars knows: 1.5D3 reads as
    // 1500.
    for (char c : text)
        buf[n++] = (c == 'd' || c == 'D') ? 'e' : c;
    double v = 0.0;
    const auto [ptr, ec] = std::from_chars(buf, buf + n, v);
    // The end pointer refuses text after the number, such as "12abc"; the finite test refuses
    // "inf" and "nan", which from_chars accepts.
    if (ec != std::errc() || ptr != buf + n || !std::isfinite(v))
        return false;
    value = v;
    return true;
}

std::string cellRefusal(std::string_view text, std::string_view row, std::string_view column,
                        std::string otherwise) {
    // The fault found in the text takes precedence; `otherwise` serves when there is none to name.
    const tavrel::ValueFault fault = tavrel::textValueFault(text);
    return fault == tavrel::ValueFault::None ? otherwise : tavrel::valueRefusal(fault, row, column);
}

std::string shortestText(float value) {
    char buf[32];
    const auto r = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, r.ptr);
}

std::string shortestText(double value) {
    return tavrel::heldValueText(value);
}

std::string styledText(double value, int style) {
    char buf[48];
    switch (style) {
    case 0: {
        const double r = std::round(value);
        // Rounding -0.4 gives negative zero, which would print as "-0"; the comparison puts a
        // plain 0 in its place.
        std::snprintf(buf, sizeof buf, "%.0f", r == 0.0 ? 0.0 : r);
        return buf;
    }
    // Six decimals and an exponent: 1500 becomes 1.500000e+03.
    case 2: {
        // The C library prints '.' here: the libraries never set a locale.
        const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific, 6);
        return std::string(buf, res.ptr);
    }
    default:
        return shortestText(value);
    }
}

} // namespace dataconvert
