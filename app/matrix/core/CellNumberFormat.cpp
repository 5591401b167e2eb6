#include "matrix/core/CellNumberFormat.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace tavrel::app {
namespace {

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
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*e", precision - 1, value);
    std::string sci(buf);
    const auto ePos = sci.find('e');
    const int exponent = std::atoi(sci.c_str() + ePos + 1);
    std::string out;
    if (exponent >= precision || exponent < -5) {
        std::string mantissa = sci.substr(0, ePos);
        trimZeros(mantissa);
        out = mantissa + (exponent < 0 ? "E-" : "E+") + std::to_string(std::abs(exponent));
    } else {
        std::snprintf(buf, sizeof buf, "%.*f", std::max(0, precision - 1 - exponent), value);
        out = buf;
        trimZeros(out);
    }
    replacePoint(out, decimal);
    return out;
}

std::string FormatCellValue(double value, const CellNumberFormatting& format, char decimal) {
    char buf[512];
    std::string out;
    switch (format.format) {
    case 1:
        if (!std::isfinite(value))
            return FormatGeneral(value, 7, decimal);
        std::snprintf(buf, sizeof buf, "%.*f", std::clamp(format.decimals, 0, 18), value);
        out = buf;
        break;
    case 2: {
        if (!std::isfinite(value))
            return FormatGeneral(value, 7, decimal);
        // Two significant digits; the exponent has at least min(decimals, 4)
        // digits and always a sign.
        std::snprintf(buf, sizeof buf, "%.1e", value);
        std::string sci(buf);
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
