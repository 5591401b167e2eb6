#include "calc/CsvWriter.h"

#include "calc/EntryFrame.h"
#include "calc/ErrorReport.h"
#include "calc/FieldFormat.h"
#include "calc/ValueLabels.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace calc {

namespace {

constexpr size_t NAME_BYTES = 12;

// The significant digits a single-precision figure holds.
constexpr int SingleDigits = 7;

void placeAt(int32_t& position, std::string& line, std::string_view text) {
    line.resize(position > 0 ? static_cast<size_t>(position - 1) : 0);
    line.append(text);
    position = static_cast<int32_t>(line.size()) + 1;
}

bool writeLine(std::FILE* file, const std::string& line, int32_t position) {
    // The line is characters 1 .. position-1 of the buffer.
    const size_t len = position > 1 ? std::min(line.size(), static_cast<size_t>(position - 1)) : 0;
    std::string out(line, 0, len);
    out += "\r\n";
    return file && std::fwrite(out.data(), 1, out.size(), file) == out.size();
}

std::string trimmedName(std::string_view name) {
    return std::string(fmt::trimRight(name.substr(0, std::min(name.size(), NAME_BYTES))));
}

// The value of a categorical cell is its category code, cut towards zero;
// out-of-range values have no label.
bool categoryCode(float v, int32_t& code) {
    if (!std::isfinite(v) || v >= 2147483648.0f || v <= -2147483649.0f)
        return false;
    code = static_cast<int32_t>(v);
    return true;
}

} // namespace

std::string csvQuoted(std::string_view text) {
    if (text.find_first_of(",\"\r\n") == std::string_view::npos)
        return std::string(text);
    std::string quoted = "\"";
    for (char c : text) {
        if (c == '"')
            quoted += '"';
        quoted += c;
    }
    quoted += '"';
    return quoted;
}

void CSVFIELD(int32_t& position, std::string_view text, int32_t count, std::string& line,
              int32_t /*lineLength*/) {
    std::string field = csvQuoted(trimmedName(text));
    if (count > 1)
        field.append(static_cast<size_t>(count - 1), ',');
    placeAt(position, line, field);
}

int32_t CSVINT(int32_t& position, int32_t value, std::string& line, int32_t /*lineLength*/) {
    const std::string text = fmt::I(value, 12);
    if (text.find('*') != std::string::npos)
        return -6;
    std::string digits(fmt::trimLeft(fmt::trimRight(text)));
    digits += ',';
    placeAt(position, line, digits);
    return 0;
}

std::string csvExponent(float value) {
    if (!std::isfinite(value) || value == 0.0f)
        return csvNumber(value);
    char buf[32];
    const std::to_chars_result r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
    const std::string_view shortest(buf, static_cast<std::size_t>(r.ptr - buf));
    std::size_t digits = 0;
    for (char c : shortest.substr(0, shortest.find('e')))
        digits += c >= '0' && c <= '9' ? 1u : 0u;
    if (digits <= static_cast<std::size_t>(SingleDigits))
        return std::string(shortest);
    const std::to_chars_result g =
        std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific, SingleDigits - 1);
    std::string seven(buf, g.ptr);
    const std::size_t e = seven.find('e');
    std::size_t end = e;
    while (end > 0 && seven[end - 1] == '0')
        --end;
    if (end > 0 && seven[end - 1] == '.')
        --end;
    return seven.erase(end, e - end);
}

std::string csvNumber(float value) {
    // The field is trimmed, so it needs no blank in front.
    std::string s = fmt::FE(static_cast<double>(value), 16, 6, 0);
    if (!std::isfinite(value))
        return s;
    double back = 0.0;
    std::from_chars(s.data() + s.find_first_not_of(' '), s.data() + s.size(), back);
    if (s.find('E') != std::string::npos || s.find('.') + 7 != s.size() ||
        std::fabs(back - value) > 5e-6 * std::fabs(value)) {
        // The six decimals do not hold it: too wide for the fixed field
        // (counts of 1e10 and more), or so small that they would keep
        // fewer than the six digits they give a value of 0.1 or more
        // (1.06e-6 as 0.000001, 1.3964e-5 as 0.000014). The shortest text
        // that reads back to the same value, which every reader of these
        // files takes.
        // That text has up to nine digits, of which a single holds seven:
        // a longer one is rounded to seven (1.5727951e-06 reads
        // 1.572795e-06), and a whole number is never written out in more
        // digits than it holds (1394538184704 reads 1.394538e+12).
        return csvExponent(value);
    }
    // A single holds about seven significant digits: the six decimals of
    // a larger value would print digits it does not have (14876.332031 for
    // 14876.33). Whole digits are all kept.
    const std::string_view shown = fmt::trimLeft(s);
    const std::size_t first = shown.find_first_of("123456789");
    const std::size_t point = shown.find('.');
    if (first != std::string_view::npos && first < point) {
        const int whole = static_cast<int>(point - first);
        if (whole + 6 > SingleDigits)
            s = fmt::FE(static_cast<double>(value), 16, std::max(0, SingleDigits - whole), 0);
    }
    while (!s.empty() && s.back() == '0')
        s.pop_back();
    return std::string(fmt::trimLeft(s));
}

int32_t WRITECSV(std::FILE*& file, int32_t rows, int32_t columns, const std::string& rowEntity,
                 const std::string& columnEntity, std::string& line, int32_t lineLength, const float* values,
                 const std::vector<std::string>& rowNames, const std::vector<std::string>& columnNames,
                 const std::string& types, int32_t header, int32_t selector) {
    UPDATE("Writing data in *.csv format...", cancelFlag());
    if (const int32_t st = CANCELCHECK(cancelFlag()); st != 0)
        return st;
    const auto nameOf = [](const std::vector<std::string>& names, int32_t i) {
        return static_cast<size_t>(i) < names.size() ? std::string_view(names[i]) : std::string_view();
    };
    const auto typeOf = [&](int32_t c) { return static_cast<size_t>(c) < types.size() ? types[c] : ' '; };

    int32_t pos = 1;
    if (header == 1) {
        const int32_t counts[2] = {rows, columns};
        const std::string* entities[2] = {&rowEntity, &columnEntity};
        for (int h = 0; h < 2; ++h) {
            pos = 1;
            if (CSVINT(pos, counts[h], line, lineLength) != 0)
                return ERRREPORT(-6, 0, 0);
            CSVFIELD(pos, *entities[h], columns, line, lineLength);
            if (!writeLine(file, line, pos))
                return ERRREPORT(-6, 0, 0);
        }
        pos = 1;
        for (int32_t c = 0; c < columns; ++c) {
            const char t = typeOf(c);
            std::string field(1, ',');
            field += csvQuoted(std::string_view(&t, 1));
            placeAt(pos, line, field);
        }
        if (!writeLine(file, line, pos))
            return ERRREPORT(-6, 0, 0);
    }

    pos = 1;
    for (int32_t c = 0; c < columns; ++c) {
        std::string field(1, ',');
        field += csvQuoted(trimmedName(nameOf(columnNames, c)));
        placeAt(pos, line, field);
    }
    if (!writeLine(file, line, pos))
        return ERRREPORT(-6, 0, 0);

    // One form down a column: where six decimals do not hold one of its
    // figures, the whole column takes the exponent form (no "0.000001"
    // beside "5e-07").
    std::vector<char> exponent(static_cast<size_t>(std::max(columns, 0)), 0);
    for (int32_t c = 0; c < columns; ++c)
        for (int32_t r = 0; r < rows && !exponent[static_cast<size_t>(c)]; ++r)
            exponent[static_cast<size_t>(c)] =
                csvNumber(values[static_cast<size_t>(c) * rows + r]).find('e') != std::string::npos;

    int32_t lastShown = -1;
    std::string label;
    for (int32_t r = 0; r < rows; ++r) {
        if (gaugeStepCancelled(1, rows, r + 1, lastShown))
            return ERRREPORT(50, 0, 0);
        line.clear();
        line += csvQuoted(trimmedName(nameOf(rowNames, r)));
        line += ',';
        for (int32_t c = 0; c < columns; ++c) {
            const float v = values[static_cast<size_t>(c) * rows + r];
            const char t = typeOf(c);
            if (exponent[static_cast<size_t>(c)] && t != 'C' && t != 'c') {
                line += csvExponent(v);
                line += ',';
                continue;
            }
            if (t == 'C' || t == 'c') {
                int32_t code = 0;
                if (categoryCode(v, code)) {
                    GETVALUELABEL(c + 1, code, label, selector);
                    line += csvQuoted(fmt::trimLeft(fmt::trimRight(label)));
                }
            } else {
                line += csvNumber(v);
            }
            line += ',';
        }
        if (!writeLine(file, line, static_cast<int32_t>(line.size()) + 1))
            return ERRREPORT(-6, 0, 0);
    }
    // Buffered text reaches the disk only at the close: a failed close is a
    // failed write, not a success.
    const bool closed = file && std::fclose(file) == 0;
    file = nullptr;
    if (!closed)
        return ERRREPORT(-6, 0, 0);
    return 0;
}

} // namespace calc
