// Column-field and list-directed input. Number text is assembled without
// blanks and converted with std::from_chars, so the user's locale never
// enters.
#include "calc/FieldReader.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace calc::fmt {
namespace {

// Blanks are dropped wherever they stand, not only at the ends, so "- 1 5" becomes "-15". A field
// of blanks alone becomes the empty string, which parseReal and parseInt both read as zero.
std::string withoutBlanks(std::string_view field) {
    std::string s;
    s.reserve(field.size());
    for (char c : field)
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n')
            s.push_back(c);
    return s;
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Parses sign, digits, optional point and digits, optional exponent. With no
// point, the last d digits are decimals. The whole text must be consumed.
bool parseReal(const std::string& s, int d, double& value) {
    // A blank field is a valid zero. Returning here also guarantees at least one character for the
    // look at up[0] and s[i] below.
    if (s.empty()) {
        value = 0.0;
        return true;
    }
    {
        // NaN and infinities as the runtime libraries accept them.
        std::string up;
        for (char c : s)
            up.push_back(c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c);
        // A lone sign leaves `word` empty, matches none of the special words and is turned down
        // later because it has no digits.
        std::size_t k = (up[0] == '+' || up[0] == '-') ? 1 : 0;
        const std::string word = up.substr(k);
        if (word == "NAN") {
            value = std::numeric_limits<double>::quiet_NaN();
            return true;
        }
        if (word == "INF" || word == "INFINITY") {
            value = up[0] == '-' ? -std::numeric_limits<double>::infinity()
                                 : std::numeric_limits<double>::infinity();
            return true;
        }
    }
    std::size_t i = 0;
    bool negative = false;
    // std::from_chars accepts no leading plus, so the sign is taken off here and put back on the
    // finished value.
    if (s[i] == '+' || s[i] == '-') {
        negative = s[i] == '-';
        ++i;
    }
    std::string mantissa;
    bool point = false;
    std::size_t digits = 0;
    for (; i < s.size(); ++i) {
        const char c = s[i];
        if (isDigit(c)) {
            mantissa.push_back(c);
            ++digits;
        } else if (c == '.' && !point) {
            point = true;
            mantissa.push_back('.');
        } else {
            break;
        }
    }
    // Counting digits rather than characters lets "5." and ".5" through but refuses a lone point
    // or sign.
    if (digits == 0)
        return false;
    long exponent = 0;
    // The exponent letter may be left out when a sign is there: "1.5+3" is 1500. A letter or sign
    // with no digit after it is refused.
    if (i < s.size()) {
        const char c = s[i];
        if (c == 'E' || c == 'e' || c == 'D' || c == 'd' || c == 'Q' || c == 'q')
            ++i;
        else if (c != '+' && c != '-')
            return false;
        if (i >= s.size())
            return false;
        bool eneg = false;
        if (s[i] == '+' || s[i] == '-') {
            eneg = s[i] == '-';
            ++i;
        }
        if (i >= s.size())
            return false;
        for (; i < s.size(); ++i) {
            if (!isDigit(s[i]))
                return false;
            // Once the exponent has six digits the rest are checked but no longer added, so a long
            // run of digits cannot overflow the long.
            if (exponent < 100000)
                exponent = exponent * 10 + (s[i] - '0');
        }
        if (eneg)
            exponent = -exponent;
    }
    // Implied decimals are applied through the exponent, also when the field carries one of its
    // own. With d = 5, "12345" becomes 12345e-5 = 0.12345, and "12345E2" becomes 12345e-3 =
    // 12.345. A written point switches this off.
    if (!point && d > 0)
        exponent -= d;
    // The number is put together again because from_chars knows only the letter e, not D or Q, and
    // needs to see the exponent after the implied decimals are taken off.
    std::string text = mantissa;
    if (exponent != 0) {
        text.push_back('e');
        text.append(std::to_string(exponent));
    }
    double v = 0.0;
    const auto res = std::from_chars(text.data(), text.data() + text.size(), v);
    if (res.ec == std::errc::result_out_of_range) {
        // Underflow reads as 0; overflow as the largest magnitude.
        v = exponent < 0 ? 0.0 : std::numeric_limits<double>::infinity();
    } else if (res.ec != std::errc() || res.ptr != text.data() + text.size()) {
        return false;
    }
    value = negative ? -v : v;
    return true;
}

// Only an optional sign and digits pass, so "12.0" fails. On failure `value` keeps what it had.
bool parseInt(const std::string& s, std::int32_t& value) {
    if (s.empty()) {
        value = 0;
        return true;
    }
    std::size_t i = 0;
    bool negative = false;
    if (s[0] == '+' || s[0] == '-') {
        negative = s[0] == '-';
        i = 1;
    }
    if (i >= s.size())
        return false;
    long long v = 0;
    for (; i < s.size(); ++i) {
        if (!isDigit(s[i]))
            return false;
        v = v * 10 + (s[i] - '0');
        // The limit is one above the largest int32 so that "-2147483648" gets through; the same
        // digits without the minus are refused after the loop. Testing after each digit also keeps
        // v far from overflowing.
        if (v > 2147483648LL)
            return false;
    }
    if (negative)
        v = -v;
    if (v > std::numeric_limits<std::int32_t>::max())
        return false;
    value = static_cast<std::int32_t>(v);
    return true;
}

// Splits one list-directed record into its value texts; a null value is
// marked by `null`. Returns false on a malformed repeat count.
struct ListItem {
    std::string text;
    bool null = false;
};

// Stops at the end of the record, at a slash or once `wanted` items are held. Two separators with
// nothing between them make a null: "1,,3" gives 1, null, 3, while "1 , 3" gives just two values
// because the comma is taken together with the value before it.
bool splitList(std::string_view line, std::vector<ListItem>& items, std::size_t wanted) {
    std::size_t i = 0;
    const std::size_t n = line.size();
    bool afterComma = true; // start of record acts like a separator
    auto isBlank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (items.size() < wanted) {
        while (i < n && isBlank(line[i]))
            ++i;
        if (i >= n)
            break;
        if (line[i] == '/')
            break;
        if (line[i] == ',') {
            if (afterComma)
                items.push_back({{}, true});
            afterComma = true;
            ++i;
            continue;
        }
        std::size_t j = i;
        while (j < n && !isBlank(line[j]) && line[j] != ',' && line[j] != '/')
            ++j;
        std::string tok(line.substr(i, j - i));
        i = j;
        afterComma = false;
        // A repeat count: "3*0.5" gives three items of 0.5 and "2*" gives two nulls. The count
        // must be a positive integer.
        const std::size_t star = tok.find('*');
        if (star != std::string::npos) {
            std::int32_t r = 0;
            if (star == 0 || !parseInt(tok.substr(0, star), r) || r <= 0)
                return false;
            const std::string v = tok.substr(star + 1);
            // The bound on `wanted` keeps a huge repeat count from growing the list past what the
            // caller has room for.
            for (std::int32_t k = 0; k < r && items.size() < wanted; ++k)
                items.push_back({v, v.empty()});
        } else {
            items.push_back({tok, false});
        }
        // A following comma belongs to this value.
        while (i < n && isBlank(line[i]))
            ++i;
        if (i < n && line[i] == ',') {
            ++i;
            afterComma = true;
        }
    }
    return true;
}

} // namespace

// `first` counts from 1. Columns beyond the end of the line stay blank, so a short line reads as
// if padded, and a number taken from there is zero. A `first` below 1 gives a blank field, a width
// of zero or less an empty one.
std::string column(std::string_view line, int first, int width) {
    std::string out(static_cast<std::size_t>(width > 0 ? width : 0), ' ');
    if (first < 1 || width <= 0)
        return out;
    const std::size_t start = static_cast<std::size_t>(first - 1);
    for (std::size_t k = 0; k < out.size() && start + k < line.size(); ++k)
        out[k] = line[start + k];
    return out;
}

// A blank field succeeds with 0; a caller that must tell blank from zero has to test the field
// itself, as the graph reader does for its count.
bool readInt(std::string_view field, std::int32_t& value) {
    return parseInt(withoutBlanks(field), value);
}

bool readReal(std::string_view field, int d, double& value) {
    return parseReal(withoutBlanks(field), d, value);
}

// The size of `values` sets how many items are wanted. Nulls count in the result but leave their
// element alone: {9, 9, 9} read from "1,,3" becomes {1, 9, 3} and returns 3. On -1, elements
// before the bad item may already have been replaced.
int readList(std::string_view line, std::vector<double>& values) {
    std::vector<ListItem> items;
    if (!splitList(line, items, values.size()))
        return -1;
    int count = 0;
    for (std::size_t k = 0; k < items.size(); ++k) {
        if (!items[k].null) {
            double v = 0.0;
            if (items[k].text.empty() || !parseReal(items[k].text, 0, v))
                return -1;
            values[k] = v;
        }
        ++count;
    }
    return count;
}

// Works as the overload for reals does, but through parseInt, so an item such as "2.0" or "1E3"
// makes the whole call return -1.
int readList(std::string_view line, std::vector<std::int32_t>& values) {
    std::vector<ListItem> items;
    if (!splitList(line, items, values.size()))
        return -1;
    int count = 0;
    for (std::size_t k = 0; k < items.size(); ++k) {
        if (!items[k].null) {
            std::int32_t v = 0;
            if (items[k].text.empty() || !parseInt(items[k].text, v))
                return -1;
            values[k] = v;
        }
        ++count;
    }
    return count;
}

} // namespace calc::fmt
