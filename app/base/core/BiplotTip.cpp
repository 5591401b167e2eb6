#include "base/core/BiplotTip.h"

#include "tavrel/CalculableValue.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace graphs {

std::string trimmedField(const std::string& text) {
    const auto b = text.find_first_not_of(' ');
    if (b == std::string::npos)
        return {};
    return text.substr(b, text.find_last_not_of(' ') - b + 1);
}

bool parseScore(const std::string& text, float& value) {
    std::size_t b = text.find_first_not_of(' ');
    if (b == std::string::npos)
        return false;
    if (text[b] == '+')
        ++b;
    double v = 0;
    const char* last = text.data() + text.size();
    const auto res = std::from_chars(text.data() + b, last, v);
    if (res.ec != std::errc() || res.ptr != last)
        return false;
    // from_chars also reads "nan" and "inf", and a value beyond the single
    // range would become an infinity: no score a point can be placed by.
    if (!tavrel::isCalculable(v))
        return false;
    value = static_cast<float>(v);
    return true;
}

namespace {

// Columns [from, from + 12) of the line, 1-based; one number with blanks
// around it, '.' as the decimal point.
bool number(const std::string& line, std::size_t from, float& value) {
    if (line.size() < from)
        return false;
    return parseScore(trimmedField(line.substr(from - 1, 12)), value);
}

} // namespace

bool BiplotTip::parse(const std::string& line, BiplotTip& tip) {
    if (line.find_first_not_of(' ') == std::string::npos)
        return false;
    const bool older = line.find('.') == 14;
    const std::size_t nameWidth = older ? 8 : 12;
    const std::size_t first = older ? 9 : 13;
    tip = BiplotTip{};
    tip.name = trimmedField(line.substr(0, std::min(nameWidth, line.size())));
    if (!number(line, first, tip.values[0]) || !number(line, first + 12, tip.values[1]))
        return false;
    if (!number(line, first + 24, tip.values[2]))
        tip.values[2] = 0.0f;
    return true;
}

} // namespace graphs
