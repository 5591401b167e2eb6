/*
 * Words the messages for values the calculations cannot take, and finds such values in text. Both
 * forms of valueRefusal trim the names and meet in refusalOf, which tells NotFinite from the rest
 * and words the rest as out of range. textValueFault tidies a copy of the text, parses it with
 * std::from_chars and leaves a number that fits a double to valueFault; text that is no number
 * counts as no fault.
 */
#include "tavrel/CalculableValue.h"

#include <cctype>
#include <charconv>

namespace tavrel {

namespace {

std::string_view trimmedName(std::string_view name) {
    while (!name.empty() && (name.back() == ' ' || name.back() == '\0'))
        name.remove_suffix(1);
    while (!name.empty() && name.front() == ' ')
        name.remove_prefix(1);
    return name;
}

std::string refusalOf(ValueFault fault, std::string_view row, std::string_view column) {
    std::string text = "The value in row " + std::string(row) + ", column " + std::string(column);
    if (fault == ValueFault::NotFinite)
        return text + " is not a finite number (NaN or infinity).";
    return text + " is beyond the range of the calculations (about 3.4E+38).";
}

} // namespace

std::string valueRefusal(ValueFault fault, std::int64_t row, std::string_view columnName,
                         std::int64_t columnNumber) {
    // The column number stands in when the name is blank: a name of two blanks with number 7 gives
    // "column 7".
    columnName = trimmedName(columnName);
    const std::string column =
        columnName.empty() && columnNumber > 0 ? std::to_string(columnNumber) : std::string(columnName);
    return refusalOf(fault, std::to_string(row), column);
}

std::string valueRefusal(ValueFault fault, std::string_view rowName, std::string_view columnName) {
    return refusalOf(fault, trimmedName(rowName), trimmedName(columnName));
}

ValueFault textValueFault(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
        text.remove_suffix(1);
    // std::from_chars takes a minus sign but refuses a leading plus.
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    if (text.empty() || text.size() > 400)
        return ValueFault::None;
    std::string number(text);
    std::size_t exponent = std::string::npos;
    for (std::size_t k = 0; k < number.size(); ++k) {
        const char c = number[k];
        // std::from_chars knows no D exponent, so "1D5" is turned into "1e5" before parsing.
        if ((c == 'd' || c == 'D') && k > 0 && std::isdigit(static_cast<unsigned char>(number[k - 1]))) {
            number[k] = 'e';
            exponent = k;
        } else if ((c == 'e' || c == 'E') && exponent == std::string::npos) {
            exponent = k;
        }
    }
    double value = 0.0;
    const auto [ptr, ec] = std::from_chars(number.data(), number.data() + number.size(), value);
    if (ptr != number.data() + number.size())
        return ValueFault::None;
    if (ec == std::errc::result_out_of_range) {
        // Too large or too small for a double: the exponent's sign tells.
        const bool small =
            exponent != std::string::npos && exponent + 1 < number.size() && number[exponent + 1] == '-';
        // 1e-400 is merely tiny and passes as None; 1e400 is refused.
        return small ? ValueFault::None : ValueFault::BeyondSingle;
    }
    return ec == std::errc() ? valueFault(value) : ValueFault::None;
}

} // namespace tavrel
