/*
 * Tells from the form of number texts whether comma or point is their decimal mark. MarkOf tries
 * parse with the two marks in either role, MarkCounts sums its verdicts over many fields, and
 * decimal() then picks one mark for them. CommaNumberToDot rewrites a single comma-style number
 * with a point, using the same parse.
 */
#include "tavrel/DecimalMarks.h"

namespace tavrel::decimals {

namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

std::string_view blanksTrimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

std::size_t digitsAt(std::string_view s, std::size_t i) {
    std::size_t n = 0;
    while (i + n < s.size() && isDigit(s[i + n]))
        ++n;
    return n;
}

// The parts of a number: sign, integer part with its group marks, one
// decimal mark with its fraction, an exponent. `group` is the mark that
// may group thousands, `decimal` the other one.
struct Parsed {
    bool ok = false;
    bool grouped = false;  // the integer part holds group marks
    bool fraction = false; // a decimal mark with digits after it
    std::size_t fractionDigits = 0;
    bool leadingZero = false;
};

// Reads as far as the pattern goes; ok is set just when that reaches the end of the text. The
// early returns leave ok false though other members may be set, so ok must be tested first.
Parsed parse(std::string_view s, char group, char decimal) {
    Parsed p;
    std::size_t i = 0;
    if (i < s.size() && (s[i] == '-' || s[i] == '+'))
        ++i;
    const std::size_t first = digitsAt(s, i);
    p.leadingZero = first > 0 && s[i] == '0';
    i += first;
    // Groups need one to three digits in front and exactly three after each mark: "1.234,5" passes
    // with the point as group mark, "1234.567" does not.
    if (first > 0 && first <= 3) {
        while (i < s.size() && s[i] == group && digitsAt(s, i + 1) == 3) {
            p.grouped = true;
            i += 4;
        }
    }
    if (i < s.size() && s[i] == decimal) {
        const std::size_t f = digitsAt(s, i + 1);
        if (f == 0)
            return p;
        p.fraction = true;
        p.fractionDigits = f;
        i += 1 + f;
    } else if (first == 0) {
        return p;
    }
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        std::size_t j = i + 1;
        if (j < s.size() && (s[j] == '-' || s[j] == '+'))
            ++j;
        const std::size_t e = digitsAt(s, j);
        if (e == 0)
            return p;
        i = j + e;
    }
    p.ok = i == s.size();
    return p;
}

} // namespace

Mark MarkOf(std::string_view field) {
    const std::string_view s = blanksTrimmed(field);
    if (s.find(',') != std::string_view::npos) {
        // With a comma present, the decimal comma is tried first, so "1,234" counts as Comma.
        // "1,234.5" fails there and counts as Point; "1,234,567" can only be grouped by commas,
        // has no fraction and gives None.
        const Parsed comma = parse(s, '.', ',');
        if (comma.ok && comma.fraction)
            return Mark::Comma;
        const Parsed point = parse(s, ',', '.');
        return point.ok && point.fraction ? Mark::Point : Mark::None;
    }
    if (s.find('.') == std::string_view::npos)
        return Mark::None;
    const Parsed comma = parse(s, '.', ',');
    // "1.500" or "12.000.000": thousands grouped by points, or (one point)
    // a decimal point before three digits. A leading zero ("0.125") is no
    // thousands group.
    if (comma.ok && comma.grouped && !comma.leadingZero)
        return Mark::Grouped;
    const Parsed point = parse(s, ',', '.');
    return point.ok && point.fraction ? Mark::Point : Mark::None;
}

void MarkCounts::add(std::string_view field) {
    switch (MarkOf(field)) {
    case Mark::Comma:
        ++commas;
        break;
    case Mark::Point:
        ++points;
        break;
    case Mark::Grouped:
        ++grouped;
        break;
    case Mark::None:
        break;
    }
}

// One clear point outweighs any number of commas. Grouped fields are ambiguous and do not decide,
// so with them alone the fallback holds.
char MarkCounts::decimal(char fallback) const {
    if (commas > 0 && points == 0)
        return ',';
    if (points > 0)
        return '.';
    return fallback;
}

// "1.234,5" becomes "1234.5" and "1.500" becomes "1500", but "0.125" is refused. out is written
// just on success, and last, so field may be a view of out.
bool CommaNumberToDot(std::string_view field, std::string& out) {
    const std::string_view s = blanksTrimmed(field);
    const Parsed p = parse(s, '.', ',');
    if (!p.ok || (p.grouped && p.leadingZero))
        return false;
    std::string dotted;
    dotted.reserve(s.size());
    bool inExponent = false;
    for (const char c : s) {
        if (c == 'e' || c == 'E')
            inExponent = true;
        if (c == '.' && !inExponent)
            continue;
        dotted += c == ',' ? '.' : c;
    }
    out = std::move(dotted);
    return true;
}

} // namespace tavrel::decimals
