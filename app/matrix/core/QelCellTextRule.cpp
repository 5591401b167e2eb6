/*
 * Decides whether a cell's input is written as a number or as a text. A finite number outside the
 * header goes straight through; other input takes the text rule, which first changes the decimal
 * separator and then tries to read a number. Header positions are tested before that, so a row
 * name such as "12" stays a text.
 */
#include "matrix/core/QelCellTextRule.h"

#include "matrix/core/MatrixCellInput.h"

#include <charconv>
#include <cmath>

namespace tavrel::app {

std::string localDecimalToDot(std::string_view text, char decimalSeparator) {
    std::string s(text);
    if (decimalSeparator != '.') {
        const auto pos = s.find(decimalSeparator);
        if (pos != std::string::npos)
            s[pos] = '.';
    }
    return s;
}

bool readRealNumber(std::string_view text, double& value) {
    const auto isBlank = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    // from_chars accepts no leading '+', so it is dropped here. The second sign is tested because
    // "+-5" would otherwise read as -5.
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (!text.empty() && (text.front() == '-' || text.front() == '+'))
            return false;
    }
    if (text.empty())
        return false;
    // from_chars would also take "inf" and "nan"; a cell holding such a word
    // is a text, not a number.
    const char first = text.front() == '-' && text.size() > 1 ? text[1] : text.front();
    if (!((first >= '0' && first <= '9') || first == '.'))
        return false;
    double v = 0.0;
    const auto res = std::from_chars(text.data(), text.data() + text.size(), v);
    // "1.2.3" stops at the second dot and "1e999" is out of range; both leave `value` untouched.
    if (res.ec != std::errc() || res.ptr != text.data() + text.size() || !std::isfinite(v))
        return false;
    value = v;
    return true;
}

bool isHeaderTextCell(std::int64_t row, std::int64_t column) {
    return ((row == 0 || row == 1) && column == 1) || row == 2 || row == 3 || (row > 3 && column == 0);
}

void applyCellTextRule(std::int64_t row, std::int64_t column, std::string_view text, char decimalSeparator,
                       QelCell& out) {
    if (isHeaderTextCell(row, column)) {
        out.setText(text);
        return;
    }
    std::string s = localDecimalToDot(text, decimalSeparator);
    // With ',' as separator a lone "," has become "." by now, so it ends up empty too.
    if (s == ".")
        s.clear();
    double v = 0.0;
    if (readRealNumber(s, v))
        out.setNumber(v);
    else
        out.setText(s);
}

void applyInputCell(const MatrixInputCell& in, std::int64_t row, std::int64_t column, char decimalSeparator,
                    QelCell& out) {
    // A NaN or infinite number falls through to the cell's text.
    if (in.kind == MatrixInputCell::Kind::Number && !isHeaderTextCell(row, column) &&
        std::isfinite(in.number)) {
        out.setNumber(in.number);
        return;
    }
    applyCellTextRule(row, column, in.text, decimalSeparator, out);
}

} // namespace tavrel::app
