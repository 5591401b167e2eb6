/*
 * Checks typed numbers, words the refusals and limits shown to the user, and filters keys. The
 * checks share one path: Trim the text, give a trailing decimal separator its zero where reals are
 * read, turn the local separator into '.', drop one leading '+', then read with from_chars and
 * demand that nothing is left over. The C library's locale therefore plays no part in reading the
 * digits. Formatting goes the other way and puts the caller's separators in last.
 */
#include "base/core/EntryChecks.h"

#include "base/core/FileUtils.h"
#include "tavrel/CalculableValue.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <system_error>

namespace tavrel::app {
namespace {

// Takes an unsigned char because std::isspace is undefined for the negative values that a plain
// char can hold for accented letters.
bool isBlank(unsigned char c) {
    return std::isspace(c) != 0;
}

// Text without one leading '+', which from_chars does not take.
std::string_view withoutPlus(std::string_view text) {
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    return text;
}

} // namespace

// For a text of blanks only, the first loop brings `b` up to `e`, the second does not run and the
// result is empty.
std::string Trim(std::string_view text) {
    std::size_t b = 0, e = text.size();
    while (b < e && isBlank(static_cast<unsigned char>(text[b])))
        ++b;
    while (e > b && isBlank(static_cast<unsigned char>(text[e - 1])))
        --e;
    return std::string(text.substr(b, e - b));
}

// Trims and drops the '+' itself, but expects '.' as the decimal point, so callers convert a local
// separator first.
bool ParseWholeReal(std::string_view text, double& value) {
    const std::string trimmed = Trim(text);
    std::string_view s = withoutPlus(trimmed);
    if (s.empty())
        return false;
    // from_chars also reads "inf" and "nan", which are no entries a person
    // types as numbers.
    for (char c : s)
        if (std::isalpha(static_cast<unsigned char>(c)) && c != 'e' && c != 'E')
            return false;
    // Both tests are needed: from_chars reports success for "12 3" too, but stops at the blank, so
    // `end` shows the leftover.
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    return ec == std::errc() && end == s.data() + s.size();
}

// With ',' as the separator, "5," becomes "5,0" and then "5.0" and is judged as 5. The reading is
// done here rather than by ParseWholeReal because a number too large for a double must be told
// apart from a text that is no number.
std::string TypedCellRefusal(std::string_view text, char decimal, std::int64_t dataRow,
                             std::string_view columnName) {
    std::string t = Trim(text);
    if (t.empty())
        return {};
    // Kept before the text is altered, so that the message quotes what the user typed.
    const std::string typed = t;
    if (t.back() == decimal && t.size() > 1)
        t += '0';
    t = LocalDecimalToDot(t, decimal);
    std::string_view s = withoutPlus(t);
    bool number = !s.empty() && !(s.size() == 1 && s[0] == '.');
    for (char c : s)
        if (std::isalpha(static_cast<unsigned char>(c)) && c != 'e' && c != 'E')
            number = false;
    double value = 0;
    if (number) {
        const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
        // When the result is out of range, `end` still stands behind the number, so leftover text
        // is caught first and 1e999 goes on as a number that is too large.
        if (end != s.data() + s.size() || (ec != std::errc() && ec != std::errc::result_out_of_range))
            number = false;
        else if (ec == std::errc::result_out_of_range)
            value = std::numeric_limits<double>::infinity(); // beyond what a double holds, let alone a single
    }
    if (!number)
        return "The value in row " + std::to_string(dataRow) + ", column " + Trim(columnName) +
               " is not a number: " + typed;
    const tavrel::ValueFault fault = tavrel::valueFault(value);
    if (fault == tavrel::ValueFault::None)
        return {};
    // An overflow is beyond the single range, not NaN.
    return tavrel::valueRefusal(std::isinf(value) ? tavrel::ValueFault::BeyondSingle : fault, dataRow,
                                columnName);
}

// Only the first decimal separator is converted, so with '.' as the separator "1,234" keeps its
// comma and fails: grouped thousands are not accepted here.
bool IsRealEntryValid(std::string_view text, bool blankAllowed, float minimum, float maximum, char decimal) {
    std::string t = Trim(text);
    if (t.empty())
        return blankAllowed;
    if (t.size() == 1 && t[0] == decimal)
        return false;
    if (t.back() == decimal)
        t += '0';
    t = LocalDecimalToDot(t, decimal);
    double value = 0;
    if (!ParseWholeReal(t, value))
        return false;
    // The entry is held in single precision, so its range is tested there:
    // 1.0000001 rounds to the single just above 1 and fails a maximum of 1.
    const float single = static_cast<float>(value);
    if (std::isnan(single))
        return false;
    return single >= minimum && single <= maximum;
}

bool IsIntegerEntryValid(std::string_view text, long long minimum, long long maximum, bool blankAllowed,
                         char decimal) {
    // A fraction is refused even when it is zero: "3,0" becomes "3.0", and reading stops at the
    // point with text left over. A lone '+' leaves nothing to read and fails as well.
    const std::string t = LocalDecimalToDot(Trim(text), decimal);
    if (t.empty())
        return blankAllowed;
    std::string_view s = withoutPlus(t);
    long long value = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (s.empty() || ec != std::errc() || end != s.data() + s.size())
        return false;
    return value >= minimum && value <= maximum;
}

// Builds plain digits with '.' first and groups them afterwards: 1234567.5 gives "1234567.500000",
// then "1234567.5", and with ',' as the group separator "1,234,567.5".
std::string FormatGroupedReal(float value, const NumberSeparators& seps) {
    char buf[512];
    // The single's exact value with up to six decimals. Beyond 15 integer
    // digits the exact binary value would show noise digits, so the shortest
    // form that reads back as the same single is shown there.
    std::string text;
    if (std::fabs(value) >= 1e15f) {
        // Shortest scientific digits, widened with zeros: 3.4E38 shows as
        // 340,000,... rather than the single's exact binary value.
        const auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
        // For 3.4E38 the text is "3.4e+38": the digits are "34" and the exponent 38, so 37 zeros
        // are added to make 39 digits.
        const std::string sci(buf, r.ptr);
        const auto e = sci.find('e');
        std::string digits;
        for (std::size_t i = 0; i < e; ++i)
            if (std::isdigit(static_cast<unsigned char>(sci[i])))
                digits += sci[i];
        const int exponent = std::atoi(sci.c_str() + e + 1);
        if (static_cast<int>(digits.size()) < exponent + 1)
            digits.append(static_cast<std::size_t>(exponent + 1) - digits.size(), '0');
        text = (sci[0] == '-' ? "-" : "") + digits;
    } else {
        const auto r =
            std::to_chars(buf, buf + sizeof buf, static_cast<double>(value), std::chars_format::fixed, 6);
        text.assign(buf, r.ptr);
        // The fixed form has six decimals, so this loop stops at the point at the latest and zeros
        // of the whole part stay: "100.000000" becomes "100." and then "100".
        while (text.back() == '0')
            text.pop_back();
        if (text.back() == '.')
            text.pop_back();
    }
    std::string sign;
    if (!text.empty() && text.front() == '-') {
        sign = "-";
        text.erase(0, 1);
    }
    // A tiny negative value such as -0.0000001 rounds to "-0.000000" and would otherwise show as
    // "-0".
    if (text == "0" || text.empty())
        sign.clear();
    const auto point = text.find('.');
    std::string intPart = text.substr(0, point);
    std::string fraction = point == std::string::npos ? std::string() : text.substr(point + 1);
    std::string grouped;
    for (std::size_t i = 0; i < intPart.size(); ++i) {
        // A separator goes in where the digits still to come are a multiple of three: in "1234567"
        // before the 2 and the 5, with 6 and 3 digits left.
        if (i > 0 && (intPart.size() - i) % 3 == 0)
            grouped += seps.group;
        grouped += intPart[i];
    }
    if (!fraction.empty()) {
        grouped += seps.decimal;
        grouped += fraction;
    }
    return sign + grouped;
}

std::string RealRangeMessage(float minimum, float maximum, const NumberSeparators& seps) {
    return "Value not in the range\r\r" + FormatGroupedReal(minimum, seps) + " to " +
           FormatGroupedReal(maximum, seps);
}

std::string IntegerRangeMessage(long long minimum, long long maximum) {
    return "Value not in the range\r\r" + std::to_string(minimum) + " to " + std::to_string(maximum);
}

// Judges one character without its neighbours, so "1e-" can be typed; the entry checks must still
// run on the finished text.
bool IsNumericKey(char key, char decimal) {
    return key == 8 || key == '+' || key == '-' || (key >= '0' && key <= '9') || key == 'E' || key == 'e' ||
           key == decimal;
}

bool IsDigitKey(char key) {
    return key == 8 || (key >= '0' && key <= '9');
}

// The ranges are plain ASCII, so accented letters are refused in any locale.
bool IsLetterKey(char key) {
    return key == 8 || (key >= 'A' && key <= 'Z') || (key >= 'a' && key <= 'z');
}

} // namespace tavrel::app
