#include "matrix/core/CellNumberFormat.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>

namespace tavrel::app {
namespace {

// printf's "%.*e" and "%.*f" with a '.' whatever the C library's numeric
// locale: Qt takes the desktop's language into the C library at start-up,
// and a German desktop would make printf write "1,000000", which no later
// step recognises as a number.
std::string printed(double value, std::chars_format form, int precision) {
    char buf[512];
    const std::to_chars_result r = std::to_chars(buf, buf + sizeof buf, value, form, precision);
    return r.ec == std::errc() ? std::string(buf, r.ptr) : std::string();
}

void replacePoint(std::string& text, char decimal) {
    const auto p = text.find('.');
    if (p != std::string::npos)
        text[p] = decimal;
}

void trimZeros(std::string& digits) {
    if (digits.find('.') == std::string::npos)
        return;
    while (!digits.empty() && digits.back() == '0')
        digits.pop_back();
    if (!digits.empty() && digits.back() == '.')
        digits.pop_back();
}

} // namespace

std::string FormatGeneral(double value, int precision, char decimal) {
    if (std::isnan(value))
        return "NAN";
    if (std::isinf(value))
        return value > 0 ? "INF" : "-INF";
    if (value == 0)
        return "0";
    precision = std::clamp(precision, 1, 17);
    // Round to the precision first: the exponent of the rounded value
    // decides between fixed and scientific notation.
    const std::string sci = printed(value, std::chars_format::scientific, precision - 1);
    const auto ePos = sci.find('e');
    const int exponent = std::atoi(sci.c_str() + ePos + 1);
    std::string out;
    if (exponent >= precision || exponent < -5) {
        std::string mantissa = sci.substr(0, ePos);
        trimZeros(mantissa);
        out = mantissa + (exponent < 0 ? "E-" : "E+") + std::to_string(std::abs(exponent));
    } else {
        out = printed(value, std::chars_format::fixed, std::max(0, precision - 1 - exponent));
        trimZeros(out);
    }
    replacePoint(out, decimal);
    return out;
}

std::string FormatCellValue(double value, const CellNumberFormatting& format, char decimal) {
    std::string out;
    switch (format.format) {
    case 1:
        if (!std::isfinite(value))
            return FormatGeneral(value, 7, decimal);
        out = printed(value, std::chars_format::fixed, std::clamp(format.decimals, 0, 18));
        break;
    case 2: {
        if (!std::isfinite(value))
            return FormatGeneral(value, 7, decimal);
        // Two significant digits; the exponent has at least min(decimals, 4)
        // digits and always a sign.
        const std::string sci = printed(value, std::chars_format::scientific, 1);
        const auto ePos = sci.find('e');
        const int exponent = std::atoi(sci.c_str() + ePos + 1);
        std::string digits = std::to_string(std::abs(exponent));
        const std::size_t width = static_cast<std::size_t>(std::clamp(format.decimals, 0, 4));
        if (digits.size() < width)
            digits.insert(0, width - digits.size(), '0');
        out = sci.substr(0, ePos) + (exponent < 0 ? "E-" : "E+") + digits;
        break;
    }
    default:
        return FormatGeneral(value, 7, decimal);
    }
    replacePoint(out, decimal);
    return out;
}

} // namespace tavrel::app
